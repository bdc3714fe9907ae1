/*
 * Sends a notification through the freedesktop notification service on the D-Bus session bus. It
 * first checks the bus, then asks the service for its capabilities to know whether the body is
 * read as markup, and escapes the lines when it is. It then calls Notify. Each failure, from a
 * missing bus to an error reply, is thrown as EchecCommande with a write status and the D-Bus
 * reason.
 */
#include "cli/ServiceNotifications.h"

#include "cli/EchecCommande.h"
#include "cli/Notification.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

const QString kService = u"org.freedesktop.Notifications"_s;
const QString kChemin = u"/org/freedesktop/Notifications"_s;

[[noreturn]] void echec(const QString& raison)
{
    // D-Bus's own reasons sometimes end with a period, sometimes not.
    throw EchecCommande(Statut::Ecriture, u"Notification impossible : "_s + raison +
                                              (raison.endsWith(u'.') ? u""_s : u"."_s));
}

QDBusMessage appeler(QDBusConnection& bus, const QString& methode, const QVariantList& arguments)
{
    // The service name also serves as the interface name, as the freedesktop interface defines it.
    QDBusMessage appel = QDBusMessage::createMethodCall(kService, kChemin, kService, methode);
    appel.setArguments(arguments);
    const QDBusMessage reponse = bus.call(appel);
    // Any reply that is not a normal method return, an error reply included, fails with the
    // error's message, or with its name when the message is empty.
    if (reponse.type() != QDBusMessage::ReplyMessage)
        echec(reponse.errorMessage().isEmpty() ? reponse.errorName() : reponse.errorMessage());
    return reponse;
}

// Whether the service reads the body as markup (a subset of HTML), where
// a name holding "&" or "<" would otherwise break or vanish.
bool litLeBalisage(QDBusConnection& bus)
{
    const QDBusMessage reponse = appeler(bus, u"GetCapabilities"_s, {});
    // A reply without arguments counts as no markup.
    return !reponse.arguments().isEmpty() &&
           reponse.arguments().constFirst().toStringList().contains(u"body-markup"_s);
}

} // namespace

void envoyerNotification(const Notification& notification)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        echec(u"pas de bus de session D-Bus ("_s + bus.lastError().message() + u")"_s);

    const bool balisage = litLeBalisage(bus);
    QStringList lignes;
    for (const QString& ligne : notification.lignes)
        lignes << (balisage ? ligne.toHtmlEscaped() : ligne);
    const QVariantMap indications{{u"desktop-entry"_s, u"calendrino"_s}};
    // Arguments in Notify's order: application name, 0 to ask for a new notification rather than
    // replace one, icon, summary, body, no actions, hints, and -1 for the server's default
    // timeout.
    appeler(bus, u"Notify"_s,
            {u"Calendrino"_s, QVariant::fromValue(0u), u"calendrino"_s, notification.titre,
             lignes.join(u'\n'), QStringList(), indications, QVariant::fromValue(-1)});
}

} // namespace calendrino
