#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace calendrino {

// Shows a desktop notification with `titre` and one line of `lignes` each,
// as Calendrino with its icon, through the desktop's notification service
// (org.freedesktop.Notifications on the session bus); the lines are
// escaped when the service reads markup. Gives the reason when there is no
// session bus, no service, or the service refuses it.
std::optional<QString> afficherNotification(const QString& titre, const QStringList& lignes);

} // namespace calendrino
