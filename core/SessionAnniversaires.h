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
    // Seconds of retries, every five seconds: max(1, delai / 5) attempts
    // before the host fallback. 0 (one attempt) once the window has started.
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
};

// A database that did not open, with the driver's reason.
struct EchecConnexion
{
    QString base;
    QString raison;
};

// Everything a start-up did, whatever its outcome: what it loaded and chose,
// and how far it went.
struct ResultatDemarrage
{
    enum class Issue {
        Ouverte,         // connected, the transaction started and the three lists open
        BaseFermee,      // no database opened (`echecs`)
        ListesFermees,   // connected, but the transaction or a list did not start (`erreurListes`)
        Interrompue,     // a stop was asked during the waits: nothing stored after it
        ReglagesEnEchec, // the settings store could not be read or written (`erreurReglages`)
    };

    Issue issue = Issue::BaseFermee;
    // The settings as loaded; nullopt when the store could not be read.
    std::optional<Parametres> lus;
    // The host program's path and dossier key, when the fallback read them.
    std::optional<RepliHote> repli;
    // The database in use: the stored or given one, or the host's after a fallback.
    QString nomBase;
    // The dossier key ("1" when the stored one is no integer), its number and name.
    QString cleDossier;
    qint32 dossier = 0;
    QString nomDossier;
    Selections selections;
    // The connection attempts of the wait-and-retry loop.
    int tentatives = 0;
    // Each database tried that did not open, in order, with the reason of its last attempt.
    QList<EchecConnexion> echecs;
    QString erreurListes;
    QString erreurReglages;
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
    // the demand's overrides in their place, runs the wait-and-retry loop,
    // falls back on the host program's keys as the demand's policy says, then
    // converts the dossier key, starts the transaction, builds the three
    // statements for `mois` with the deaths threshold of `aujourdhui`'s year,
    // and opens them. The lists are not positioned. `attendre` is the one
    // place a stop is seen: it ends the start-up, before the fallback
    // included. A wait is always followed by an attempt. Throws nothing of
    // its own: every outcome is in the result.
    ResultatDemarrage demarrer(const DemandeDemarrage& demande, Registre& registre,
                               const Attente& attendre);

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
    // Connects as the demand says, through the fallback when needed; gives
    // the issue when no database opened.
    std::optional<ResultatDemarrage::Issue> connecter(const DemandeDemarrage& demande,
                                                      const ParametresRegistre& parametres,
                                                      const Attente& attendre,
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
