#include "ui/Images.h"

#include <QPixmap>

// XPM pictures are C arrays, decoded here without a file: going through
// Qt's image reader would look up its format plugins first, a few
// milliseconds of every start-up.
#include "images/annuler.xpm"
#include "images/calendrino.xpm"
#include "images/connecter.xpm"
#include "images/enregistrer.xpm"

namespace calendrino {

QIcon iconeProgramme()
{
    return QIcon(QPixmap(programme));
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
