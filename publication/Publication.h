#pragma once

#include "publication/EtatPublication.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace calendrino {

class ClientCalDav;

// One event to publish: its UID, the whole iCalendar resource, and the
// digest of what it says (without DTSTAMP), which the resource carries too.
struct EvenementPublie
{
    QString uid;
    QByteArray donnees;
    QByteArray empreinte;
};

struct BilanPublication
{
    int ajoutes = 0;
    int modifies = 0;
    int supprimes = 0;
    int inchanges = 0;
    // Events whose place on the server another client's resource holds.
    int laisses = 0;
    // One message per write that the server refused twice for a change made
    // in between (412).
    QStringList conflits;
    bool calendrierCree = false;
};

// Brings a calendar collection to the events given, sending only what
// changed: a new event with If-None-Match: *, a changed one with If-Match
// and the ETag it holds, and a DELETE (If-Match) for an event of its own
// that is no longer given. Nothing else is sent.
//
// An event is this program's own when its UID is (`estANous`) and it
// carries its digest (X-CALENDRINO-EMPREINTE); no other resource is ever
// changed or deleted. What it sent is kept in the state file; a resource
// whose ETag is not the one kept there (another client, a restore, a lost
// state file) is read back and judged by its UID and digest, so that
// nothing is sent twice. An event of its own that another client changed
// keeps that change until the database's event changes. A write refused
// for a change made in between (412) is read again once and retried, and
// reported when it is refused again.
//
// The state file is written every few writes and at the end, and also when
// the run stops on a failure or a stop: the next run finishes the work.
class Publication
{
public:
    Publication(ClientCalDav& client, QString fichierEtat,
                std::function<bool(const QString& uid)> estANous,
                std::function<void(int faits, int total)> progression);

    // Throws ErreurPublication, or PublicationArretee on a stop.
    BilanPublication publier(const QList<EvenementPublie>& evenements);

private:
    enum class Issue { Faite, DejaAJour, Conflit };
    Issue deposer(const EvenementPublie& evenement, const QString& chemin, bool existante,
                  const QByteArray& etag);
    Issue supprimer(const QString& uid, const EtatPublication::Envoi& envoi);
    void avancer();

    ClientCalDav& m_client;
    QString m_fichierEtat;
    std::function<bool(const QString&)> m_estANous;
    std::function<void(int, int)> m_progression;
    EtatPublication m_etat;
    BilanPublication m_bilan;
    int m_faits = 0;
    int m_total = 0;
};

// The UID and the digest (X-CALENDRINO-EMPREINTE) of the first event of an
// iCalendar text; empty when absent.
struct MarquesEvenement
{
    QString uid;
    QByteArray empreinte;
};
MarquesEvenement marquesEvenement(const QByteArray& donnees);

} // namespace calendrino
