/*
 * Writes the export as CSV through Sortie, one record per call. ExportCsv decides once, from the
 * Releve's extent, whether a date column is present, so the header and every row have the same
 * columns. champTexteCsv and champNombreCsv encode each field.
 */
#include "cli/FormatCsv.h"

#include "cli/Sortie.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

QString enregistrement(const QStringList& champs)
{
    // Every record, the header included, ends with CR LF.
    return champs.join(u',') + u"\r\n"_s;
}

} // namespace

QString champTexteCsv(const std::optional<QString>& texte)
{
    if (!texte)
        return {};
    static const QString debutsDeFormule = u"=+-@\t\r"_s;
    static const QString aProteger = u",;\"\r\n"_s;
    // Only the first character decides whether a text looks like a formula.
    const bool formule = !texte->isEmpty() && debutsDeFormule.contains(texte->front());
    if (!formule &&
        std::none_of(texte->cbegin(), texte->cend(), [](QChar c) { return aProteger.contains(c); }))
        return *texte;
    // Examples: -5 gives "'-5" in quotes; a"b gives "a""b" in quotes; a plain text is returned
    // unchanged.
    return u'"' + (formule ? u"'"_s : QString()) + QString(*texte).replace(u'"', u"\"\""_s) + u'"';
}

QString champNombreCsv(const std::optional<qint32>& nombre)
{
    return nombre ? QString::number(*nombre) : QString();
}

// The date column depends only on the extent, fixed for the whole export.
ExportCsv::ExportCsv(const Releve& releve, Sortie& sortie)
    : m_avecDate(releve.etendue == Releve::Etendue::Prochains), m_sortie(sortie)
{}

void ExportCsv::commencer()
{
    QStringList entete{u"liste"_s};
    if (m_avecDate)
        entete << u"date"_s;
    entete << u"mois"_s << u"jour"_s << u"nom"_s << u"prenom"_s << u"mari"_s << u"femme"_s
           << u"annee"_s << u"age"_s << u"noce"_s << u"titre"_s << u"texte"_s;
    m_sortie.ecrire(enregistrement(entete));
}

void ExportCsv::entree(const Anniversaire& anniversaire)
{
    QStringList champs{champTexteCsv(nomDeListe(anniversaire.genre))};
    if (m_avecDate)
        champs << champTexteCsv(anniversaire.date.toString(Qt::ISODate));
    champs << champNombreCsv(anniversaire.mois) << champNombreCsv(anniversaire.jour)
           << champTexteCsv(anniversaire.nom) << champTexteCsv(anniversaire.prenom)
           << champTexteCsv(anniversaire.mari) << champTexteCsv(anniversaire.femme)
           << champNombreCsv(anniversaire.annee) << champNombreCsv(anniversaire.age)
           << champNombreCsv(anniversaire.noce) << champTexteCsv(anniversaire.titre)
           << champTexteCsv(anniversaire.texte);
    m_sortie.ecrire(enregistrement(champs));
}

} // namespace calendrino
