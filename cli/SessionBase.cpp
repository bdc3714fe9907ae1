/*
 * Opens the database for one command-line run, following the same start-up sequence the window
 * uses. Settings are read from the store, and the command-line values take precedence over them. A
 * connection loop that may wait and retry comes next, and a fallback may replace the base and
 * dossier. Once connected, it starts a transaction and opens the three anniversary lists for a
 * month. allerAuMois then reruns those lists only when the month changes.
 */
#include "cli/SessionBase.h"

#include "cli/EchecCommande.h"
#include "cli/Environnement.h"
#include "cli/Options.h"
#include "core/ConnexionDemarrage.h"
#include "core/MessageConnexion.h"
#include "db/RequetesAnniversaires.h"
#include "settings/ParametresRegistre.h"
#include "settings/Registre.h"

#include <QSqlError>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

// m_connexion is declared before the lists and the children statement, so it exists when they are
// bound to it; m_listes comes after the three lists it refers to.
SessionBase::SessionBase()
    : m_naissances(m_connexion), m_mariages(m_connexion), m_deces(m_connexion),
      m_enfants(m_connexion), m_listes{m_naissances, m_mariages, m_deces}
{}

void SessionBase::demarrer(const Options& options, const Environnement& environnement,
                           const QDate& aujourdhui, int mois)
{
    const std::unique_ptr<Registre> registre = environnement.registre();
    const ParametresRegistre parametres(*registre);
    const Parametres lus = parametres.ChargerParametres();
    QString nomBase = options.base.value_or(QString::fromStdString(lus.NomBase));
    QString cleDossier = QString::fromStdString(lus.NumDossier);
    // The deaths threshold is a year derived from today's year and the given or stored setting.
    const Selections selections{
        options.naissances.value_or(lus.NaissanceTous), options.mariages.value_or(lus.MariagesTous),
        anneeSeuilDeces(aujourdhui.year(), options.decesDepuis.value_or(lus.DecesDepuis))};

    // As at the window's creation: the counter starts at 1, so the loop may wait.
    qint32 tentative = 1;
    RepliLu repli;
    if (!options.base) {
        // The fallback may replace both the base name and the dossier key; it is only installed
        // when --base is absent, so an explicit base is never swapped.
        repli = [&](const QString& chemin, const QString& cle) {
            nomBase = chemin;
            cleDossier = cle;
        };
    }
    if (!connecterAuDemarrage(m_connexion, parametres, nomBase, options.attendre, tentative,
                              environnement.attendre, repli)) {
        // The driver keeps the last attempt's error after the failed open.
        throw EchecCommande(Statut::Base,
                            u"%1 « %2 » : %3"_s.arg(messageConnexionImpossible(), nomBase,
                                                    m_connexion.base().lastError().text()));
    }

    // Applied after the connection, so --dossier also overrides a key that the fallback supplied.
    if (options.dossier)
        cleDossier = QString::number(*options.dossier);
    m_dossier = numeroDossier(cleDossier);
    // The transaction is started before the statements are prepared and opened, so the lists run
    // inside it.
    m_connexion.demarrerTransaction();
    preparerListes(m_listes, selections, mois, m_dossier);
    ouvrirListes(m_listes);
    m_mois = mois;
}

void SessionBase::allerAuMois(int mois)
{
    // Skips the rerun when the lists already show that month.
    if (mois == m_mois)
        return;
    changerMois(m_listes, mois);
    m_mois = mois;
}

} // namespace calendrino
