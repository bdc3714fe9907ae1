#include "Ligne.h"

#include "ErreurBase.h"

namespace calendrino {

QVariant Ligne::valeur(const QString& colonne) const
{
    if (!m_enregistrement)
        throw ErreurChampIntrouvable(colonne);
    const int index = m_enregistrement->indexOf(colonne);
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
