#pragma once

#include "cli/Anniversaire.h"

#include <QByteArray>

namespace calendrino {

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
QByteArray enJson(const Releve& releve);

} // namespace calendrino
