#include "settings/VerrouFichier.h"

#include "settings/ErreurSysteme.h"
#include "settings/Guillemets.h"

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

// Opens the lock file, never through a symbolic link: a link at its name,
// dangling or not, could make the program create or lock a file elsewhere.
Descripteur ouvrirVerrou(const std::filesystem::path& fichierVerrou, int mode)
{
    Descripteur descripteur(::open(fichierVerrou.c_str(), mode | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (descripteur.valide() || errno != ELOOP)
        return descripteur;
    struct stat etat
    {
    };
    if (::lstat(fichierVerrou.c_str(), &etat) == 0 && S_ISLNK(etat.st_mode))
        throw ErreurSysteme("ouverture du fichier de verrou " +
                                entreGuillemets(fichierVerrou.string()),
                            "c'est un lien symbolique, qu'un verrou ne suit jamais");
    errno = ELOOP;
    return descripteur;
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
    Descripteur descripteur = ouvrirVerrou(fichierVerrou, O_RDWR | O_CREAT);
    if (!descripteur.valide())
        echecSysteme("création du fichier de verrou", fichierVerrou);
    verrouiller(descripteur, fichierVerrou);
    return VerrouFichier(std::move(descripteur));
}

VerrouFichier VerrouFichier::pourLecture(const std::filesystem::path& fichierVerrou)
{
    // A read makes nothing: no lock file means no write has run yet.
    Descripteur descripteur = ouvrirVerrou(fichierVerrou, O_RDWR);
    if (!descripteur.valide())
        descripteur = ouvrirVerrou(fichierVerrou, O_RDONLY);
    while (descripteur.valide() && ::flock(descripteur.fd(), LOCK_EX) != 0) {
        if (errno != EINTR)
            descripteur = Descripteur();
    }
    return VerrouFichier(std::move(descripteur));
}

} // namespace calendrino
