#include "ui/Polices.h"

#include <QFileInfo>
#include <QFontDatabase>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

const QString kTahoma = u"Tahoma"_s;

} // namespace

bool chargerTahoma()
{
    if (QFontDatabase::hasFamily(kTahoma))
        return true;
    // Wine's tahomabd.ttf has the advances of Tahoma Bold but the strokes of
    // the regular face: its bold would not look bold. Without it, Qt draws
    // bold Tahoma by thickening the regular face, as narrow as the regular.
    const QString fichier = u"/usr/share/wine/fonts/tahoma.ttf"_s;
    if (QFileInfo::exists(fichier))
        QFontDatabase::addApplicationFont(fichier);
    return QFontDatabase::hasFamily(kTahoma);
}

QFont policeTahoma(bool gras)
{
    QFont police;
    if (QFontDatabase::hasFamily(kTahoma)) {
        police.setFamily(kTahoma);
    } else {
        // Any sans-serif, drawn condensed when it has no condensed face.
        police.setFamily(u"Sans Serif"_s);
        police.setStyleHint(QFont::SansSerif);
        police.setStretch(QFont::Condensed);
    }
    police.setPixelSize(11);
    police.setBold(gras);
    return police;
}

} // namespace calendrino
