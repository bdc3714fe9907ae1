#pragma once

#include "settings/Registre.h"

#include <cstdint>
#include <string>

namespace calendrino {

// The program's six settings, as stored under "Software\Calendrino". Texts are UTF-8.
struct Parametres
{
    std::string NomBase;
    std::string NumDossier;
    std::string NomDossier;
    std::int32_t NaissanceTous = 0;
    std::int32_t MariagesTous = 0;
    std::int32_t DecesDepuis = 0;

    bool operator==(const Parametres&) const = default;
};

// What the host genealogy program recorded: its database path and the key of
// its last dossier.
struct RepliHote
{
    std::string chemin;
    std::string cleDossier;
    // False when a value was of another type than a string: the texts are
    // then the defaults, the empty path and the dossier "1".
    bool lisible = true;

    bool operator==(const RepliHote&) const = default;
};

// The settings store: the program's settings as string values of the current
// user's key "Software\Calendrino", and the host program's own keys, read
// only. It keeps nothing between calls: each opens the key it needs and
// closes it before returning, also when it fails. Each operation that writes
// writes its values as one (Registre::ecrireTextes): two saves at once leave
// one set or the other, never a mix. Failures are ErreurRegistre exceptions
// naming the value.
class ParametresRegistre
{
public:
    explicit ParametresRegistre(Registre& registre) : m_registre(registre) {}

    // Reads the six values, creating the key when absent. When one of the
    // three numbers is absent, no integer, outside -1..1 for the two
    // selections, or not a string, all three load as 0 and are stored as "0".
    // Throws ErreurTypeRegistre when one of the three texts is not a string.
    Parametres ChargerParametres() const;
    // The same values, read without creating the key and without storing
    // anything: the three numbers' repair gives its zeros to the caller only.
    Parametres LireParametres() const;
    // Writes the six values in their declaration order, as one write.
    void EnregistrerParametres(const Parametres& parametres) const;
    // Writes "0" to NaissanceTous, MariagesTous and DecesDepuis, in that
    // order, as one write.
    void EcrireFiltresParDefaut() const;
    // The host program's path and last dossier key; an absent key or value
    // gives the empty text. When one of them is not a string: the empty path
    // and the dossier "1".
    RepliHote LireRepliHote() const;
    // Stores the path as NomBase and the key as NumDossier, then the three
    // zeros of EcrireFiltresParDefaut, all as one write. An empty path or key
    // is not stored: the program's own value stays, and when both are empty
    // nothing at all is written. NomDossier is left as it is.
    void EcrireRepliHote(const std::string& chemin, const std::string& cleDossier) const;
    // The same with what LireRepliHote gave; nothing when the host's keys
    // could not be read, whose defaults would replace the user's values.
    void EcrireRepliHote(const RepliHote& repli) const;

private:
    Registre& m_registre;
};

} // namespace calendrino
