#include "settings/VerrouFichier.h"

#include "settings/ErreurSysteme.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace calendrino {

namespace {

void verrouiller(const Descripteur& descripteur, const std::filesystem::path& fichierVerrou)
{
    while (::flock(descripteur.fd(), LOCK_EX) != 0) {
        if (errno != EINTR)
            echecSysteme("verrouillage de", fichierVerrou);
    }
}

} // namespace

void creerDossiers(const std::filesystem::path& dossier)
{
    if (dossier.empty())
        return;
    struct stat etat
    {
    };
    if (::stat(dossier.c_str(), &etat) == 0) {
        if (S_ISDIR(etat.st_mode))
            return;
        echecSysteme("création du dossier", dossier, ENOTDIR);
    }
    if (errno != ENOENT)
        echecSysteme("création du dossier", dossier);
    if (dossier.parent_path() != dossier)
        creerDossiers(dossier.parent_path());
    if (::mkdir(dossier.c_str(), 0700) == 0)
        ::chmod(dossier.c_str(),
                0700); // whatever the umask: the folder must stay usable by its owner
    else if (errno != EEXIST)
        echecSysteme("création du dossier", dossier);
}

VerrouFichier VerrouFichier::pourEcriture(const std::filesystem::path& fichierVerrou)
{
    creerDossiers(fichierVerrou.parent_path());
    Descripteur descripteur(::open(fichierVerrou.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!descripteur.valide())
        echecSysteme("création du fichier de verrou", fichierVerrou);
    verrouiller(descripteur, fichierVerrou);
    return VerrouFichier(std::move(descripteur));
}

VerrouFichier VerrouFichier::pourLecture(const std::filesystem::path& fichierVerrou)
{
    Descripteur descripteur(::open(fichierVerrou.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!descripteur.valide())
        descripteur = Descripteur(::open(fichierVerrou.c_str(), O_RDONLY | O_CLOEXEC));
    while (descripteur.valide() && ::flock(descripteur.fd(), LOCK_EX) != 0) {
        if (errno != EINTR)
            descripteur = Descripteur();
    }
    return VerrouFichier(std::move(descripteur));
}

} // namespace calendrino
