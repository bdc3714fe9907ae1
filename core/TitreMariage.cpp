/*
 * Builds the marriage window's caption from the years and the anniversary flag, adding NomNoces's
 * name after two spaces only when it is not empty; e.g. ans 3 with avecNoces 0 gives "Il y a 3
 * ans".
 */
#include "core/TitreMariage.h"

#include "core/NomNoces.h"

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

QString TitreMariage(qint32 ans, qint32 avecNoces)
{
    if (ans < 1)
        return u"Mariage"_s;
    if (avecNoces != 1)
        return u"Il y a "_s + QString::number(ans) + u" ans"_s;

    QString titre = QString::number(ans) + u" ans"_s + u" de Mariage"_s;
    const QString nom = NomNoces(ans);
    if (!nom.isEmpty())
        titre += u"  "_s + nom;
    return titre;
}

} // namespace calendrino
