#pragma once

#include "core/Export.h"

#include <QString>

namespace calendrino {

class Sortie;

// The export in JSON (RFC 8259), UTF-8, keys in a fixed order, null where the
// database has no value, texts as the detail windows compose them (their
// lone carriage returns written \r). One month:
//   {"date": "YYYY-MM-DD" (today), "mois": M, "dossier": N,
//    "naissances": [{"jour", "nom", "prenom", "annee", "age", "titre", "texte"}...],
//    "mariages": [{"jour", "mari", "femme", "annee", "noce", "titre", "texte"}...],
//    "deces": [{"jour", "nom", "prenom", "annee", "age", "titre", "texte"}...]}
// The twelve months:
//   {"date", "dossier", "calendrier": [{"mois": 1, "naissances", "mariages", "deces"}...]}
// The next days:
//   {"date", "jours": J, "dossier",
//    "anniversaires": [{"date": "YYYY-MM-DD", "liste": "naissances", then the keys of
//                       that list's entries}...]}
// Written from its start to its end as the entries come.
class ExportJson : public Export
{
public:
    ExportJson(const Releve& releve, Sortie& sortie);

    void commencer() override;
    void debutMois(int mois) override;
    void debutListe(Genre genre) override;
    void entree(const Anniversaire& anniversaire) override;
    void finListe() override;
    void finMois() override;
    void terminer() override;

private:
    // An object written over several lines, its pairs indented by `retrait`
    // plus four blanks.
    struct Objet
    {
        QString retrait;
        int paires = 0;
    };

    void ouvrir(Objet& objet);
    void cle(Objet& objet, QStringView nom);
    void fermer(const Objet& objet);
    void fermerTableau();
    void champs(const Anniversaire& anniversaire);
    // Hands what is written so far to the output.
    void envoyer();

    // The text not yet handed to the output.
    QString m_texte;
    Releve m_releve;
    Sortie& m_sortie;
    Objet m_document;
    Objet m_mois;
    Objet* m_objetDesListes = &m_document; // the object whose keys are the lists
    QString m_retraitDuTableau;            // indentation of the array being written
    qsizetype m_elements = 0;              // entries written in that array
    int m_moisEcrits = 0;
};

} // namespace calendrino
