#include "settings/FichierAtomique.h"

#include "settings/Descripteur.h"
#include "settings/ErreurSysteme.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace calendrino {

namespace {

// Removes the temporary file unless the rename has taken it.
class TemporaireAEffacer
{
public:
    explicit TemporaireAEffacer(const std::filesystem::path& chemin) : m_chemin(chemin) {}
    TemporaireAEffacer(const TemporaireAEffacer&) = delete;
    TemporaireAEffacer& operator=(const TemporaireAEffacer&) = delete;
    ~TemporaireAEffacer()
    {
        if (!m_renomme)
            ::unlink(m_chemin.c_str());
    }
    void renomme() { m_renomme = true; }

private:
    const std::filesystem::path& m_chemin;
    bool m_renomme = false;
};

void ecrireTout(const Descripteur& descripteur, std::string_view contenu,
                const std::filesystem::path& chemin)
{
    while (!contenu.empty()) {
        const ssize_t ecrits = ::write(descripteur.fd(), contenu.data(), contenu.size());
        if (ecrits < 0) {
            if (errno == EINTR)
                continue;
            echecSysteme("écriture de", chemin);
        }
        contenu.remove_prefix(static_cast<std::size_t>(ecrits));
    }
}

void viderDossierSurDisque(const std::filesystem::path& dossier)
{
    const Descripteur descripteur(
        ::open(dossier.empty() ? "." : dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems cannot flush a folder (EINVAL): the rename is then as
    // durable as they make it.
    if (!descripteur.valide() || (::fsync(descripteur.fd()) != 0 && errno != EINVAL))
        echecSysteme("enregistrement sur disque du dossier", dossier);
}

} // namespace

std::filesystem::path suivreLiens(const std::filesystem::path& fichier)
{
    std::filesystem::path chemin = fichier;
    // The system's own limit on the links of one path.
    for (int liens = 0; liens < 40; ++liens) {
        std::error_code erreur;
        const std::filesystem::path cible = std::filesystem::read_symlink(chemin, erreur);
        // Not a link, or nothing there: what is found is used as it is, and a
        // failure to reach it is reported by the operation on it.
        if (erreur)
            return chemin;
        chemin = cible.is_absolute() ? cible : chemin.parent_path() / cible;
    }
    echecSysteme("résolution du lien symbolique", fichier, ELOOP);
}

std::optional<std::string> lireFichier(const std::filesystem::path& fichier)
{
    const Descripteur descripteur(::open(fichier.c_str(), O_RDONLY | O_CLOEXEC));
    if (!descripteur.valide()) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        echecSysteme("lecture de", fichier);
    }
    std::string contenu;
    char tampon[65536];
    for (;;) {
        const ssize_t lus = ::read(descripteur.fd(), tampon, sizeof tampon);
        if (lus == 0)
            return contenu;
        if (lus < 0) {
            if (errno == EINTR)
                continue;
            echecSysteme("lecture de", fichier);
        }
        contenu.append(tampon, static_cast<std::size_t>(lus));
    }
}

void exigerModifiable(const std::filesystem::path& fichier)
{
    struct stat etat
    {
    };
    if (::stat(fichier.c_str(), &etat) != 0)
        return;
    if ((etat.st_mode & 0222) == 0)
        echecSysteme("modification de", fichier, EACCES);
    if (::access(fichier.c_str(), W_OK) != 0)
        echecSysteme("modification de", fichier);
}

void remplacerFichier(const std::filesystem::path& fichier, const std::filesystem::path& temporaire,
                      std::string_view contenu)
{
    if (::unlink(temporaire.c_str()) != 0 && errno != ENOENT)
        echecSysteme("suppression de", temporaire);
    Descripteur descripteur(
        ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!descripteur.valide())
        echecSysteme("création de", temporaire);
    TemporaireAEffacer aEffacer(temporaire);
    // open() applies the umask; the registry is its owner's alone, readable and writable.
    if (::fchmod(descripteur.fd(), 0600) != 0)
        echecSysteme("réglage des permissions de", temporaire);
    ecrireTout(descripteur, contenu, temporaire);
    if (::fsync(descripteur.fd()) != 0 || !descripteur.fermer())
        echecSysteme("écriture de", temporaire);
    if (::rename(temporaire.c_str(), fichier.c_str()) != 0)
        echecSysteme("remplacement de", fichier);
    aEffacer.renomme();
    viderDossierSurDisque(fichier.parent_path());
}

} // namespace calendrino
