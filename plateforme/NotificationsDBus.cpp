/*
 * Sends one notification over the session bus in two calls, both through appeler. GetCapabilities
 * decides whether the lines are HTML-escaped, then Notify carries the title and the lines joined
 * by newlines. A missing bus, or either call's error, comes back as the reason.
 */
#include "plateforme/Notifications.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QVariantMap>

#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

const QString kService = u"org.freedesktop.Notifications"_s;
const QString kChemin = u"/org/freedesktop/Notifications"_s;

// The reply, or the service's reason for its error.
std::variant<QDBusMessage, QString> appeler(QDBusConnection& bus, const QString& methode,
                                            const QVariantList& arguments)
{
    QDBusMessage appel = QDBusMessage::createMethodCall(kService, kChemin, kService, methode);
    appel.setArguments(arguments);
    // bus.call waits for the answer; any message other than a reply is an error, reported by its
    // text, or by its name when the text is empty.
    const QDBusMessage reponse = bus.call(appel);
    if (reponse.type() != QDBusMessage::ReplyMessage)
        return reponse.errorMessage().isEmpty() ? reponse.errorName() : reponse.errorMessage();
    return reponse;
}

} // namespace

std::optional<QString> afficherNotification(const QString& titre, const QStringList& lignes)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return u"pas de bus de session D-Bus ("_s + bus.lastError().message() + u")"_s;

    // Whether the service reads the body as markup (a subset of HTML), where
    // a name holding "&" or "<" would otherwise break or vanish.
    const std::variant<QDBusMessage, QString> capacites = appeler(bus, u"GetCapabilities"_s, {});
    if (const QString* raison = std::get_if<QString>(&capacites))
        return *raison;
    const QVariantList reponse = std::get<QDBusMessage>(capacites).arguments();
    // The first reply argument is the service's list of capability names; an empty reply counts as
    // no markup.
    const bool balisage =
        !reponse.isEmpty() && reponse.constFirst().toStringList().contains(u"body-markup"_s);

    QStringList corps;
    for (const QString& ligne : lignes)
        corps << (balisage ? ligne.toHtmlEscaped() : ligne);
    const QVariantMap indications{{u"desktop-entry"_s, u"calendrino"_s}};
    // In order: the application name, 0 so that no earlier notification is replaced, the icon
    // name, the title, the body, no actions, the hints, and -1 for the service's own display time.
    const std::variant<QDBusMessage, QString> envoi =
        appeler(bus, u"Notify"_s,
                {u"Calendrino"_s, QVariant::fromValue(0u), u"calendrino"_s, titre,
                 corps.join(u'\n'), QStringList(), indications, QVariant::fromValue(-1)});
    if (const QString* raison = std::get_if<QString>(&envoi))
        return *raison;
    return std::nullopt;
}

} // namespace calendrino
