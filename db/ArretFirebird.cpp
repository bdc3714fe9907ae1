#include "db/ArretFirebird.h"

#include "plateforme/Arret.h"
#include "plateforme/SansDestruction.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <ibase.h>

#include <algorithm>
#include <csignal>
#include <mutex>
#include <optional>
#include <vector>

namespace calendrino {

namespace {

int surArretFirebird(const int raison, const int /*masque*/, void* /*argument*/)
{
    if (raison != fb_shutrsn_signal)
        return 0;
    // The client does not say which signal: SIGTERM, the usual request to stop.
    demanderArret(SIGTERM);
    return 1;
}

struct Suivies
{
    std::mutex verrou;
    std::vector<isc_db_handle> attaches;
};

// A stop may cancel from the signal thread while the program ends.
Suivies& suivies()
{
    static SansDestruction<Suivies> s;
    return *s;
}

// The client's handle of an open connection of Qt's Firebird driver.
std::optional<isc_db_handle> attache(const QSqlDatabase& base)
{
    const QVariant poignee = base.driver() ? base.driver()->handle() : QVariant();
    if (poignee.metaType() != QMetaType::fromType<isc_db_handle>())
        return std::nullopt;
    return poignee.value<isc_db_handle>();
}

} // namespace

void suivreArretsFirebird()
{
    static std::once_flag fait;
    std::call_once(fait, [] {
        ISC_STATUS_ARRAY etat{};
        fb_shutdown_callback(etat, surArretFirebird, fb_shut_confirmation, nullptr);
    });
}

void suivreConnexion(const QSqlDatabase& base)
{
    if (const std::optional<isc_db_handle> poignee = attache(base)) {
        const std::lock_guard<std::mutex> garde(suivies().verrou);
        suivies().attaches.push_back(*poignee);
    }
}

void oublierConnexion(const QSqlDatabase& base)
{
    if (const std::optional<isc_db_handle> poignee = attache(base)) {
        Suivies& s = suivies();
        const std::lock_guard<std::mutex> garde(s.verrou);
        s.attaches.erase(std::remove(s.attaches.begin(), s.attaches.end(), *poignee),
                         s.attaches.end());
    }
}

void interrompreRequetes()
{
    Suivies& s = suivies();
    // Held while cancelling, so that no connection closes under it.
    const std::lock_guard<std::mutex> garde(s.verrou);
    for (isc_db_handle poignee : s.attaches) {
        ISC_STATUS_ARRAY etat{};
        fb_cancel_operation(etat, &poignee, fb_cancel_raise);
    }
}

} // namespace calendrino
