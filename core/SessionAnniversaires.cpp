#include "core/SessionAnniversaires.h"

#include "db/ErreurBase.h"
#include "db/RequetesAnniversaires.h"
#include "settings/Registre.h"

#include <exception>

namespace calendrino {

namespace {

constexpr int kAttenteEntreTentatives = 5000;
constexpr int kSecondesParTentative = 5;

// One attempt; on failure, the driver's reason.
std::optional<QString> tenterConnexion(Connexion& connexion, const QString& nomBase)
{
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

bool arretDemande(const DemandeDemarrage& demande)
{
    return demande.arretDemande && demande.arretDemande();
}

// Retries every five seconds for `delaiAttente` seconds as long as
// `tentative` allows: at the first call max(1, delai / 5) attempts, each
// failed one followed by a wait; at later calls one attempt, no wait. A stop
// asked ends it after the attempt or the wait under way.
std::optional<QString> boucleConnexion(Connexion& connexion, const QString& nomBase,
                                       const DemandeDemarrage& demande, qint32& tentative,
                                       const Attente& attendre)
{
    const qint64 tentatives = demande.delaiAttente / kSecondesParTentative;
    std::optional<QString> echec;
    do {
        echec = tenterConnexion(connexion, nomBase);
        if (!echec) {
            tentative = static_cast<qint32>(tentatives + 1);
        } else {
            if (tentatives + 1 > tentative && !arretDemande(demande))
                attendre(kAttenteEntreTentatives);
            ++tentative;
        }
    } while (tentatives >= tentative && !arretDemande(demande));
    return echec;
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
    try {
        fermer();
    } catch (const std::exception&) {
        // Going away: there is nobody left to tell.
    }
}

ResultatDemarrage SessionAnniversaires::demarrer(const DemandeDemarrage& demande,
                                                 Registre& registre, qint32& tentative,
                                                 const Attente& attendre,
                                                 const SuiviDemarrage& suivi)
{
    fermer();

    const ParametresRegistre parametres(registre);
    ResultatDemarrage resultat;
    resultat.lus = demande.repli == PolitiqueRepli::Enregistre ? parametres.ChargerParametres()
                                                               : parametres.LireParametres();
    if (suivi.parametresCharges)
        suivi.parametresCharges(resultat.lus);
    resultat.nomBase = demande.nomBase.value_or(texte(resultat.lus.NomBase));
    resultat.cleDossier = texte(resultat.lus.NumDossier);
    resultat.nomDossier = texte(resultat.lus.NomDossier);

    if (!connecter(demande, parametres, tentative, attendre, suivi, resultat)) {
        if (arretDemande(demande))
            resultat.issue = ResultatDemarrage::Issue::Interrompue;
        return resultat;
    }

    if (demande.dossier)
        resultat.cleDossier = QString::number(*demande.dossier);
    resultat.dossier = numeroDossier(resultat.cleDossier);
    m_connexion.demarrerTransaction();
    resultat.selections = {demande.naissances.value_or(resultat.lus.NaissanceTous),
                           demande.mariages.value_or(resultat.lus.MariagesTous),
                           anneeSeuilDeces(demande.aujourdhui.year(),
                                           demande.decesDepuis.value_or(resultat.lus.DecesDepuis))};
    preparerListes(m_listes, resultat.selections, demande.mois, resultat.dossier, demande.avecCles);
    m_mois = demande.mois;
    try {
        ouvrirListes(m_listes);
    } catch (const std::exception& erreur) {
        resultat.issue = ResultatDemarrage::Issue::ListesFermees;
        resultat.erreurListes = QString::fromUtf8(erreur.what());
        return resultat;
    }
    resultat.issue = ResultatDemarrage::Issue::Ouverte;
    return resultat;
}

bool SessionAnniversaires::connecter(const DemandeDemarrage& demande,
                                     const ParametresRegistre& parametres, qint32& tentative,
                                     const Attente& attendre, const SuiviDemarrage& suivi,
                                     ResultatDemarrage& resultat)
{
    std::optional<QString> echec =
        boucleConnexion(m_connexion, resultat.nomBase, demande, tentative, attendre);
    if (!echec)
        return true;
    resultat.echecs.append({resultat.nomBase, *echec});
    if (demande.repli == PolitiqueRepli::Aucun || arretDemande(demande))
        return false;

    const RepliHote hote = parametres.LireRepliHote();
    resultat.nomBase = texte(hote.chemin);
    resultat.cleDossier = texte(hote.cleDossier);
    if (suivi.repliLu)
        suivi.repliLu(resultat.nomBase, resultat.cleDossier);
    if (demande.repli == PolitiqueRepli::Enregistre)
        parametres.EcrireRepliHote(hote);
    echec = tenterConnexion(m_connexion, resultat.nomBase);
    if (!echec)
        return true;
    resultat.echecs.append({resultat.nomBase, *echec});
    return false;
}

void SessionAnniversaires::positionner(int jour)
{
    positionnerListes(m_listes, jour);
}

void SessionAnniversaires::changerMois(int mois)
{
    calendrino::changerMois(m_listes, mois);
    m_mois = mois;
}

void SessionAnniversaires::allerAuMois(int mois)
{
    if (mois != m_mois)
        changerMois(mois);
}

void SessionAnniversaires::fermer()
{
    fermerListes(m_listes);
    m_connexion.deconnecter();
}

} // namespace calendrino
