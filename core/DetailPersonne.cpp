#include "core/DetailPersonne.h"

#include "core/AjouterSiPresent.h"

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

// " date", " à ville" and " code" for those of the three that are known.
void ajouterDateEtLieu(QString& corps, const Ligne& ligne, const QString& date,
                       const QString& ville, const QString& cp)
{
    ajouterSiPresent(corps, ligne, date, u" "_s);
    ajouterSiPresent(corps, ligne, ville, u" à "_s);
    ajouterSiPresent(corps, ligne, cp, u" "_s);
}

// Father, mother and last spouse. A known first name without a surname
// joins the end of the line before.
void ajouterFamille(QString& corps, const Ligne& ligne)
{
    ajouterSiPresent(corps, ligne, u"nom_pere"_s, u"\r\rPère: "_s);
    ajouterSiPresent(corps, ligne, u"prenom_pere"_s, u" "_s);
    ajouterSiPresent(corps, ligne, u"nom_mere"_s, u"\r\rMère: "_s);
    ajouterSiPresent(corps, ligne, u"prenom_mere"_s, u" "_s);
    ajouterSiPresent(corps, ligne, u"nom_conjoint"_s, u"\r\rDernier conjoint: "_s);
    ajouterSiPresent(corps, ligne, u"prenom_conjoint"_s, u" "_s);
}

// Read one after the other: a missing column is reported in the order read.
QString titre(const Ligne& ligne)
{
    QString titre = ligne.texte(u"nom"_s);
    titre += u' ' + ligne.texte(u"prenom"_s);
    return titre;
}

} // namespace

DetailPersonne composerNaissance(const Ligne& naissance)
{
    DetailPersonne detail;
    detail.titre = titre(naissance);

    QString& corps = detail.corps;
    corps = u"Naissance: "_s + naissance.texte(u"date_naissance"_s);
    ajouterSiPresent(corps, naissance, u"ville_naissance"_s, u" à "_s);
    ajouterSiPresent(corps, naissance, u"cp_naissance"_s, u" "_s);

    if (!naissance.estNul(u"date_deces"_s) || !naissance.estNul(u"ville_deces"_s)) {
        corps += u"\r\rDécès:"_s;
        ajouterDateEtLieu(corps, naissance, u"date_deces"_s, u"ville_deces"_s, u"cp_deces"_s);
    } else if (naissance.entier(u"decede"_s) == 1) {
        corps += naissance.entier(u"sexe"_s) == 2 ? u"\r\rDécédée"_s : u"\r\rDécédé"_s;
    }

    ajouterFamille(corps, naissance);
    return detail;
}

DetailPersonne composerDeces(const Ligne& deces)
{
    DetailPersonne detail;
    detail.titre = titre(deces);

    QString& corps = detail.corps;
    if (!deces.estNul(u"date_naissance"_s) || !deces.estNul(u"ville_naissance"_s)) {
        corps += u"Naissance:"_s;
        ajouterDateEtLieu(corps, deces, u"date_naissance"_s, u"ville_naissance"_s,
                          u"cp_naissance"_s);
        corps += u"\r\r"_s;
    }
    corps += u"Décès:"_s;
    ajouterDateEtLieu(corps, deces, u"date_deces"_s, u"ville_deces"_s, u"cp_deces"_s);

    ajouterFamille(corps, deces);
    return detail;
}

} // namespace calendrino
