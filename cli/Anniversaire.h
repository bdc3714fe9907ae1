#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace calendrino {

// In the order the window shows the lists, top to bottom.
enum class Genre { Naissance, Mariage, Deces };

// The name of a list in the exports: "naissances", "mariages" or "deces".
QString nomDeListe(Genre genre);

// One entry of an anniversary list, with what the exports show of it: the
// grid's columns (null where the database has no value) and the detail
// window's title and body.
struct Anniversaire
{
    Genre genre = Genre::Naissance;
    int mois = 0; // the month of the list it comes from
    int rang = 0; // its place in that list, from 0
    std::optional<qint32> jour;
    std::optional<qint32> annee;
    std::optional<QString> nom; // births and deaths
    std::optional<QString> prenom;
    std::optional<QString> mari; // marriages
    std::optional<QString> femme;
    std::optional<qint32> age;  // births: age reached; deaths: age at death
    std::optional<qint32> noce; // marriages: years of marriage reached
    std::optional<qint32> cleMari;
    std::optional<qint32> cleFemme;
    QString titre;
    QString texte;
    // With --prochains only: the day the anniversary falls on.
    QDate date;
};

// The three lists of one month, each in its list order.
struct AnniversairesDuMois
{
    int mois = 0;
    QList<Anniversaire> naissances;
    QList<Anniversaire> mariages;
    QList<Anniversaire> deces;
};

// What one run exports: one month or the twelve, or the anniversaries of the
// next days merged by date.
struct Releve
{
    enum class Etendue { UnMois, TousLesMois, Prochains };

    Etendue etendue = Etendue::UnMois;
    QDate aujourdhui;
    qint32 dossier = 0;
    QList<AnniversairesDuMois> mois;
    int jours = 0;
    QList<Anniversaire> prochains;
};

} // namespace calendrino
