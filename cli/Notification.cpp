#include "cli/Notification.h"

#include "cli/NomAffiche.h"
#include "core/SautsDeLigne.h"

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

std::optional<Notification> composerNotification(const QList<Anniversaire>& duJour)
{
    if (duJour.isEmpty())
        return std::nullopt;
    Notification notification;
    notification.titre = duJour.size() == 1 ? u"1 anniversaire aujourd'hui"_s
                                            : u"%1 anniversaires aujourd'hui"_s.arg(duJour.size());
    for (const Anniversaire& anniversaire : duJour) {
        const QString suite = precision(anniversaire);
        // One line per anniversary, as on the text export's tables: a line
        // break inside a name would read as a second anniversary.
        notification.lignes << sansCaracteresDeControle(
            nomAffiche(anniversaire) + (suite.isEmpty() ? QString() : u" : "_s + suite));
    }
    return notification;
}

} // namespace calendrino
