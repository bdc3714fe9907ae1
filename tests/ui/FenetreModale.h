#pragma once

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

// What a test saw of the modal window that the code under test showed:
// recorded from inside the modal loop, checked by the test after it returns.
struct FenetreModaleVue
{
    bool vue = false;
    QPointer<QDialog> fenetre;
    QString classe;
    QString titre;
    QString libelle;
    QString texte;
    QPointF centre;
    QString focus;
    bool fermeeParLeBouton = false;
};

// Arms a timer that fires once the modal loop runs: it records the active
// modal window into `vue`, then clicks its BitBtnFermer. A window that does
// not close then is closed anyway, so that the test fails instead of
// hanging. The timer belongs to `contexte`, so it cannot fire after the test.
inline void fermerLaFenetreModale(QObject& contexte, FenetreModaleVue& vue)
{
    QTimer::singleShot(0, &contexte, [&vue] {
        auto* fenetre = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!fenetre)
            return;
        vue.vue = true;
        vue.fenetre = fenetre;
        vue.classe = QString::fromLatin1(fenetre->metaObject()->className());
        vue.titre = fenetre->windowTitle();
        if (auto* libelle = fenetre->findChild<QLabel*>(QStringLiteral("LabelChaine")))
            vue.libelle = libelle->text();
        vue.texte = fenetre->property("texte").toString();
        vue.centre = QRectF(fenetre->geometry()).center();
        if (QWidget* focus = fenetre->focusWidget())
            vue.focus = focus->objectName();
        if (auto* fermer = fenetre->findChild<QPushButton*>(QStringLiteral("BitBtnFermer")))
            fermer->click();
        vue.fermeeParLeBouton = !fenetre->isVisible();
        if (fenetre->isVisible())
            fenetre->reject();
    });
}
