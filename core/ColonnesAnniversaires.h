#pragma once

#include <QList>
#include <QString>

namespace calendrino {

// One column of an anniversary list as the user sees it: its title, the
// result column it shows, and whether that column holds numbers.
struct ColonneAnniversaire
{
    QString titre;
    QString champ;
    bool nombre = false;
};

// The columns of the births, marriages and deaths lists, in their order.
QList<ColonneAnniversaire> colonnesNaissances();
QList<ColonneAnniversaire> colonnesMariages();
QList<ColonneAnniversaire> colonnesDeces();

} // namespace calendrino
