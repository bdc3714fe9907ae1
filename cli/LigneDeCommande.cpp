/*
 * Converts the raw bytes of argv to QStrings and back without loss. depuisOctets walks the bytes:
 * each well-formed UTF-8 sequence, measured by longueurUtf8, is decoded, and every other byte
 * becomes kEchappement plus that byte. nomSysteme reverses this, so an argument naming a file in
 * another encoding reaches the system with its exact bytes.
 */
#include "cli/LigneDeCommande.h"

#include <QByteArrayView>

namespace calendrino {

namespace {

constexpr char16_t kEchappement = 0xDC00;

bool estSuite(unsigned char octet)
{
    return (octet & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at the start of `octets`
// (no overlong form, no surrogate, nothing above U+10FFFF); 0 when there is
// none.
qsizetype longueurUtf8(QByteArrayView octets)
{
    const auto octet = [&](qsizetype i) { return static_cast<unsigned char>(octets[i]); };
    const unsigned char premier = octet(0);
    if (premier < 0x80)
        return 1;
    qsizetype longueur = 0;
    unsigned char minimum = 0x80;
    unsigned char maximum = 0xBF;
    // The lead byte sets the length and the allowed range of the second byte. 0xE0 needs at least
    // 0xA0 and 0xF0 at least 0x90, which refuses overlong forms. 0xED allows at most 0x9F, which
    // refuses surrogates, and 0xF4 at most 0x8F, which stays within U+10FFFF. 0xC0, 0xC1 and
    // anything from 0xF5 up never start a sequence.
    if (premier >= 0xC2 && premier <= 0xDF) {
        longueur = 2;
    } else if (premier >= 0xE0 && premier <= 0xEF) {
        longueur = 3;
        minimum = premier == 0xE0 ? 0xA0 : 0x80;
        maximum = premier == 0xED ? 0x9F : 0xBF;
    } else if (premier >= 0xF0 && premier <= 0xF4) {
        longueur = 4;
        minimum = premier == 0xF0 ? 0x90 : 0x80;
        maximum = premier == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (octets.size() < longueur || octet(1) < minimum || octet(1) > maximum)
        return 0;
    for (qsizetype i = 2; i < longueur; ++i) {
        if (!estSuite(octet(i)))
            return 0;
    }
    return longueur;
}

QString depuisOctets(QByteArrayView octets)
{
    QString texte;
    while (!octets.isEmpty()) {
        const qsizetype longueur = longueurUtf8(octets);
        if (longueur == 0) {
            // Only bytes from 0x80 up reach this point, because any lower byte is a sequence of
            // length 1. For example, a lone 0xE9 becomes U+DCE9.
            texte += QChar(kEchappement + static_cast<unsigned char>(octets[0]));
            octets = octets.sliced(1);
            continue;
        }
        texte += QString::fromUtf8(octets.first(longueur));
        octets = octets.sliced(longueur);
    }
    return texte;
}

} // namespace

QStringList argumentsDeLaLigneDeCommande(int argc, const char* const* argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << depuisOctets(QByteArrayView(argv[i]));
    return arguments;
}

QByteArray nomSysteme(const QString& nom)
{
    QByteArray octets;
    for (qsizetype i = 0; i < nom.size(); ++i) {
        const QChar c = nom[i];
        if (c.isHighSurrogate() && i + 1 < nom.size() && nom[i + 1].isLowSurrogate()) {
            octets += nom.sliced(i, 2).toUtf8();
            ++i;
        } else if (c.unicode() >= kEchappement + 0x80 && c.unicode() <= kEchappement + 0xFF) {
            octets += char(c.unicode() - kEchappement);
        } else {
            octets += QString(c).toUtf8();
        }
    }
    return octets;
}

QString nomAffichable(const QString& nom)
{
    return QString::fromUtf8(nomSysteme(nom));
}

} // namespace calendrino
