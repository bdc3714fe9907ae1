/*
 * Renders the export's callbacks as aligned plain-text tables written to a Sortie. commencer
 * writes today's line, debutMois and debutListe record the month and kind and empty the buffered
 * rows, entree turns each anniversary into a row of cells, and finListe writes that month's
 * section. With the Prochains extent, every row goes into one buffer that terminer writes as a
 * single dated table. A table is only written whole, because its column widths depend on every
 * row.
 */
#include "cli/FormatTexte.h"

#include "cli/NomAffiche.h"
#include "cli/Sortie.h"
#include "core/Aujourdhui.h"
#include "core/ColonnesAnniversaires.h"
#include "core/NomsDesMois.h"
#include "core/SautsDeLigne.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

QString cellule(const std::optional<QString>& texte)
{
    return texte.value_or(QString());
}

QString cellule(const std::optional<qint32>& entier)
{
    return entier ? QString::number(*entier) : QString();
}

// The rows under their column titles, each column as wide as its widest
// cell, two blanks between columns, no blank at the end of a line.
QString tableau(const QList<ColonneAnniversaire>& colonnes, const QList<QStringList>& lignes)
{
    // Control characters are removed first, so the widths are measured on what is actually
    // printed.
    QList<QStringList> propres;
    for (const QStringList& ligne : lignes) {
        QStringList cellules;
        for (const QString& texte : ligne)
            cellules << sansCaracteresDeControle(texte); // on one line, harmless to a terminal
        propres << cellules;
    }
    // Each width starts at the title's length and grows to the longest cell: title "Nom" with
    // cells "DUPONT" and "LI" gives 6. A row must have no more cells than there are columns, since
    // the widths are indexed by column.
    QList<qsizetype> largeurs;
    for (const ColonneAnniversaire& colonne : colonnes)
        largeurs << colonne.titre.size();
    for (const QStringList& ligne : propres) {
        for (qsizetype i = 0; i < ligne.size(); ++i)
            largeurs[i] = std::max(largeurs[i], ligne[i].size());
    }
    const auto ecrire = [&](const QStringList& cellules) {
        QStringList alignees;
        for (qsizetype i = 0; i < cellules.size(); ++i) {
            // A numeric column pads on the left, so "3" in a width of 4 becomes "   3". Every
            // other column pads on the right.
            alignees << (colonnes[i].nombre ? cellules[i].rightJustified(largeurs[i])
                                            : cellules[i].leftJustified(largeurs[i]));
        }
        QString ligne = alignees.join(u"  "_s);
        // Padding a left-aligned last column, or an empty last cell, would leave trailing blanks,
        // so they are cut here.
        while (ligne.endsWith(u' '))
            ligne.chop(1);
        return ligne + u'\n';
    };
    QStringList titres;
    for (const ColonneAnniversaire& colonne : colonnes)
        titres << colonne.titre;
    QString texte = ecrire(titres);
    for (const QStringList& ligne : propres)
        texte += ecrire(ligne);
    return texte;
}

QString section(const QString& titre, const QList<ColonneAnniversaire>& colonnes,
                const QList<QStringList>& lignes)
{
    // A blank line sets each section apart from what comes before it. An empty list still gets its
    // title, followed by "(aucun)".
    QString texte = u"\n"_s + titre + u'\n';
    if (lignes.isEmpty())
        return texte + u"(aucun)\n"_s;
    return texte + tableau(colonnes, lignes);
}

QStringList personne(const Anniversaire& a)
{
    return {cellule(a.jour), cellule(a.nom), cellule(a.prenom), cellule(a.annee), cellule(a.age)};
}

QStringList couple(const Anniversaire& a)
{
    return {cellule(a.jour), cellule(a.mari), cellule(a.femme), cellule(a.annee)};
}

QString sectionDuMois(Genre genre, int mois, const QList<QStringList>& lignes)
{
    // The section's title is the kind followed by " en " and the month's name in lower case.
    const QString enMois = u" en "_s + nomDuMois(mois).toLower();
    switch (genre) {
    case Genre::Naissance:
        return section(u"Naissances"_s + enMois, colonnesNaissances(), lignes);
    case Genre::Mariage:
        return section(u"Mariages"_s + enMois, colonnesMariages(), lignes);
    case Genre::Deces:
        return section(u"Décès"_s + enMois, colonnesDeces(), lignes);
    }
    return {};
}

QString libelle(Genre genre)
{
    switch (genre) {
    case Genre::Naissance:
        return u"Naissance"_s;
    case Genre::Mariage:
        return u"Mariage"_s;
    case Genre::Deces:
        return u"Décès"_s;
    }
    return {};
}

QStringList prochain(const Anniversaire& a)
{
    // The last column holds the years of marriage for a marriage and the age for the other kinds,
    // and stays empty when unknown.
    const bool mariage = a.genre == Genre::Mariage;
    return {a.date.toString(u"dd/MM/yyyy"_s), libelle(a.genre), nomAffiche(a), cellule(a.annee),
            cellule(mariage ? a.noce : a.age)};
}

QString prochains(const Releve& releve, const QList<QStringList>& lignes)
{
    // A default QLocale follows the system's locale, so the month names in this title depend on
    // the user's settings.
    const QLocale locale;
    const QString format = u"d MMMM yyyy"_s;
    const QDate debut = releve.premierJour;
    // The span includes premierJour itself: starting on 1 March over 7 days, it ends on 7 March.
    const QDate fin = debut.addDays(releve.jours - 1);
    const QString titre = u"Anniversaires du %1 au %2"_s.arg(locale.toString(debut, format),
                                                             locale.toString(fin, format));
    // A table of its own, of no list's columns.
    return section(titre,
                   {{u"Date"_s, {}, false},
                    {u"Liste"_s, {}, false},
                    {u"Nom"_s, {}, false},
                    {u"Année"_s, {}, true},
                    {u"Ans"_s, {}, true}},
                   lignes);
}

} // namespace

// The Releve is stored by value, while the Sortie is only referenced and must outlive the export.
ExportTexte::ExportTexte(const Releve& releve, Sortie& sortie) : m_releve(releve), m_sortie(sortie)
{}

void ExportTexte::commencer()
{
    m_sortie.ecrire(ligneAujourdhui(m_releve.aujourdhui()) + u'\n');
}

void ExportTexte::debutMois(int mois)
{
    m_mois = mois;
}

void ExportTexte::debutListe(Genre genre)
{
    // Each list starts with no rows, so cells from the previous list cannot leak into this one.
    m_genre = genre;
    m_lignes.clear();
}

void ExportTexte::entree(const Anniversaire& anniversaire)
{
    // In Prochains mode, every anniversary goes into one shared table. Otherwise a marriage gets
    // the couple's columns and the other kinds get a person's columns.
    if (m_releve.etendue == Releve::Etendue::Prochains)
        m_lignes << prochain(anniversaire);
    else
        m_lignes << (anniversaire.genre == Genre::Mariage ? couple(anniversaire)
                                                          : personne(anniversaire));
}

void ExportTexte::finListe()
{
    m_sortie.ecrire(sectionDuMois(m_genre, m_mois, m_lignes));
    m_lignes.clear();
}

void ExportTexte::terminer()
{
    // Only the Prochains extent leaves rows for the end; the month tables have already been
    // written by finListe.
    if (m_releve.etendue == Releve::Etendue::Prochains)
        m_sortie.ecrire(prochains(m_releve, m_lignes));
}

} // namespace calendrino
