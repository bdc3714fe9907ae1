#pragma once

#include "core/Demarrage.h"
#include "plateforme/LancementOuvertureSession.h"
#include "ui/FenetreDetail.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace calendrino {

class Registre;

// What the main window needs of the world and a test must be able to
// replace: the clock, the start-up wait, the message boxes, the file dialog,
// the modal display of the detail windows, the registry and the log-on entry.
struct ServicesFenetre
{
    std::function<QDateTime()> maintenant;
    Attente attendre;
    // A message of the program's own: a modal box with its text and OK.
    std::function<void(QWidget* parent, const QString& texte)> message;
    // The standard report of a failure that nothing else handles.
    std::function<void(QWidget* parent, const QString& texte)> erreur;
    // The path of the database file the user chose; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& actuel)> choisirBase;
    MontrerModal montrerModal;
    std::function<std::unique_ptr<Registre>()> registre;
    // Whether the program was asked to stop (a signal).
    std::function<bool()> arret = [] { return false; };
    // The XDG autostart entry that starts the window at log-on.
    std::function<LancementOuvertureSession()> ouvertureSession;

    // The real ones: system clock, a sleep that a stop cuts short, message
    // boxes, the open-file dialog, QDialog::exec, the current user's
    // registry and entry for this program, and the stop signals.
    static ServicesFenetre systeme();
};

} // namespace calendrino
