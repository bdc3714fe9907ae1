/*
 * Gives the detail dialogs a common look and fits their size to their scrollable body.
 * preparerFenetreDetail comes first, setting the font that the body's size hint depends on.
 * ajusterFenetreDetail reads the dialog's designed layout, taking the window, scroll area and
 * button as they stand, then grows or caps it against the screen. montrerParExec is the default
 * way to show the result modally.
 */
#include "ui/FenetreDetail.h"

#include "ui/Polices.h"

#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>

namespace calendrino {

void preparerFenetreDetail(QDialog& fenetre, QPushButton& fermer)
{
    // With CustomizeWindowHint, only the listed buttons appear, so there is no minimize or
    // maximize box.
    fenetre.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    fenetre.setFont(policeTahoma(false));
    QPalette blanc = fenetre.palette();
    blanc.setColor(QPalette::Window, Qt::white);
    blanc.setColor(QPalette::Base, Qt::white);
    fenetre.setPalette(blanc);
    fenetre.setAutoFillBackground(true);

    fermer.setIcon(fenetre.style()->standardIcon(QStyle::SP_DialogCloseButton));
    fermer.setFocus();
}

void ajusterFenetreDetail(QDialog& fenetre, QScrollArea& zone, QPushButton& fermer,
                          const QSize& tailleDessinee)
{
    // These measures are taken from the designed geometry before any resize and are kept as they
    // are. They cover the strip under the scroll area, the button's distance from the bottom edge
    // and its offset from the centre.
    const int sousLaZone = fenetre.height() - zone.height();
    const int sousLeHautDuBouton = fenetre.height() - fermer.y();
    const int decalageBouton = fermer.x() - (fenetre.width() - fermer.width()) / 2;
    const QSize corps = zone.widget()->sizeHint();

    // Sized before it is shown, when its frame is not known yet: room is kept
    // for a title bar.
    const QSize cadre(0,
                      fenetre.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &fenetre));
    // Without a screen the limits are effectively unbounded, so only the design and the body
    // count.
    const QSize ecran = fenetre.screen() ? fenetre.screen()->availableGeometry().size() - cadre
                                         : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const int barre = zone.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &zone);

    int largeur = std::max(tailleDessinee.width(), corps.width());
    int hauteur = std::max(tailleDessinee.height(), corps.height() + sousLaZone);
    // When the body is taller than the screen, a vertical scroll bar takes width. For example,
    // with a 400×300 design, a 380×900 body, a 700-pixel screen height and a 16-pixel bar, the
    // result is height 700 and width max(400, 396) = 400.
    const bool defileEnHauteur = hauteur > ecran.height();
    if (defileEnHauteur) {
        hauteur = ecran.height();
        largeur = std::max(tailleDessinee.width(), corps.width() + barre);
    }
    // A horizontal scroll bar takes height from the body, so a window not yet scrolling vertically
    // grows by the bar's extent, capped at the screen.
    if (largeur > ecran.width()) {
        largeur = ecran.width();
        if (!defileEnHauteur)
            hauteur =
                std::min(ecran.height(), std::max(hauteur, corps.height() + barre + sousLaZone));
    }
    // A screen smaller than the design does not shrink the window.
    largeur = std::max(largeur, tailleDessinee.width());
    hauteur = std::max(hauteur, tailleDessinee.height());

    // The body takes the focus only when it scrolls, for the keys to scroll
    // it; it is then named after the window.
    const bool defile = corps.width() > largeur || corps.height() > hauteur - sousLaZone;
    zone.setFocusPolicy(defile ? Qt::StrongFocus : Qt::NoFocus);
    zone.setAccessibleName(defile ? fenetre.windowTitle() : QString());

    fenetre.resize(largeur, hauteur);
    zone.setGeometry(0, 0, largeur, hauteur - sousLaZone);
    fermer.move((largeur - fermer.width()) / 2 + decalageBouton, hauteur - sousLeHautDuBouton);
}

void montrerParExec(QDialog& fenetre)
{
    // Runs a nested event loop until the dialog closes; its result code is not used.
    fenetre.exec();
}

} // namespace calendrino
