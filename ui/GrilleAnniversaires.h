#pragma once

#include "ui/ModeleGrille.h"

#include <QPointer>
#include <QTableView>

namespace calendrino {

// The read-only grid of one anniversary list. Its selection and the list's
// current row follow each other; the current row stays highlighted when the
// grid has no focus, so the rows chosen at start-up show in all grids at once.
// Each row is one line: a text longer than its column is cut at the cell's
// edge and shown whole in the cell's tooltip.
class GrilleAnniversaires : public QTableView
{
    Q_OBJECT

public:
    explicit GrilleAnniversaires(QWidget* parent = nullptr);

    void afficher(ListeAnniversaires& liste, QList<ColonneGrille> colonnes);

Q_SIGNALS:
    // A double-click anywhere on the grid, on a row (its indicator cell
    // included) or not: it stands for the list's current row, which a click
    // on a row has just made current.
    void doubleClic();

protected:
    void mouseDoubleClickEvent(QMouseEvent* evenement) override;

private:
    void suivreLigneCourante();

    QPointer<ListeAnniversaires> m_liste;
};

} // namespace calendrino
