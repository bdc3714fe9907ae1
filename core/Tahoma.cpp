#include "core/Tahoma.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QString>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

bool chargerTahoma()
{
    const QString tahoma = u"Tahoma"_s;
    if (QFontDatabase::hasFamily(tahoma))
        return true;
    // Wine's tahomabd.ttf has the advances of Tahoma Bold but the strokes of
    // the regular face: its bold would not look bold. Without it, Qt draws
    // bold Tahoma by thickening the regular face, as narrow as the regular.
    const QString fichier = u"/usr/share/wine/fonts/tahoma.ttf"_s;
    if (QFileInfo::exists(fichier))
        QFontDatabase::addApplicationFont(fichier);
    return QFontDatabase::hasFamily(tahoma);
}

} // namespace calendrino
