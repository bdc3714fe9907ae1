/*
 * Reads every DOSSIER row through a forward-only statement in the connection's transaction,
 * turning each row's key and name into a Dossier through Ligne's text reads.
 */
#include "db/ListeDossiers.h"

#include "db/Connexion.h"
#include "db/ErreurBase.h"
#include "db/Ligne.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

QList<Dossier> listerDossiers(Connexion& connexion)
{
    connexion.demarrerTransaction();
    QSqlQuery requete(connexion.base());
    requete.setForwardOnly(true);
    if (!requete.exec(u"select CLE_DOSSIER,NOM_DOSSIER FROM DOSSIER ORDER BY CLE_DOSSIER"_s))
        throw ErreurBase(requete.lastError().text());

    QList<Dossier> dossiers;
    while (requete.next()) {
        const Ligne ligne(requete.record());
        dossiers.append({ligne.texte(u"CLE_DOSSIER"_s), ligne.texte(u"NOM_DOSSIER"_s)});
    }
    // next() also returns false on a failed fetch; lastError() separates that case from the end of
    // rows.
    if (requete.lastError().isValid())
        throw ErreurBase(requete.lastError().text());
    return dossiers;
}

} // namespace calendrino
