#pragma once

#include "core/Anniversaire.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace calendrino {

// One anniversary made an iCalendar (RFC 5545) event by libical, for the
// ics export and for publication to a calendar server alike: the same
// entries, the same UIDs, the same texts.
//
// One all-day event per entry, repeated every year: a French summary
// ("Anniversaire de naissance : Élise MARTIN (1952)"), the detail body as
// description, and with `rappelJours` an alarm that many days before. An
// entry without a day or a year, or whose date does not exist, cannot be
// placed and is counted instead. A 29 February falls on the last day of
// February, so on 28 February in common years. With the next days, an entry
// that falls twice in the period is one event.
//
// Each event's UID is made of database keys only, the list, the dossier and
// the record key of the person (births, deaths) or of the union
// (marriages): "naissances-1-31@calendrino". Entries of the same key (a
// person with two birth events) are told apart by their rank, from the
// second ("-2"). DTSTAMP is the start of the run in UTC. No control
// character reaches a property value: each is a blank, but for the line
// breaks of the detail body, written \n.
struct EvenementIcs
{
    QString uid;
    QByteArray texte; // BEGIN:VEVENT ... END:VEVENT, CRLF line ends
    // SHA-256 (hexadecimal) of the event without its DTSTAMP: what it says,
    // whatever the moment it was made.
    QByteArray empreinte;
};

struct ManiereIcs
{
    std::optional<int> rappelJours;
    // The first occurrence in that year when the origin is older, so that a
    // server asked for a month does not expand the centuries since; the
    // origin's year stays in the summary. Nullopt: from the origin.
    std::optional<int> premiereAnnee;
    // Writes the digest in the event itself (X-CALENDRINO-EMPREINTE), which
    // also marks it as this program's own.
    bool empreinteDansEvenement = false;
};

class ComposeurIcs
{
public:
    // The entries must carry their key (Collecte with its keys).
    ComposeurIcs(const Releve& releve, const ManiereIcs& maniere);

    // The event of `anniversaire`; nullopt when it cannot be placed (then
    // counted) or, with the next days, when it came already.
    std::optional<EvenementIcs> evenement(const Anniversaire& anniversaire);

    int laissesDeCote() const { return m_laissesDeCote; }

    // A calendar's first lines (BEGIN:VCALENDAR to its last property) and
    // its end, between which the events go.
    QByteArray enTete() const;
    static QByteArray fin();

private:
    Releve m_releve;
    ManiereIcs m_maniere;
    // By list and key, the events made so far.
    QHash<quint64, int> m_occurrences;
    int m_laissesDeCote = 0;
};

// The name of the property that carries an event's digest.
inline constexpr char kProprieteEmpreinte[] = "X-CALENDRINO-EMPREINTE";

} // namespace calendrino

namespace calendrino {

// Whether `uid` is one that ComposeurIcs makes for dossier `dossier`.
bool uidDuDossier(const QString& uid, qint32 dossier);

} // namespace calendrino
