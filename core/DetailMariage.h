#pragma once

#include "db/Ligne.h"

#include <QList>
#include <QString>

#include <functional>

namespace calendrino {

// What the marriage detail window shows: the years since the marriage and
// whether the caption names the anniversary (1) or gives the elapsed time (0),
// see TitreMariage; and the body, lines separated by lone carriage returns.
struct DetailMariage
{
    qint32 ans = 0;
    qint32 avecNoces = 0;
    QString corps;
};

// The rows of the couple's children (columns NOM and NAISSANCE), in the order
// to show them, from the keys of the husband and the wife.
using EnfantsDuCouple = std::function<QList<Ligne>(qint32 cleMari, qint32 cleFemme)>;

// The detail of the current row of the marriages list. Reads NOCE first, then
// the body's columns in the order they appear, then asks `enfants` for the
// children, then the deceased flags the caption needs. A column the row does
// not have raises ErreurChampIntrouvable; a failure of `enfants` reaches the
// caller unchanged.
DetailMariage composerMariage(const Ligne& mariage, const EnfantsDuCouple& enfants);

} // namespace calendrino
