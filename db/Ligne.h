#pragma once

#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <memory>

namespace calendrino {

// Where each column of a result stands, by name without regard to letter
// case: looked up once for all the rows of the result rather than for every
// read of every row.
class PositionsColonnes
{
public:
    explicit PositionsColonnes(const QSqlRecord& colonnes);

    // -1 when the result has no such column. Of two columns whose names
    // differ only in case, the first.
    int position(const QString& colonne) const;

private:
    // By case-folded name, and by the names as the result spells them, which
    // spares folding the name asked for in the common case.
    QHash<QString, int> m_positions;
};

// One row of a result, read by column name without regard to letter case.
// A row made without values stands for "no current row" (a closed list):
// every read then raises ErreurChampIntrouvable naming the column.
class Ligne
{
public:
    Ligne() = default;
    explicit Ligne(const QSqlRecord& enregistrement);
    // `valeurs` in the order of the columns `positions` were made from.
    Ligne(std::shared_ptr<const PositionsColonnes> positions, QList<QVariant> valeurs)
        : m_positions(std::move(positions)), m_valeurs(std::move(valeurs))
    {}

    // The value in text form; a null gives the empty text.
    QString texte(const QString& colonne) const;
    // The value as a 32-bit integer; a null gives 0.
    qint32 entier(const QString& colonne) const;
    bool estNul(const QString& colonne) const;

    // The same row with another value in `colonne`.
    Ligne avec(const QString& colonne, QVariant valeur) const;

private:
    qsizetype position(const QString& colonne) const;

    std::shared_ptr<const PositionsColonnes> m_positions;
    QList<QVariant> m_valeurs;
};

} // namespace calendrino
