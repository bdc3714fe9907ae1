#include "cli/FormatCsv.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

QString champ(const QString& texte)
{
    static const QString aProteger = u",;\"\r\n"_s;
    if (std::none_of(texte.cbegin(), texte.cend(), [](QChar c) { return aProteger.contains(c); }))
        return texte;
    return u'"' + QString(texte).replace(u'"', u"\"\""_s) + u'"';
}

QString champ(const std::optional<QString>& texte)
{
    return texte ? champ(*texte) : QString();
}

QString champ(const std::optional<qint32>& entier)
{
    return entier ? QString::number(*entier) : QString();
}

QString enregistrement(const QStringList& champs)
{
    return champs.join(u',') + u"\r\n"_s;
}

QString ligne(const Anniversaire& anniversaire, bool avecDate)
{
    QStringList champs{nomDeListe(anniversaire.genre)};
    if (avecDate)
        champs << anniversaire.date.toString(Qt::ISODate);
    champs << QString::number(anniversaire.mois) << champ(anniversaire.jour)
           << champ(anniversaire.nom) << champ(anniversaire.prenom) << champ(anniversaire.mari)
           << champ(anniversaire.femme) << champ(anniversaire.annee) << champ(anniversaire.age)
           << champ(anniversaire.noce) << champ(anniversaire.titre) << champ(anniversaire.texte);
    return enregistrement(champs);
}

} // namespace

QByteArray enCsv(const Releve& releve)
{
    const bool prochains = releve.etendue == Releve::Etendue::Prochains;
    QStringList entete{u"liste"_s};
    if (prochains)
        entete << u"date"_s;
    entete << u"mois"_s << u"jour"_s << u"nom"_s << u"prenom"_s << u"mari"_s << u"femme"_s
           << u"annee"_s << u"age"_s << u"noce"_s << u"titre"_s << u"texte"_s;

    QString texte = enregistrement(entete);
    if (prochains) {
        for (const Anniversaire& anniversaire : releve.prochains)
            texte += ligne(anniversaire, true);
    }
    for (const AnniversairesDuMois& mois : releve.mois) {
        for (const QList<Anniversaire>* liste : {&mois.naissances, &mois.mariages, &mois.deces}) {
            for (const Anniversaire& anniversaire : *liste)
                texte += ligne(anniversaire, false);
        }
    }
    return texte.toUtf8();
}

} // namespace calendrino
