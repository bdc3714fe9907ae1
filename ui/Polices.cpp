#include "Polices.h"

QFont policeTahoma(bool gras)
{
    QFont police(QStringLiteral("Tahoma"));
    police.setPixelSize(11);
    police.setBold(gras);
    return police;
}
