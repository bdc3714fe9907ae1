#pragma once

#include <QDate>
#include <QDateTime>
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
    std::optional<qint32> jour;
    std::optional<qint32> annee;
    std::optional<QString> nom; // births and deaths
    std::optional<QString> prenom;
    std::optional<QString> mari; // marriages
    std::optional<QString> femme;
    std::optional<qint32> age;  // births: age reached; deaths: age at death
    std::optional<qint32> noce; // marriages: years of marriage reached
    // Read only when asked for: the record key of the person (births,
    // deaths) or of the union (marriages).
    std::optional<qint32> cle;
    QString titre;
    QString texte;
    // With --prochains only: the day the anniversary falls on.
    QDate date;
};

// What one run exports, known before its first entry: one month or the
// twelve, or the anniversaries of the next days merged by date.
struct Releve
{
    enum class Etendue { UnMois, TousLesMois, Prochains };

    Etendue etendue = Etendue::UnMois;
    QDateTime maintenant; // the start of the run, by its clock
    qint32 dossier = 0;
    int mois = 0;  // one month
    int jours = 0; // the next days, today included
    // The first of those days: the database server's today, the clock whose
    // year gives the lists' ages and years of marriage, so that the age
    // reached on a day is counted from the same clock.
    QDate premierJour;

    QDate aujourdhui() const { return maintenant.date(); }
};

} // namespace calendrino
