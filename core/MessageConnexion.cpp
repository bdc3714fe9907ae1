/*
 * Builds the texts the user sees when the database cannot be opened on request, and when a
 * start-up leaves the lists closed.
 */
#include "core/MessageConnexion.h"

#include "core/SessionAnniversaires.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

QString messageConnexionImpossible()
{
    return QStringLiteral("Erreur BASE : Impossible de se connecter cette base");
}

QString raisonsEchecDemarrage(const ResultatDemarrage& resultat)
{
    // Gives one line per failed path with a name, or a single line for closed lists or failed
    // settings. An opened or interrupted start-up gives none, and the lines are joined with
    // newlines.
    QStringList lignes;
    switch (resultat.issue) {
    case ResultatDemarrage::Issue::BaseFermee:
        // An empty path (no settings, no host keys) names nothing to look at.
        for (const EchecConnexion& echec : resultat.echecs) {
            if (!echec.base.isEmpty())
                lignes << u"Base non ouverte « %1 » : %2"_s.arg(echec.base, echec.raison.trimmed());
        }
        break;
    case ResultatDemarrage::Issue::ListesFermees:
        lignes << u"Listes non ouvertes sur « %1 » : %2"_s.arg(resultat.nomBase,
                                                               resultat.erreurListes.trimmed());
        break;
    case ResultatDemarrage::Issue::ReglagesEnEchec:
        // The settings error is passed on as given, without trimming.
        lignes << resultat.erreurReglages;
        break;
    case ResultatDemarrage::Issue::Ouverte:
    case ResultatDemarrage::Issue::Interrompue:
        break;
    }
    return lignes.join(u'\n');
}

} // namespace calendrino
