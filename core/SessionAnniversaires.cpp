/*
 * Brings up the database session. demarrer reads the settings and applies the demand's overrides,
 * then connects through connecter's retry loop and host fallback. It then starts a transaction and
 * opens the three lists grouped in m_listes. Settings errors, per-attempt connection errors and
 * list errors are each caught separately and turned into a ResultatDemarrage issue. The lists and
 * the children statement are all built on the one m_connexion, which is declared, and so built,
 * first.
 */
#include "core/SessionAnniversaires.h"

#include "db/ErreurBase.h"
#include "db/RequetesAnniversaires.h"
#include "settings/ErreurRegistre.h"
#include "settings/Registre.h"

#include <algorithm>

#include <exception>

namespace calendrino {

namespace {

// The wait between attempts, in milliseconds, equal to kSecondesParTentative seconds.
constexpr int kAttenteEntreTentatives = 5000;
constexpr int kSecondesParTentative = 5;

// One attempt; on failure, the driver's reason.
std::optional<QString> tenterConnexion(Connexion& connexion, const QString& nomBase)
{
    // The database's own error and any standard exception both become a reason string, so the
    // retry loop sees a value and not a throw.
    try {
        connexion.definirNomBase(nomBase);
        connexion.connecter();
        return std::nullopt;
    } catch (const ErreurBase& erreur) {
        return erreur.message();
    } catch (const std::exception& erreur) {
        return QString::fromUtf8(erreur.what());
    }
}

QString texte(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace

SessionAnniversaires::SessionAnniversaires()
    : m_naissances(m_connexion), m_mariages(m_connexion), m_deces(m_connexion),
      m_enfants(m_connexion), m_listes{m_naissances, m_mariages, m_deces}
{}

SessionAnniversaires::~SessionAnniversaires()
{
    // fermer may throw; catching here keeps the destructor from letting an exception escape.
    try {
        fermer();
    } catch (const std::exception&) {
        // Going away: there is nobody left to tell.
    }
}

ResultatDemarrage SessionAnniversaires::demarrer(const DemandeDemarrage& demande,
                                                 Registre& registre, const Attente& attendre)
{
    ResultatDemarrage resultat;
    try {
        // Closing first lets demarrer run again on a session that is already open.
        fermer();
        const ParametresRegistre parametres(registre);
        // resultat.lus is filled before anything that can fail afterwards, so a later failure
        // still reports the settings that were read.
        resultat.lus = demande.repli == PolitiqueRepli::Enregistre ? parametres.ChargerParametres()
                                                                   : parametres.LireParametres();
        const Parametres& lus = *resultat.lus;
        // A database name given on the command line replaces the stored one. The stored dossier
        // key stays until the host fallback or the demand's dossier replaces it.
        resultat.nomBase = demande.nomBase.value_or(texte(lus.NomBase));
        resultat.cleDossier = texte(lus.NumDossier);
        resultat.nomDossier = texte(lus.NomDossier);

        // connecter gives nothing on success. Any issue ends the start-up, with resultat as filled
        // so far.
        if (const std::optional<ResultatDemarrage::Issue> issue =
                connecter(demande, parametres, attendre, resultat)) {
            resultat.issue = *issue;
            return resultat;
        }
    } catch (const ErreurRegistre& erreur) {
        resultat.issue = ResultatDemarrage::Issue::ReglagesEnEchec;
        resultat.erreurReglages = QString::fromUtf8(erreur.what());
        return resultat;
    }

    // The demand's dossier is applied after the fallback, so it takes precedence over both the
    // stored key and the host's.
    if (demande.dossier)
        resultat.cleDossier = QString::number(*demande.dossier);
    resultat.dossier = numeroDossier(resultat.cleDossier);
    resultat.selections = {
        demande.naissances.value_or(resultat.lus->NaissanceTous),
        demande.mariages.value_or(resultat.lus->MariagesTous),
        anneeSeuilDeces(demande.aujourdhui.year(),
                        demande.decesDepuis.value_or(resultat.lus->DecesDepuis))};
    try {
        // The transaction opens before the statements are prepared. m_mois is recorded only after
        // preparation succeeds.
        m_connexion.demarrerTransaction();
        preparerListes(m_listes, resultat.selections, demande.mois, resultat.dossier,
                       demande.avecCles);
        m_mois = demande.mois;
        ouvrirListes(m_listes);
    } catch (const std::exception& erreur) {
        resultat.issue = ResultatDemarrage::Issue::ListesFermees;
        resultat.erreurListes = QString::fromUtf8(erreur.what());
        return resultat;
    }
    resultat.issue = ResultatDemarrage::Issue::Ouverte;
    return resultat;
}

std::optional<ResultatDemarrage::Issue>
SessionAnniversaires::connecter(const DemandeDemarrage& demande,
                                const ParametresRegistre& parametres, const Attente& attendre,
                                ResultatDemarrage& resultat)
{
    // max(1, delai / 5) attempts, five seconds apart.
    const qint64 toursDAttente = demande.delaiAttente / kSecondesParTentative;
    // Integer division: a delay of 12 seconds gives 2 rounds and so 2 attempts, while 0 to 4
    // seconds gives 0 rounds, which max raises to one attempt.
    const qint64 tentatives = std::max<qint64>(1, toursDAttente);
    std::optional<QString> echec;
    for (qint64 tentative = 1;; ++tentative) {
        ++resultat.tentatives;
        echec = tenterConnexion(m_connexion, resultat.nomBase);
        if (!echec)
            return std::nullopt;
        // The loop breaks before waiting after the final attempt, so every wait is followed by an
        // attempt.
        if (tentative == tentatives)
            break;
        // A false return from attendre means a stop was asked.
        if (!attendre(kAttenteEntreTentatives))
            return ResultatDemarrage::Issue::Interrompue;
    }
    // For this database, only the reason from its last attempt is kept.
    resultat.echecs.append({resultat.nomBase, *echec});
    if (demande.repli == PolitiqueRepli::Aucun)
        return ResultatDemarrage::Issue::BaseFermee;

    // The host's database is tried after one more wait when the start-up
    // waits at all: the server it names may be the one that is late.
    if (!attendre(toursDAttente >= 1 ? kAttenteEntreTentatives : 0))
        return ResultatDemarrage::Issue::Interrompue;
    // The host's path and key replace those in the result before the attempt, so a failure reports
    // the host's database.
    const RepliHote hote = parametres.LireRepliHote();
    resultat.repli = hote;
    resultat.nomBase = texte(hote.chemin);
    resultat.cleDossier = texte(hote.cleDossier);
    // Only under Enregistre are the host's keys written back to the store as the program's own.
    if (demande.repli == PolitiqueRepli::Enregistre)
        parametres.EcrireRepliHote(hote);
    // The host's database gets a single attempt, with no retry loop.
    echec = tenterConnexion(m_connexion, resultat.nomBase);
    if (!echec)
        return std::nullopt;
    resultat.echecs.append({resultat.nomBase, *echec});
    return ResultatDemarrage::Issue::BaseFermee;
}

void SessionAnniversaires::positionner(int jour)
{
    positionnerListes(m_listes, jour);
}

void SessionAnniversaires::changerMois(int mois)
{
    // The month is recorded only after the lists have been run again, so a throw leaves the old
    // month in place.
    calendrino::changerMois(m_listes, mois);
    m_mois = mois;
}

void SessionAnniversaires::allerAuMois(int mois)
{
    // Avoids running the three statements again when the month is already shown.
    if (mois != m_mois)
        changerMois(mois);
}

void SessionAnniversaires::fermer()
{
    // The lists are closed before the connection they were built on is dropped.
    fermerListes(m_listes);
    m_connexion.deconnecter();
}

} // namespace calendrino
