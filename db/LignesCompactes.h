#pragma once

#include "db/Ligne.h"

#include <QSqlRecord>
#include <QVariant>

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace calendrino {

// The rows of a result, packed one after another in one buffer: before each
// value a tag byte, then nothing for a null, a variable-length integer for a
// 32- or 64-bit number, the UTF-8 bytes of a text with their count. A row of
// an anniversary list takes a couple of hundred bytes this way, where a
// record of variants takes a variant per column and a block per text. The
// rare values of other types (dates, decimals...) are kept aside as they are.
//
// A value reads back equal to the one stored, with its type; a null reads
// back as a null of its column's type.
class LignesCompactes
{
public:
    LignesCompactes() = default;
    explicit LignesCompactes(QSqlRecord colonnes);

    const QSqlRecord& colonnes() const { return m_colonnes; }
    int nombre() const { return static_cast<int>(m_debuts.size()); }

    // One value for each column, in their order.
    void ajouter(std::span<const QVariant> valeurs);

    // `ligne` and `colonne` must be in range.
    QVariant valeur(int ligne, int colonne) const;
    // The row `ligne`, read by name through positions shared by all the rows.
    Ligne ligne(int ligne) const;

private:
    class Lecteur;

    void ecrireEntier(quint64 entier);

    QSqlRecord m_colonnes;
    std::shared_ptr<const PositionsColonnes> m_positions;
    QList<QVariant> m_nuls; // a null of each column's type
    std::vector<char> m_octets;
    std::vector<std::size_t> m_debuts; // where each row starts in m_octets
    std::vector<QVariant> m_autres;
};

} // namespace calendrino
