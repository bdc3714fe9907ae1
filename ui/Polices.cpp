#include "ui/Polices.h"

#include <QFontDatabase>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

const QString kTahoma = u"Tahoma"_s;

} // namespace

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
