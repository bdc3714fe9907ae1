/*
 * Builds the French what() text of each registry error from a value name or a store file, with the
 * name quoted by entreGuillemets. A read or write failure reads "Impossible de lire/d'écrire la
 * valeur « … »" followed by the given reason. A store file gets one of two sentences: "illisible"
 * when it cannot be read, or "endommagé" with a line number when its content is wrong.
 */
#include "settings/ErreurRegistre.h"

#include "settings/Guillemets.h"

#include <string>

namespace calendrino {

ErreurLectureRegistre::ErreurLectureRegistre(std::string_view valeur, std::string_view raison)
    : ErreurRegistre("Impossible de lire la valeur " + entreGuillemets(valeur) +
                     " du registre : " + std::string(raison))
{}

// Passes its complete sentence through the protected constructor that takes a whole message. It
// can still be caught as ErreurLectureRegistre, yet its text does not start with "Impossible de
// lire".
ErreurTypeRegistre::ErreurTypeRegistre(std::string_view valeur, TypeValeur type)
    : ErreurLectureRegistre("La valeur " + entreGuillemets(valeur) + " du registre est de type " +
                            nomTypeValeur(type) + " au lieu d'une chaîne (REG_SZ)")
{}

ErreurEcritureRegistre::ErreurEcritureRegistre(std::string_view valeur, std::string_view raison)
    : ErreurRegistre("Impossible d'écrire la valeur " + entreGuillemets(valeur) +
                     " dans le registre : " + std::string(raison))
{}

ErreurFichierRegistre::ErreurFichierRegistre(const std::filesystem::path& fichier,
                                             std::string_view raison)
    : ErreurRegistre("Fichier de registre " + entreGuillemets(fichier.string()) +
                     " illisible : " + std::string(raison))
{}

ErreurFichierRegistre::ErreurFichierRegistre(const std::filesystem::path& fichier, int ligne,
                                             std::string_view raison)
    : ErreurRegistre("Fichier de registre " + entreGuillemets(fichier.string()) +
                     " endommagé, ligne " + std::to_string(ligne) + " : " + std::string(raison))
{}

} // namespace calendrino
