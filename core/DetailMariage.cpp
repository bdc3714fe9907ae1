#include "core/DetailMariage.h"

#include "core/AjouterSiPresent.h"

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

// The anniversary is named only for a marriage still running: at most this
// many years, and neither spouse recorded as deceased.
constexpr qint32 noceLaPlusAncienne = 85;

const QString retrait = u"        "_s;

struct Conjoint
{
    QString libelle;
    QString nom;
    QString naissance;
    QString deces;
    QString decede;
    QString motDecede;
};

// The spouse's line, then the indented birth and death lines when known.
void ajouterConjoint(QString& corps, const Ligne& mariage, const Conjoint& conjoint)
{
    corps += u"\r\r"_s + conjoint.libelle + mariage.texte(conjoint.nom);
    if (!mariage.estNul(conjoint.naissance))
        corps += u'\r' + retrait + u"naissance: "_s + mariage.texte(conjoint.naissance) + u"  "_s;
    if (!mariage.estNul(conjoint.deces))
        corps += u'\r' + retrait + u"décès: "_s + mariage.texte(conjoint.deces);
    else if (mariage.entier(conjoint.decede) == 1)
        corps += u'\r' + retrait + conjoint.motDecede;
}

void ajouterEnfants(QString& corps, const QList<Ligne>& enfants)
{
    if (enfants.isEmpty())
        return;
    corps += u"\r\rEnfants:"_s;
    for (const Ligne& enfant : enfants) {
        corps += u'\r' + retrait + enfant.texte(u"NOM"_s);
        corps += u' ' + enfant.texte(u"NAISSANCE"_s);
    }
}

} // namespace

DetailMariage composerMariage(const Ligne& mariage, const EnfantsDuCouple& enfants)
{
    DetailMariage detail;
    detail.ans = mariage.entier(u"NOCE"_s);

    QString& corps = detail.corps;
    corps = u"Mariage: "_s + mariage.texte(u"EV_DATE"_s);
    ajouterSiPresent(corps, mariage, u"EV_VILLE"_s, u" à "_s);
    ajouterSiPresent(corps, mariage, u"EV_CP"_s, u" "_s);
    ajouterSiPresent(corps, mariage, u"EV_DESCRIPTION"_s, u"\r"_s);

    ajouterConjoint(corps, mariage,
                    {u"Mari: "_s, u"MARI"_s, u"naissance_mari"_s, u"DECES_MARI"_s, u"MARI_DECEDE"_s,
                     u"décédé"_s});
    ajouterConjoint(corps, mariage,
                    {u"Femme: "_s, u"FEMME"_s, u"naissance_femme"_s, u"DECES_FEMME"_s,
                     u"FEMME_DECEDEE"_s, u"décédée"_s});

    const qint32 cleMari = mariage.entier(u"UNION_MARI"_s);
    const qint32 cleFemme = mariage.entier(u"UNION_FEMME"_s);
    ajouterEnfants(corps, enfants(cleMari, cleFemme));

    // Beyond the oldest named anniversary the flags are not needed, so not read.
    const bool enCours = detail.ans <= noceLaPlusAncienne &&
                         mariage.entier(u"MARI_DECEDE"_s) != 1 &&
                         mariage.entier(u"FEMME_DECEDEE"_s) != 1;
    detail.avecNoces = enCours ? 1 : 0;
    return detail;
}

} // namespace calendrino
