#pragma once

#include "core/Monde.h"
#include "plateforme/LancementOuvertureSession.h"
#include "ui/FenetreDetail.h"

#include <QString>

#include <functional>

class QWidget;

namespace calendrino {

// The real ones.
void messageModal(QWidget* parent, const QString& texte);
void erreurModale(QWidget* parent, const QString& texte);
QString choisirFichierBase(QWidget* parent, const QString& actuel);

// What the main window needs of the world beyond Monde and a test must be
// able to replace, each with the real one by default: the message boxes, the
// file dialog, the modal display of the detail windows and the log-on
// entry.
struct ServicesFenetre : Monde
{
    // A message of the program's own: a modal box with its text and OK.
    std::function<void(QWidget* parent, const QString& texte)> message = messageModal;
    // The standard report of a failure that nothing else handles.
    std::function<void(QWidget* parent, const QString& texte)> erreur = erreurModale;
    // The path of the database file the user chose; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& actuel)> choisirBase = choisirFichierBase;
    MontrerModal montrerModal = montrerParExec;
    // The XDG autostart entry that starts the window at log-on.
    std::function<LancementOuvertureSession()> ouvertureSession =
        LancementOuvertureSession::pourCeProgramme;
};

} // namespace calendrino
