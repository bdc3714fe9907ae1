/*
 * Builds the about text from fixed lines joined by carriage returns only.
 */
#include "ui/APropos.h"

#include <QStringList>

namespace calendrino {

QString texteAPropos()
{
    // QT_VERSION_STR is pasted in at compile time, so the text names the Qt the program was built
    // with, not the one loaded at run time.
    return QStringList{
        QStringLiteral("Calendrino"),
        QStringLiteral("Extraction des anniversaires d'un dossier"),
        QStringLiteral("Auteur : l'équipe de développement de Calendrino"),
        QStringLiteral("Version: 1.48 du 07/02/2009"),
        QStringLiteral("Construit en C++20 avec Qt " QT_VERSION_STR " et CMake"),
        QStringLiteral("Accès aux données : Qt SQL (pilote QIBASE) et client Firebird 3"),
        QStringLiteral("Base version mini b4.052"),
    }
        .join(QLatin1Char('\r'));
}

} // namespace calendrino
