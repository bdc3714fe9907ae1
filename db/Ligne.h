#pragma once

#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace calendrino {

// Where each column of a result stands, by name without regard to letter
// case: looked up once for all the rows of the result rather than for every
// read of every row.
class PositionsColonnes
{
public:
    explicit PositionsColonnes(const QSqlRecord& colonnes);

    // -1 when the result has no such column.
    int position(const QString& colonne) const;

private:
    QHash<QString, int> m_positions; // by case-folded name
};

// One row of a result, read by column name without regard to letter case.
// A row made without a record stands for "no current row" (a closed list):
// every read then raises ErreurChampIntrouvable naming the column.
class Ligne
{
public:
    Ligne() = default;
    explicit Ligne(QSqlRecord enregistrement) : m_enregistrement(std::move(enregistrement)) {}
    // `positions` must be those of the record's own columns.
    Ligne(QSqlRecord enregistrement, std::shared_ptr<const PositionsColonnes> positions)
        : m_enregistrement(std::move(enregistrement)), m_positions(std::move(positions))
    {
    }

    // The value in text form; a null gives the empty text.
    QString texte(const QString& colonne) const;
    // The value as a 32-bit integer; a null gives 0.
    qint32 entier(const QString& colonne) const;
    bool estNul(const QString& colonne) const;

private:
    QVariant valeur(const QString& colonne) const;

    std::optional<QSqlRecord> m_enregistrement;
    std::shared_ptr<const PositionsColonnes> m_positions;
};

} // namespace calendrino
