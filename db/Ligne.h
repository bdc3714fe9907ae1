#pragma once

#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <optional>

namespace calendrino {

// One row of a result, read by column name without regard to letter case.
// A row made without a record stands for "no current row" (a closed list):
// every read then raises ErreurChampIntrouvable naming the column.
class Ligne
{
public:
    Ligne() = default;
    explicit Ligne(QSqlRecord enregistrement) : m_enregistrement(std::move(enregistrement)) {}

    // The value in text form; a null gives the empty text.
    QString texte(const QString& colonne) const;
    // The value as a 32-bit integer; a null gives 0.
    qint32 entier(const QString& colonne) const;
    bool estNul(const QString& colonne) const;

private:
    QVariant valeur(const QString& colonne) const;

    std::optional<QSqlRecord> m_enregistrement;
};

} // namespace calendrino
