/*
 * Maps column names to positions once per result, and reads row values by name through that map.
 * ErreurChampIntrouvable is raised for an unknown name or for a row without values.
 */
#include "db/Ligne.h"

#include "db/ErreurBase.h"

namespace calendrino {

PositionsColonnes::PositionsColonnes(const QSqlRecord& colonnes)
{
    // Filled from the last column to the first, so that the first of names equal once folded wins;
    // e.g. NOM at 0 and nom at 2 both map to 0.
    for (int position = colonnes.count() - 1; position >= 0; --position)
        m_positions.insert(colonnes.fieldName(position).toCaseFolded(), position);
    for (int position = 0; position < colonnes.count(); ++position) {
        const QString nom = colonnes.fieldName(position);
        // Each spelling as the result gives it maps to its folded name's position, so an
        // exact-spelling lookup needs no folding.
        m_positions.insert(nom, m_positions.value(nom.toCaseFolded()));
    }
}

int PositionsColonnes::position(const QString& colonne) const
{
    const auto trouvee = m_positions.constFind(colonne);
    if (trouvee != m_positions.cend())
        return *trouvee;
    // Folds the name only when the exact spelling is absent; -1 when neither is found.
    return m_positions.value(colonne.toCaseFolded(), -1);
}

Ligne::Ligne(const QSqlRecord& enregistrement)
    : m_positions(std::make_shared<const PositionsColonnes>(enregistrement))
{
    m_valeurs.reserve(enregistrement.count());
    for (int position = 0; position < enregistrement.count(); ++position)
        m_valeurs << enregistrement.value(position);
}

qsizetype Ligne::position(const QString& colonne) const
{
    const int trouvee = m_positions ? m_positions->position(colonne) : -1;
    // Also catches a default row, whose missing positions and empty values make every read fail.
    if (trouvee < 0 || trouvee >= m_valeurs.size())
        throw ErreurChampIntrouvable(colonne);
    return trouvee;
}

QString Ligne::texte(const QString& colonne) const
{
    const QVariant& v = m_valeurs.at(position(colonne));
    return v.isNull() ? QString() : v.toString();
}

qint32 Ligne::entier(const QString& colonne) const
{
    const QVariant& v = m_valeurs.at(position(colonne));
    return v.isNull() ? 0 : v.toInt();
}

bool Ligne::estNul(const QString& colonne) const
{
    return m_valeurs.at(position(colonne)).isNull();
}

Ligne Ligne::avec(const QString& colonne, QVariant valeur) const
{
    Ligne autre = *this;
    // Only the copy's value list changes; QList detaches on write, so this row keeps its value and
    // both share the positions.
    autre.m_valeurs[position(colonne)] = std::move(valeur);
    return autre;
}

} // namespace calendrino
