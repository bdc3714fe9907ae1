/*
 * Formats the dossier selector's items and reads them back. entreeDossier pads the key to two
 * characters before the ", " separator. lireEntreeDossier tries the long-key form first and falls
 * back to fixed positions.
 */
#include "ui/EntreeDossier.h"

#include <algorithm>

namespace calendrino {

namespace {

const QString separateur = QStringLiteral(", ");
constexpr int largeurCle = 2;
constexpr int longueurNomMax = 30;

bool estBlancOuControle(QChar c)
{
    // Every code unit up to the space counts, so tabs, line breaks and NUL are trimmed like
    // blanks.
    return c.unicode() <= u' ';
}

QString sansBlancsAuxBouts(const QString& texte)
{
    qsizetype debut = 0;
    qsizetype fin = texte.size();
    while (debut < fin && estBlancOuControle(texte.at(debut)))
        ++debut;
    while (fin > debut && estBlancOuControle(texte.at(fin - 1)))
        --fin;
    return texte.mid(debut, fin - debut);
}

bool queDesChiffres(QStringView texte)
{
    return std::all_of(texte.begin(), texte.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QString entreeDossier(const QString& cle, const QString& nom)
{
    return cle.leftJustified(largeurCle, u' ') + separateur + nom;
}

DossierLu lireEntreeDossier(const QString& entree)
{
    // Only a key longer than its two characters is followed by the separator
    // this late; the entries of keys 1 to 99 are read by position.
    const qsizetype finCleLongue = entree.indexOf(separateur, largeurCle + 1);
    // A prefix that is not all digits falls back to positions. For "123, Dupont" the separator is
    // found at 3, so the key is "123" and the name "Dupont".
    if (finCleLongue >= 0 && queDesChiffres(QStringView(entree).left(finCleLongue)))
        return {entree.left(finCleLongue),
                entree.mid(finCleLongue + separateur.size(), longueurNomMax)};

    // For "7 , Martin" the search from 3 finds nothing, so the key is "7" after trimming, and the
    // name starts at 4: "Martin".
    const qsizetype debutNom = largeurCle + separateur.size();
    return {sansBlancsAuxBouts(entree.left(largeurCle)),
            entree.size() > debutNom ? entree.mid(debutNom, longueurNomMax) : QString()};
}

} // namespace calendrino
