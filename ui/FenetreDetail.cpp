#include "ui/FenetreDetail.h"

#include "ui/Polices.h"

#include <QDialog>
#include <QPushButton>
#include <QStyle>

namespace calendrino {

void preparerFenetreDetail(QDialog& fenetre, QPushButton& fermer)
{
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

void montrerParExec(QDialog& fenetre)
{
    fenetre.exec();
}

} // namespace calendrino
