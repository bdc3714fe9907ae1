/*
 * Turns month numbers into French names and back. Typed input is parsed either as a plain number
 * or by comparing its accentless, case-folded form with the same form of each of the twelve names.
 */
#include "core/NomsDesMois.h"

#include <QChar>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

// Lower case, accents taken off: "Août" and "AOUT" give "aout".
QString sansCasseNiAccent(const QString& texte)
{
    QString simple;
    // NFD splits an accented letter into its base letter plus a combining mark. Dropping the
    // non-spacing marks then leaves the bare letter: "û" becomes "u".
    for (const QChar lettre : texte.normalized(QString::NormalizationForm_D)) {
        if (lettre.category() != QChar::Mark_NonSpacing)
            simple.append(lettre);
    }
    return simple.toCaseFolded();
}

} // namespace

QString nomDuMois(int mois)
{
    // Built once on first call and shared by every later call.
    static const std::array<QString, 12> noms{
        u"Janvier"_s, u"Février"_s, u"Mars"_s,      u"Avril"_s,   u"Mai"_s,      u"Juin"_s,
        u"Juillet"_s, u"Août"_s,    u"Septembre"_s, u"Octobre"_s, u"Novembre"_s, u"Décembre"_s,
    };
    if (mois < 1 || mois > 12)
        return {};
    return noms[std::size_t(mois - 1)];
}

std::optional<int> moisDepuisTexte(const QString& texte)
{
    const QString saisi = sansCasseNiAccent(texte.trimmed());
    if (saisi.isEmpty())
        return std::nullopt;
    bool nombre = false;
    const int numero = saisi.toInt(&nombre);
    if (nombre) {
        // Digits only: toInt would take "+3" too.
        if (!saisi.front().isDigit() || numero < 1 || numero > 12)
            return std::nullopt;
        return numero;
    }
    // Each name goes through the same normalisation as the input, so "AOÛT", "Août" and "aout" all
    // reach 8.
    for (int mois = 1; mois <= 12; ++mois) {
        if (sansCasseNiAccent(nomDuMois(mois)) == saisi)
            return mois;
    }
    return std::nullopt;
}

} // namespace calendrino
