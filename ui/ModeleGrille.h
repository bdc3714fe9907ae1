#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVector>

namespace calendrino {

class ListeAnniversaires;

// One column of an anniversary grid: its title, the result column it shows,
// its width and the alignment of its cells and of its title.
struct ColonneGrille
{
    QString titre;
    QString champ;
    int largeur = 0;
    Qt::Alignment alignement = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment alignementTitre = Qt::AlignLeft | Qt::AlignVCenter;
};

// What a grid shows of an anniversary list: the chosen columns in their
// order, with their titles even while the list is closed, the rows as the
// list has fetched them (asking it for more as the grid scrolls), and in the
// row header a mark on the list's current row.
class ModeleGrille : public QAbstractTableModel
{
    Q_OBJECT

public:
    ModeleGrille(ListeAnniversaires& liste, QList<ColonneGrille> colonnes,
                 QObject* parent = nullptr);

    const QList<ColonneGrille>& colonnes() const { return m_colonnes; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    void relireColonnes();
    void marquerLigneCourante(int index);

    // Null once the list is gone: the grid then shows no row.
    QPointer<ListeAnniversaires> m_liste;
    QList<ColonneGrille> m_colonnes;
    QVector<int> m_sources; // column of the list shown in each grid column, -1 when absent
    int m_ligneMarquee = -1;
};

} // namespace calendrino
