#pragma once

#include "core/TroisListes.h"
#include "db/Connexion.h"
#include "db/ListeAnniversaires.h"
#include "db/RequeteEnfants.h"

#include <QDate>

namespace calendrino {

struct Environnement;
struct Options;

// The database side of one run of calendrino-cli: the connection with its
// transaction, the three anniversary lists and the children statement,
// brought up by the same start-up sequence as the main window's.
class SessionBase
{
public:
    SessionBase();
    SessionBase(const SessionBase&) = delete;
    SessionBase& operator=(const SessionBase&) = delete;

    // In the window's order: the settings loaded (with their repair), the
    // command line's overrides put in their place, the wait-and-retry loop,
    // the host fallback (not when the command line names the base), the
    // dossier number, the transaction, the deaths threshold of `aujourdhui`'s
    // year, and the three statements built, bound to `mois` and opened.
    // Writes to the settings store only what that sequence writes. Throws
    // EchecCommande (Statut::Base) when no database opens, ErreurRegistre
    // when the settings store fails and ErreurBase when a list cannot be read.
    void demarrer(const Options& options, const Environnement& environnement,
                  const QDate& aujourdhui, int mois);

    qint32 dossier() const { return m_dossier; }
    // Runs the lists again for `mois` when they show another month.
    void allerAuMois(int mois);

    ListeAnniversaires& naissances() { return m_naissances; }
    ListeAnniversaires& mariages() { return m_mariages; }
    ListeAnniversaires& deces() { return m_deces; }
    RequeteEnfants& enfants() { return m_enfants; }

private:
    Connexion m_connexion;
    ListeAnniversaires m_naissances;
    ListeAnniversaires m_mariages;
    ListeAnniversaires m_deces;
    RequeteEnfants m_enfants;
    TroisListes m_listes;
    qint32 m_dossier = 0;
    int m_mois = 0;
};

} // namespace calendrino
