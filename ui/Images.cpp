#include "ui/Images.h"

#include <QImage>
#include <QPixmap>

// XPM pictures are C arrays, decoded here without a file: going through
// Qt's image reader would look up its format plugins first, a few
// milliseconds of every start-up.
#include "images/annuler.xpm"
#include "images/connecter.xpm"
#include "images/enregistrer.xpm"

// The program's icon, rendered from its drawing at build time into raw
// pixels that need no decoding at all.
#include "images/calendrino.h"

namespace calendrino {

QIcon iconeProgramme()
{
    QIcon icone;
    for (const icone::Image& image : icone::images) {
        icone.addPixmap(
            QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(image.pixels), image.cote,
                                      image.cote, QImage::Format_ARGB32_Premultiplied)));
    }
    return icone;
}

QIcon iconeConnecter()
{
    return QIcon(QPixmap(connecter));
}

QIcon iconeEnregistrer()
{
    return QIcon(QPixmap(enregistrer));
}

QIcon iconeAnnuler()
{
    return QIcon(QPixmap(annuler));
}

} // namespace calendrino
