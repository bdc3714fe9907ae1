#include "cli/Notification.h"

#include "cli/NomAffiche.h"
#include "core/SautsDeLigne.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

QString ans(qint32 nombre)
{
    return QString::number(nombre) + (nombre < 2 ? u" an"_s : u" ans"_s);
}

// What follows the name, empty when nothing is known.
QString precision(const Anniversaire& anniversaire)
{
    switch (anniversaire.genre) {
    case Genre::Naissance:
        // A birth recorded in a later year gives no age.
        return anniversaire.age.value_or(-1) >= 0 ? ans(*anniversaire.age) : QString();
    case Genre::Mariage:
        // The caption reads "Mariage" alone for a marriage of this year or
        // without a year: the line then says nothing more than the name.
        return anniversaire.noce.value_or(0) >= 1 ? anniversaire.titre : QString();
    case Genre::Deces: {
        QString texte = u"décès"_s;
        if (anniversaire.annee)
            texte += u" en "_s + QString::number(*anniversaire.annee);
        if (anniversaire.age.value_or(0) > 0)
            texte += u", à "_s + ans(*anniversaire.age);
        return texte;
    }
    }
    return {};
}

} // namespace

QString quand(const QDate& aujourdhui, const QDate& jour)
{
    const qint64 dans = aujourdhui.daysTo(jour);
    if (dans == 0)
        return u"aujourd'hui"_s;
    if (dans == 1)
        return u"demain"_s;
    if (dans < 7)
        return u"dans %1 jours"_s.arg(dans);
    // The program speaks French, whatever the user's locale.
    return QLocale(QLocale::French, QLocale::France).toString(jour, u"dddd d MMMM"_s);
}

std::optional<Notification> composerNotification(const QList<Anniversaire>& anniversaires,
                                                 const QDate& premierJour, int jours)
{
    if (anniversaires.isEmpty())
        return std::nullopt;
    const qsizetype nombre = anniversaires.size();
    Notification notification;
    if (jours <= 1) {
        notification.titre = nombre == 1 ? u"1 anniversaire aujourd'hui"_s
                                         : u"%1 anniversaires aujourd'hui"_s.arg(nombre);
    } else {
        notification.titre = u"%1 anniversaire%2 dans les %3 prochains jours"_s.arg(nombre)
                                 .arg(nombre == 1 ? QString() : u"s"_s)
                                 .arg(jours);
    }
    for (const Anniversaire& anniversaire : anniversaires) {
        const QString suite = precision(anniversaire);
        const QString debut =
            jours <= 1 ? QString() : quand(premierJour, anniversaire.date) + u" : "_s;
        // One line per anniversary, as on the text export's tables: a line
        // break inside a name would read as a second anniversary.
        notification.lignes << debut + sansCaracteresDeControle(
                                           nomAffiche(anniversaire) +
                                           (suite.isEmpty() ? QString() : u" : "_s + suite));
    }
    return notification;
}

} // namespace calendrino
