#pragma once

#include "settings/Registre.h"

#include "settings/Ruche.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>

namespace calendrino {

// The current user's registry kept in one file, in the text format of a
// Windows registry export (FormatReg.h), for systems without a registry.
// Each operation reads the file anew under an exclusive lock held on
// "<file>.verrou", so that two running copies never undo each other's
// writes; each write replaces the file whole (through "<file>.nouveau"), so
// that a crash never leaves half of it. The folder and the file are created
// at the first write, for their owner only. A file that cannot be read or
// parsed is an ErreurFichierRegistre and is never rewritten.
//
// A symbolic link at the file's path (as dotfile managers make) is followed
// at each operation: the lock, the new file and the replacement are those of
// its target, in the target's folder, and the link stays. The lock file
// itself is never opened through a link.
//
// An instance is used by one thread at a time.
class RegistreFichier : public Registre
{
public:
    // When the file is read: at each operation, or once for the instance's
    // whole life, for a program that only reads its settings (calendrino-cli):
    // whatever it asks, the file is then read once, and every write is
    // refused.
    enum class Lecture { AChaqueOperation, UneSeuleFois };

    explicit RegistreFichier(std::filesystem::path fichier,
                             Lecture lecture = Lecture::AChaqueOperation);

    Ouverture creerCle(std::string_view chemin) override;
    Ouverture ouvrirCle(std::string_view chemin) override;
    std::optional<ValeurLue> lireValeur(Poignee cle, std::string_view nom) override;
    // The values are written in one replacement of the file, under its lock.
    void ecrireTextes(Poignee cle, std::span<const TexteAEcrire> valeurs) override;
    void fermerCle(Poignee cle) noexcept override;

private:
    struct CleOuverteFichier
    {
        std::string chemin;
        bool ecriture;
    };

    // The files of one operation: the registry file once its links are
    // followed, its lock and its new version.
    struct Emplacement
    {
        std::filesystem::path fichier;
        std::filesystem::path verrou;
        std::filesystem::path nouveau;
    };

    Emplacement emplacement() const;
    Ruche lireRuche(const std::filesystem::path& fichier) const;
    // The file as read under its lock by this operation, or by the first
    // one when it is read once.
    const Ruche& lireSousVerrou() const;
    // Applies `changement` to the file under the lock and writes the result
    // when it differs. Throws ErreurSysteme when it cannot be written.
    void modifier(const std::function<void(Ruche&)>& changement) const;
    Poignee ouvrir(std::string_view chemin, bool ecriture);

    const std::filesystem::path m_fichier;
    const Lecture m_lecture;
    mutable std::optional<Ruche> m_lue;
    std::map<Poignee, CleOuverteFichier> m_cles;
    std::uintptr_t m_derniereCle = 0;
};

// The user's configuration folder: $XDG_CONFIG_HOME, else ~/.config. As the
// XDG rules say, an XDG_CONFIG_HOME that is empty or not an absolute path is
// ignored. Throws ErreurRegistre when there is no home folder to be found.
std::filesystem::path dossierConfigurationUtilisateur();

// Where the registry file is: $CALENDRINO_REGISTRE, else
// $XDG_CONFIG_HOME/calendrino/registre.reg, else
// ~/.config/calendrino/registre.reg. As the XDG rules say, an XDG_CONFIG_HOME
// that is empty or not an absolute path is ignored. Throws ErreurRegistre
// when there is no home folder to be found.
std::filesystem::path cheminRegistreParDefaut();

} // namespace calendrino
