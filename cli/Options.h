#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace calendrino {

enum class Format { Texte, Csv, Json, Ics, Pdf };

// The command line of calendrino-cli, checked. What is absent comes from the
// settings (base, dossier, selections, deaths limit) or from today (month).
struct Options
{
    qint32 attendre = 0;
    std::optional<QString> base;
    std::optional<qint32> dossier;
    std::optional<int> mois;
    bool tousLesMois = false;
    std::optional<int> prochains;
    std::optional<int> naissances; // item index of the selection: 0 the living, 1 everybody
    std::optional<int> mariages;
    std::optional<qint32> decesDepuis;
    Format format = Format::Texte;
    std::optional<int> rappel;
    std::optional<QString> sortie;
    bool notifier = false; // today's anniversaries as a desktop notification
    // pdf: the year the calendar is for, and US Letter instead of A4.
    std::optional<int> annee;
    bool papierLettre = false;
    // Only the anniversaries of the person with this record key and of those
    // within `degres` steps of them.
    std::optional<qint32> famille;
    int degres = 0;
    // Publication to the CalDAV calendar at that URL, as the account named.
    std::optional<QString> publier;
    std::optional<QString> utilisateur;
    std::optional<QString> ca; // one more certificate to trust (a home server's)
    bool enregistrerMotDePasse = false;
};

// What the command line asks for: a run, the help or the version, or an
// error whose message names the option or value at fault.
struct LectureOptions
{
    enum class Demande { Executer, Aide, Version, Isql, Erreur };

    Demande demande = Demande::Executer;
    Options options;
    QString texte; // the help, the version or the error message
    // With Isql: the database, then isql-fb's own options.
    QStringList isql;
};

// `arguments` begins with the program's name.
LectureOptions lireOptions(const QStringList& arguments);

} // namespace calendrino
