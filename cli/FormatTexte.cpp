#include "cli/FormatTexte.h"

#include "cli/NomAffiche.h"
#include "core/Aujourdhui.h"
#include "core/NomsDesMois.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

struct Colonne
{
    QString titre;
    bool nombre;
};

QString cellule(const std::optional<QString>& texte)
{
    return texte.value_or(QString());
}

QString cellule(const std::optional<qint32>& entier)
{
    return entier ? QString::number(*entier) : QString();
}

// A cell on one line: control characters (line breaks, escapes that would
// drive the terminal) become blanks.
QString surUneLigne(QString texte)
{
    for (QChar& c : texte) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return texte;
}

// The rows under their column titles, each column as wide as its widest
// cell, two blanks between columns, no blank at the end of a line.
QString tableau(const QList<Colonne>& colonnes, const QList<QStringList>& lignes)
{
    QList<QStringList> propres;
    for (const QStringList& ligne : lignes) {
        QStringList cellules;
        for (const QString& texte : ligne)
            cellules << surUneLigne(texte);
        propres << cellules;
    }
    QList<qsizetype> largeurs;
    for (const Colonne& colonne : colonnes)
        largeurs << colonne.titre.size();
    for (const QStringList& ligne : propres) {
        for (qsizetype i = 0; i < ligne.size(); ++i)
            largeurs[i] = std::max(largeurs[i], ligne[i].size());
    }
    const auto ecrire = [&](const QStringList& cellules) {
        QStringList alignees;
        for (qsizetype i = 0; i < cellules.size(); ++i) {
            alignees << (colonnes[i].nombre ? cellules[i].rightJustified(largeurs[i])
                                            : cellules[i].leftJustified(largeurs[i]));
        }
        QString ligne = alignees.join(u"  "_s);
        while (ligne.endsWith(u' '))
            ligne.chop(1);
        return ligne + u'\n';
    };
    QStringList titres;
    for (const Colonne& colonne : colonnes)
        titres << colonne.titre;
    QString texte = ecrire(titres);
    for (const QStringList& ligne : propres)
        texte += ecrire(ligne);
    return texte;
}

QString section(const QString& titre, const QList<Colonne>& colonnes,
                const QList<QStringList>& lignes)
{
    QString texte = u"\n"_s + titre + u'\n';
    if (lignes.isEmpty())
        return texte + u"(aucun)\n"_s;
    return texte + tableau(colonnes, lignes);
}

QList<QStringList> personnes(const QList<Anniversaire>& anniversaires)
{
    QList<QStringList> lignes;
    for (const Anniversaire& a : anniversaires)
        lignes << QStringList{cellule(a.jour), cellule(a.nom), cellule(a.prenom), cellule(a.annee),
                              cellule(a.age)};
    return lignes;
}

QList<QStringList> couples(const QList<Anniversaire>& anniversaires)
{
    QList<QStringList> lignes;
    for (const Anniversaire& a : anniversaires)
        lignes << QStringList{cellule(a.jour), cellule(a.mari), cellule(a.femme), cellule(a.annee)};
    return lignes;
}

QString unMois(const AnniversairesDuMois& mois)
{
    const QString enMois = u" en "_s + nomDuMois(mois.mois).toLower();
    return section(u"Naissances"_s + enMois,
                   {{u"J"_s, true},
                    {u"Nom"_s, false},
                    {u"Prénom"_s, false},
                    {u"Naissance"_s, true},
                    {u"Age"_s, true}},
                   personnes(mois.naissances)) +
           section(u"Mariages"_s + enMois,
                   {{u"J"_s, true}, {u"Mari"_s, false}, {u"Femme"_s, false}, {u"Mariage"_s, true}},
                   couples(mois.mariages)) +
           section(u"Décès"_s + enMois,
                   {{u"J"_s, true},
                    {u"Nom"_s, false},
                    {u"Prénom"_s, false},
                    {u"Décès"_s, true},
                    {u"Agé(e)"_s, true}},
                   personnes(mois.deces));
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

QString prochains(const Releve& releve)
{
    const QLocale locale;
    const QString format = u"d MMMM yyyy"_s;
    const QDate fin = releve.aujourdhui.addDays(releve.jours - 1);
    const QString titre = u"Anniversaires du %1 au %2"_s.arg(
        locale.toString(releve.aujourdhui, format), locale.toString(fin, format));
    QList<QStringList> lignes;
    for (const Anniversaire& a : releve.prochains) {
        const bool mariage = a.genre == Genre::Mariage;
        lignes << QStringList{a.date.toString(u"dd/MM/yyyy"_s), libelle(a.genre), nomAffiche(a),
                              cellule(a.annee), cellule(mariage ? a.noce : a.age)};
    }
    return section(titre,
                   {{u"Date"_s, false},
                    {u"Liste"_s, false},
                    {u"Nom"_s, false},
                    {u"Année"_s, true},
                    {u"Ans"_s, true}},
                   lignes);
}

} // namespace

QByteArray enTexte(const Releve& releve)
{
    QString texte = ligneAujourdhui(releve.aujourdhui) + u'\n';
    if (releve.etendue == Releve::Etendue::Prochains)
        texte += prochains(releve);
    for (const AnniversairesDuMois& mois : releve.mois)
        texte += unMois(mois);
    return texte.toUtf8();
}

} // namespace calendrino
