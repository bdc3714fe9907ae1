#include "Ligne.h"

#include "ErreurBase.h"

namespace calendrino {

PositionsColonnes::PositionsColonnes(const QSqlRecord& colonnes)
{
    // The first of two columns of the same name wins, as in QSqlRecord::indexOf.
    for (int position = colonnes.count() - 1; position >= 0; --position)
        m_positions.insert(colonnes.fieldName(position).toCaseFolded(), position);
}

int PositionsColonnes::position(const QString& colonne) const
{
    return m_positions.value(colonne.toCaseFolded(), -1);
}

QVariant Ligne::valeur(const QString& colonne) const
{
    if (!m_enregistrement)
        throw ErreurChampIntrouvable(colonne);
    const int index =
        m_positions ? m_positions->position(colonne) : m_enregistrement->indexOf(colonne);
    if (index < 0)
        throw ErreurChampIntrouvable(colonne);
    return m_enregistrement->value(index);
}

QString Ligne::texte(const QString& colonne) const
{
    const QVariant v = valeur(colonne);
    return v.isNull() ? QString() : v.toString();
}

qint32 Ligne::entier(const QString& colonne) const
{
    const QVariant v = valeur(colonne);
    return v.isNull() ? 0 : v.toInt();
}

bool Ligne::estNul(const QString& colonne) const
{
    return valeur(colonne).isNull();
}

} // namespace calendrino
