/*
 * Keeps one prepared statement for a couple's children and reruns it with new keys, collecting
 * each row into a Ligne. The statement is prepared on the first executer(). fermer() drops it,
 * which happens on the connection's closing request or after a failure, so the next run prepares
 * it again.
 */
#include "db/RequeteEnfants.h"

#include "db/Connexion.h"
#include "db/ErreurBase.h"

#include <QSqlError>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

QString RequeteEnfants::texte()
{
    return QStringList{
        u"select i.nom||' '||coalesce(i.prenom,'') as NOM"_s,
        u"         ,' ('||cast(i.annee_naissance as varchar(5))||')' as NAISSANCE"_s,
        u"from individu i"_s,
        u"where i.cle_pere=:cle_pere"_s,
        u"   and i.cle_mere=:cle_mere"_s,
        u"order by i.annee_naissance"_s,
    }
        .join(u"\r\n"_s);
}

RequeteEnfants::RequeteEnfants(Connexion& connexion, QObject* parent)
    : QObject(parent), m_connexion(&connexion)
{
    connect(&connexion, &Connexion::fermetureDemandee, this, &RequeteEnfants::fermer);
}

void RequeteEnfants::fermer()
{
    m_requete.reset();
}

QList<Ligne> RequeteEnfants::executer(qint32 clePere, qint32 cleMere)
{
    if (!m_connexion)
        throw ErreurBase(u"Requête des enfants sans connexion"_s);
    m_connexion->demarrerTransaction();

    // Prepared once for the connection: a month of a large tree runs it
    // for hundreds of couples.
    if (!m_requete) {
        QSqlQuery& preparee = m_requete.emplace(m_connexion->base());
        preparee.setForwardOnly(true);
        if (!preparee.prepare(texte())) {
            const QString message = preparee.lastError().text();
            // Dropping the statement after a failure makes the next run prepare it afresh.
            fermer();
            throw ErreurBase(message);
        }
    }
    QSqlQuery& requete = *m_requete;
    // The named parameters :cle_pere and :cle_mere are bound by position, in the order they appear
    // in texte().
    requete.bindValue(0, clePere);
    requete.bindValue(1, cleMere);
    if (!requete.exec()) {
        const QString message = requete.lastError().text();
        fermer();
        throw ErreurBase(message);
    }

    QList<Ligne> enfants;
    // Each row is built from the record at the cursor's current position before moving on.
    while (requete.next())
        enfants << Ligne(requete.record());
    if (requete.lastError().isValid())
        throw ErreurBase(requete.lastError().text());
    return enfants;
}

} // namespace calendrino
