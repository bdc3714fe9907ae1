#pragma once

#include "ui/ModeleGrille.h"

#include <QPointer>
#include <QTableView>

namespace calendrino {

// The read-only grid of one anniversary list. Its selection and the list's
// current row follow each other; the current row stays highlighted when the
// grid has no focus, so the rows chosen at start-up show in all grids at once.
// Each row is one line: a text longer than its column is cut at the cell's
// edge and shown whole in the cell's tooltip. Tab moves between its cells;
// Ctrl+Tab and Ctrl+Shift+Tab leave it for the next or previous control, and
// Return or Enter stands for a double-click on the current row. While it has
// the focus it shows a frame in the highlight colour and holds a current
// cell; without the focus its current row stays selected, but no cell is
// current, so that a screen reader hears of one focused cell only, in the
// grid that has the focus.
class GrilleAnniversaires : public QTableView
{
    Q_OBJECT

public:
    explicit GrilleAnniversaires(QWidget* parent = nullptr);

    void afficher(ListeAnniversaires& liste, QList<ColonneGrille> colonnes);

Q_SIGNALS:
    // A double-click anywhere on the grid, on a row (its indicator cell
    // included) or not, or Return: it stands for the list's current row,
    // which a click on a row has just made current.
    void doubleClic();

protected:
    bool event(QEvent* evenement) override;
    void focusInEvent(QFocusEvent* evenement) override;
    void focusOutEvent(QFocusEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseDoubleClickEvent(QMouseEvent* evenement) override;

private:
    void suivreLigneCourante();

    QPointer<ListeAnniversaires> m_liste;
    // The cell under the last press: the first click of a double-click may
    // scroll a partly hidden row into view (a press on its indicator does at
    // once), so that the second lands on another row; the double-click
    // stands for the first.
    QPersistentModelIndex m_pressee;
    // While the list follows a row chosen on the grid.
    bool m_ligneChoisieIci = false;
    // The column of the current cell when the focus left.
    int m_colonne = 0;
    quint64 m_instantPression = 0;
};

} // namespace calendrino
