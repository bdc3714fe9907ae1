/*
 * Stores result rows in one byte buffer: each value is a one-byte tag followed by a payload.
 * Integers are zigzag and varint coded, text is its UTF-8 byte length and bytes, and any other
 * type is an index into a side list. m_debuts records where each row starts. Lecteur walks a row
 * in column order, so reading column n decodes or skips the n before it. A null is a bare tag,
 * read back as a null of its column's type.
 */
#include "db/LignesCompactes.h"

#include <QSqlField>

namespace calendrino {

namespace {

// Written as one byte before each value; these enumerator values are what the buffer holds.
enum Etiquette : char { Nul, Entier32, Entier64, Texte, Autre };

// Small magnitudes, negative ones included, take few bytes.
quint64 zigzag(qint64 entier)
{
    // Moves the sign to the low bit, so 0, -1, 1, -2 become 0, 1, 2, 3 and the varint stays short;
    // e.g. -3 becomes 5.
    return (quint64(entier) << 1) ^ quint64(entier >> 63);
}

qint64 dezigzag(quint64 code)
{
    // The inverse, where odd codes are negatives; e.g. 5 gives 2 xor -1, which is -3.
    return qint64(code >> 1) ^ -qint64(code & 1);
}

} // namespace

// Walks the values of one row from its first.
class LignesCompactes::Lecteur
{
public:
    Lecteur(const LignesCompactes& lignes, int ligne)
        : m_lignes(lignes), m_position(lignes.m_debuts[std::size_t(ligne)])
    {}

    QVariant lire(int colonne)
    {
        const auto etiquette = Etiquette(m_lignes.m_octets[m_position++]);
        switch (etiquette) {
        case Entier32:
            return QVariant(qint32(dezigzag(entier())));
        case Entier64:
            return QVariant(qlonglong(dezigzag(entier())));
        case Texte: {
            const auto taille = std::size_t(entier());
            const char* debut = m_lignes.m_octets.data() + m_position;
            m_position += taille;
            return QVariant(QString::fromUtf8(debut, qsizetype(taille)));
        }
        case Autre:
            // The payload is the index into m_autres recorded when the value was added.
            return m_lignes.m_autres[std::size_t(entier())];
        case Nul:
            break;
        }
        // A Nul tag has no payload; the column's typed null built by the constructor is returned.
        return m_lignes.m_nuls.at(colonne);
    }

    void sauter()
    {
        const auto etiquette = Etiquette(m_lignes.m_octets[m_position++]);
        if (etiquette == Nul)
            return;
        // Integers and Autre indexes only need their varint read past; text also skips its bytes.
        const quint64 code = entier();
        if (etiquette == Texte)
            m_position += std::size_t(code);
    }

private:
    quint64 entier()
    {
        quint64 code = 0;
        for (int decalage = 0;; decalage += 7) {
            const auto octet = static_cast<unsigned char>(m_lignes.m_octets[m_position++]);
            // Seven bits per byte, least significant first; a clear high bit ends the number, e.g.
            // 0xAC 0x02 gives 44 + 2×128 = 300.
            code |= quint64(octet & 0x7f) << decalage;
            if (!(octet & 0x80))
                return code;
        }
    }

    const LignesCompactes& m_lignes;
    std::size_t m_position;
};

LignesCompactes::LignesCompactes(QSqlRecord colonnes)
    : m_colonnes(std::move(colonnes)),
      m_positions(std::make_shared<const PositionsColonnes>(m_colonnes))
{
    // One null of each column's type, returned when a Nul tag is read.
    for (int colonne = 0; colonne < m_colonnes.count(); ++colonne)
        m_nuls << QVariant(m_colonnes.field(colonne).metaType());
}

void LignesCompactes::ecrireEntier(quint64 entier)
{
    // E.g. 300 writes 0xAC then 0x02, the order entier reads back.
    while (entier >= 0x80) {
        m_octets.push_back(char((entier & 0x7f) | 0x80));
        entier >>= 7;
    }
    m_octets.push_back(char(entier));
}

void LignesCompactes::ajouter(std::span<const QVariant> valeurs)
{
    // One value per column, since readers walk a row by the column count.
    Q_ASSERT(qsizetype(valeurs.size()) == m_colonnes.count());
    // The row starts at the current end, before its first tag.
    m_debuts.push_back(m_octets.size());
    for (const QVariant& valeur : valeurs) {
        if (valeur.isNull()) {
            m_octets.push_back(Nul);
            continue;
        }
        switch (valeur.metaType().id()) {
        case QMetaType::Int:
            m_octets.push_back(Entier32);
            // Int and LongLong keep separate tags so that reading gives back the same type.
            ecrireEntier(zigzag(valeur.toInt()));
            break;
        case QMetaType::LongLong:
            m_octets.push_back(Entier64);
            ecrireEntier(zigzag(valeur.toLongLong()));
            break;
        case QMetaType::QString: {
            // The length is a UTF-8 byte count, because the reader skips and slices bytes.
            const QByteArray utf8 = valeur.toString().toUtf8();
            m_octets.push_back(Texte);
            ecrireEntier(quint64(utf8.size()));
            m_octets.insert(m_octets.end(), utf8.begin(), utf8.end());
            break;
        }
        default:
            // Any other type keeps the QVariant itself, and the payload is its index.
            m_octets.push_back(Autre);
            ecrireEntier(m_autres.size());
            m_autres.push_back(valeur);
        }
    }
}

QVariant LignesCompactes::valeur(int ligne, int colonne) const
{
    Lecteur lecteur(*this, ligne);
    // Reaching a column costs decoding every column before it.
    for (int passee = 0; passee < colonne; ++passee)
        lecteur.sauter();
    return lecteur.lire(colonne);
}

Ligne LignesCompactes::ligne(int ligne) const
{
    QList<QVariant> valeurs;
    valeurs.reserve(m_nuls.size());
    Lecteur lecteur(*this, ligne);
    for (int colonne = 0; colonne < m_nuls.size(); ++colonne)
        valeurs << lecteur.lire(colonne);
    // Every row made here shares the one positions map built by the constructor.
    return Ligne(m_positions, std::move(valeurs));
}

} // namespace calendrino
