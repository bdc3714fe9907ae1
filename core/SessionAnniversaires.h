#pragma once

#include "core/Demarrage.h"
#include "core/TroisListes.h"
#include "db/Connexion.h"
#include "db/ListeAnniversaires.h"
#include "db/RequeteEnfants.h"
#include "settings/ParametresRegistre.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace calendrino {

class Registre;

// What a start-up may do with the settings store, and with the host
// program's keys when the program's own database does not open.
enum class PolitiqueRepli {
    // The database given is tried alone; the store is only read.
    Aucun,
    // The host's path and dossier are tried by this run only; the store is
    // only read.
    PourCetteExecution,
    // The host's path and dossier are stored as the program's own (only
    // those the host holds), and the repair of the loaded numbers too: the
    // main window.
    Enregistre,
};

// One start-up: the day it runs for, the month its lists show, how long to
// keep retrying the connection, what to do with the host program's keys, and
// what the command line puts in place of the stored settings.
struct DemandeDemarrage
{
    QDate aujourdhui;
    int mois = 0;
    qint32 delaiAttente = 0;
    PolitiqueRepli repli = PolitiqueRepli::Enregistre;
    // In place of the stored settings.
    std::optional<QString> nomBase;
    std::optional<qint32> dossier;
    std::optional<int> naissances;
    std::optional<int> mariages;
    std::optional<qint32> decesDepuis;
    // The lists carry the record key of what each row is about (the exports').
    bool avecCles = false;
    // Whether the program was asked to stop: looked at after each failed
    // attempt, so that a stop during the waits ends the start-up at once.
    std::function<bool()> arretDemande;
};

// Told as soon as it happens, so that a window shows it even when a later
// step fails: the settings as loaded, and the host program's path and
// dossier key once the fallback has read them.
struct SuiviDemarrage
{
    std::function<void(const Parametres& lus)> parametresCharges;
    std::function<void(const QString& chemin, const QString& cleDossier)> repliLu;
};

// A database that did not open, with the driver's reason.
struct EchecConnexion
{
    QString base;
    QString raison;
};

// What a start-up loaded and chose, and how far it went.
struct ResultatDemarrage
{
    enum class Issue {
        Ouverte,       // connected, the transaction started and the three lists open
        BaseFermee,    // no database opened
        ListesFermees, // connected, but a list did not open (`erreurListes`)
        Interrompue,   // a stop was asked while the connection was tried: nothing stored
    };

    Issue issue = Issue::BaseFermee;
    Parametres lus;
    // The database in use: the stored or given one, or the host's after a fallback.
    QString nomBase;
    // The dossier key ("1" when the stored one is no integer), its number and name.
    QString cleDossier;
    qint32 dossier = 0;
    QString nomDossier;
    Selections selections;
    // Each database tried that did not open, in order, with the reason of its last attempt.
    QList<EchecConnexion> echecs;
    QString erreurListes;
};

// The database side of the program, brought up the same way by the main
// window and by calendrino-cli: it owns the connection with its transaction
// (the window's IBConnection1 and SQLTransaction1), the three anniversary
// lists and the children statement, for as long as it lives.
class SessionAnniversaires
{
public:
    SessionAnniversaires();
    SessionAnniversaires(const SessionAnniversaires&) = delete;
    SessionAnniversaires& operator=(const SessionAnniversaires&) = delete;
    ~SessionAnniversaires();

    // Closes the lists and the connection, loads the settings from `registre`
    // (with their repair, stored only under PolitiqueRepli::Enregistre), puts
    // the demand's overrides in their place, runs the wait-and-retry loop on
    // `tentative` (the attempt counter, which lives as long as its owner),
    // falls back on the host program's keys as the demand's policy says
    // (never after a stop was asked), then converts the dossier key, starts the
    // transaction, builds the three statements for `mois` with the deaths
    // threshold of `aujourdhui`'s year, and opens them. The lists are not
    // positioned. Connection and list failures are in the result; a settings
    // failure (ErreurRegistre) or a failure to start the transaction
    // (ErreurBase) is thrown and stops the start-up where it happens.
    ResultatDemarrage demarrer(const DemandeDemarrage& demande, Registre& registre,
                               qint32& tentative, const Attente& attendre,
                               const SuiviDemarrage& suivi = {});

    // Moves each open list to its first row of `jour` or later.
    void positionner(int jour);
    // Runs the lists again for `mois`, the rest as last prepared; not positioned.
    void changerMois(int mois);
    // The same, only when the lists show another month.
    void allerAuMois(int mois);
    // Closes the lists and the connection (committing the transaction).
    void fermer();

    Connexion& connexion() { return m_connexion; }
    const Connexion& connexion() const { return m_connexion; }
    ListeAnniversaires& naissances() { return m_naissances; }
    ListeAnniversaires& mariages() { return m_mariages; }
    ListeAnniversaires& deces() { return m_deces; }
    const ListeAnniversaires& naissances() const { return m_naissances; }
    const ListeAnniversaires& mariages() const { return m_mariages; }
    const ListeAnniversaires& deces() const { return m_deces; }
    RequeteEnfants& enfants() { return m_enfants; }

private:
    bool connecter(const DemandeDemarrage& demande, const ParametresRegistre& parametres,
                   qint32& tentative, const Attente& attendre, const SuiviDemarrage& suivi,
                   ResultatDemarrage& resultat);

    Connexion m_connexion;
    ListeAnniversaires m_naissances;
    ListeAnniversaires m_mariages;
    ListeAnniversaires m_deces;
    RequeteEnfants m_enfants;
    TroisListes m_listes;
    int m_mois = 0;
};

} // namespace calendrino
