#pragma once

#include "settings/Descripteur.h"

#include <filesystem>

namespace calendrino {

// The exclusive lock of the registry file, held for one operation on a lock
// file beside it: the registry file itself cannot carry the lock, since each
// write replaces it with a new file. Released when it goes, and by the
// system if the process dies. The lock file is never opened or created
// through a symbolic link: one at its name is refused with an ErreurSysteme.
class VerrouFichier
{
public:
    // For a write: creates the folder (owner only) and the lock file when
    // missing. Throws ErreurSysteme.
    static VerrouFichier pourEcriture(const std::filesystem::path& fichierVerrou);
    // For a read, which only waits here for a write in progress: since every
    // write replaces the registry file whole by a rename, a read sees the old
    // file or the new one, never a mix. So when the lock cannot be had (no
    // write made it yet, or it cannot be opened), the read goes on without
    // it, and creates nothing; a symbolic link at the lock's name is refused
    // all the same.
    static VerrouFichier pourLecture(const std::filesystem::path& fichierVerrou);

private:
    explicit VerrouFichier(Descripteur descripteur) : m_descripteur(std::move(descripteur)) {}

    Descripteur m_descripteur;
};

// Creates the missing folders of `dossier`, owner only. Throws ErreurSysteme.
void creerDossiers(const std::filesystem::path& dossier);

} // namespace calendrino
