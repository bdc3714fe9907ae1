/*
 * Gives the main window its real message boxes and its database file chooser, each modal over the
 * parent it is given.
 */
#include "ui/ServicesFenetre.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace calendrino {

namespace {

void boite(QWidget* parent, QMessageBox::Icon icone, const QString& texte)
{
    // Titled with the application's display name, with a single OK button; exec blocks until the
    // box is closed.
    QMessageBox boite(icone, QApplication::applicationDisplayName(), texte, QMessageBox::Ok,
                      parent);
    boite.exec();
}

} // namespace

void messageModal(QWidget* parent, const QString& texte)
{
    boite(parent, QMessageBox::NoIcon, texte);
}

void erreurModale(QWidget* parent, const QString& texte)
{
    boite(parent, QMessageBox::Critical, texte);
}

QString choisirFichierBase(QWidget* parent, const QString& actuel)
{
    // Opens in the folder of the current path.
    return QFileDialog::getOpenFileName(
        parent, QStringLiteral("Base de données"), QFileInfo(actuel).absolutePath(),
        QStringLiteral("Bases Firebird (*.fdb *.gdb);;Tous les fichiers (*)"));
}

} // namespace calendrino
