#include "ui/ServicesFenetre.h"

#include "plateforme/Arret.h"
#include "settings/Registre.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace calendrino {

namespace {

void boite(QWidget* parent, QMessageBox::Icon icone, const QString& texte)
{
    QMessageBox boite(icone, QApplication::applicationDisplayName(), texte, QMessageBox::Ok,
                      parent);
    boite.exec();
}

} // namespace

ServicesFenetre ServicesFenetre::systeme()
{
    ServicesFenetre services;
    services.maintenant = [] { return QDateTime::currentDateTime(); };
    services.attendre = attendreSaufArret;
    services.arret = [] { return arretDemande() != 0; };
    services.message = [](QWidget* parent, const QString& texte) {
        boite(parent, QMessageBox::NoIcon, texte);
    };
    services.erreur = [](QWidget* parent, const QString& texte) {
        boite(parent, QMessageBox::Critical, texte);
    };
    services.choisirBase = [](QWidget* parent, const QString& actuel) {
        return QFileDialog::getOpenFileName(
            parent, QStringLiteral("Base de données"), QFileInfo(actuel).absolutePath(),
            QStringLiteral("Bases Firebird (*.fdb *.gdb);;Tous les fichiers (*)"));
    };
    services.montrerModal = montrerParExec;
    services.registre = [] { return registreUtilisateur(); };
    services.ouvertureSession = [] { return LancementOuvertureSession::pourCeProgramme(); };
    return services;
}

} // namespace calendrino
