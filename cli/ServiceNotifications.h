#pragma once

namespace calendrino {

struct Notification;

// Shows `notification` through the desktop's notification service
// (org.freedesktop.Notifications on the session bus), as Calendrino with its
// icon. Its lines are escaped when the service reads markup. Throws
// EchecCommande (Statut::Ecriture) when there is no session bus, no service,
// or the service refuses it.
void envoyerNotification(const Notification& notification);

} // namespace calendrino
