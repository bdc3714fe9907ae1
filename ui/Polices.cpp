#include "ui/Polices.h"

namespace calendrino {

QFont policeTahoma(bool gras)
{
    QFont police(QStringLiteral("Tahoma"));
    police.setPixelSize(11);
    police.setBold(gras);
    return police;
}

} // namespace calendrino
