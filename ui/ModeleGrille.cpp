/*
 * Shows selected fields of an anniversary list as a read-only table. Each grid column names a
 * field, and relireColonnes maps it to the list's field position. The list's resets, row
 * insertions and current-row changes are relayed as the grid's own. The vertical header marks the
 * current row with a triangle.
 */
#include "ui/ModeleGrille.h"

#include "db/ListeAnniversaires.h"

#include <QSqlRecord>

namespace calendrino {

namespace {

// Shown in the vertical header of the list's current row only.
const QString kMarqueLigneCourante = QStringLiteral("\u25B6");

} // namespace

ModeleGrille::ModeleGrille(ListeAnniversaires& liste, QList<ColonneGrille> colonnes,
                           QObject* parent)
    : QAbstractTableModel(parent), m_liste(&liste), m_colonnes(std::move(colonnes))
{
    relireColonnes();
    // If the list is destroyed first, the grid resets to no rows instead of reading a dead object.
    connect(&liste, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_liste = nullptr;
        m_ligneMarquee = -1;
        endResetModel();
    });
    // A reset of the list is mirrored by a reset of the grid. At its end the field positions are
    // read again, since the list's fields may have changed, and the mark moves to the new current
    // row.
    connect(&liste, &QAbstractItemModel::modelAboutToBeReset, this, &ModeleGrille::beginResetModel);
    connect(&liste, &QAbstractItemModel::modelReset, this, [this] {
        relireColonnes();
        m_ligneMarquee = m_liste->indexCourant();
        endResetModel();
    });
    // Row numbers are passed on unchanged: grid row i is list row i.
    connect(&liste, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int premiere, int derniere) {
                beginInsertRows({}, premiere, derniere);
            });
    connect(&liste, &QAbstractItemModel::rowsInserted, this, &ModeleGrille::endInsertRows);
    connect(&liste, &ListeAnniversaires::indexCourantChange, this,
            &ModeleGrille::marquerLigneCourante);
}

void ModeleGrille::relireColonnes()
{
    m_sources.clear();
    if (!m_liste)
        return;
    const QSqlRecord enregistrement = m_liste->record();
    // A field that the record lacks gets -1, and its column then shows empty cells.
    for (const ColonneGrille& colonne : m_colonnes)
        m_sources.append(enregistrement.indexOf(colonne.champ));
}

void ModeleGrille::marquerLigneCourante(int index)
{
    const int ancienne = m_ligneMarquee;
    m_ligneMarquee = index;
    // Both the old and the new row's header cells repaint. A value out of range, such as -1 for no
    // current row, is skipped.
    for (int ligne : {ancienne, index}) {
        if (ligne >= 0 && ligne < rowCount())
            Q_EMIT headerDataChanged(Qt::Vertical, ligne, ligne);
    }
}

int ModeleGrille::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_liste ? 0 : m_liste->rowCount();
}

int ModeleGrille::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_colonnes.size());
}

QVariant ModeleGrille::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // A column with no mapped field gives -1.
    const int source = m_sources.value(index.column(), -1);
    switch (role) {
    case Qt::DisplayRole:
        return source < 0 || !m_liste ? QVariant()
                                      : m_liste->data(m_liste->index(index.row(), source));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_colonnes.at(index.column()).alignement);
    default:
        return {};
    }
}

QVariant ModeleGrille::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return section == m_ligneMarquee ? kMarqueLigneCourante : QString();
        return {};
    }
    if (section < 0 || section >= m_colonnes.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_colonnes.at(section).titre;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_colonnes.at(section).alignementTitre);
    default:
        return {};
    }
}

Qt::ItemFlags ModeleGrille::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool ModeleGrille::canFetchMore(const QModelIndex& parent) const
{
    // Fetching is left to the list, so the grid loads further rows as the view scrolls down to
    // them.
    return !parent.isValid() && m_liste && m_liste->canFetchMore({});
}

void ModeleGrille::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid() && m_liste)
        m_liste->fetchMore({});
}

} // namespace calendrino
