/*
 * Turns a failed system call into an ErreurSysteme whose what() reads "<action> impossible :
 * <reason>". echecSysteme adds the quoted path to the action, and texteErreurSysteme turns an
 * errno value into the reason. The overload of echecSysteme without an errno argument reads errno
 * itself, so it has to run right after the failing call, before anything else can change errno.
 */
#include "settings/ErreurSysteme.h"

#include "settings/Guillemets.h"

#include <cerrno>
#include <cstring>

namespace calendrino {

ErreurSysteme::ErreurSysteme(std::string_view action, int numeroErreur)
    : std::runtime_error(std::string(action) + " impossible : " + texteErreurSysteme(numeroErreur))
{}

ErreurSysteme::ErreurSysteme(std::string_view action, std::string_view raison)
    : std::runtime_error(std::string(action) + " impossible : " + std::string(raison))
{}

void echecSysteme(std::string_view action, const std::filesystem::path& chemin)
{
    // errno is read here, at the throw site, so no call may come between the failed system call
    // and this one.
    echecSysteme(action, chemin, errno);
}

void echecSysteme(std::string_view action, const std::filesystem::path& chemin, int numeroErreur)
{
    throw ErreurSysteme(std::string(action) + " " + entreGuillemets(chemin.string()), numeroErreur);
}

std::string texteErreurSysteme(int numeroErreur)
{
    switch (numeroErreur) {
    // Codes that mean the same thing to the user share one text, so EACCES and EPERM both give
    // "permission refusée".
    case EACCES:
    case EPERM:
        return "permission refusée";
    case ENOENT:
        return "fichier ou dossier introuvable";
    case ENOTDIR:
        return "un élément du chemin n'est pas un dossier";
    case EISDIR:
        return "c'est un dossier";
    case EEXIST:
        return "le fichier existe déjà";
    case EROFS:
        return "système de fichiers en lecture seule";
    case ENOSPC:
        return "plus de place sur le disque";
    case EDQUOT:
        return "quota de disque dépassé";
    case EIO:
        return "erreur d'entrée-sortie";
    case ENAMETOOLONG:
        return "nom trop long";
    case ELOOP:
        return "trop de liens symboliques";
    case EMFILE:
    case ENFILE:
        return "trop de fichiers ouverts";
    // Any other code keeps its number next to the system's own text, so that errno 22 reads
    // "erreur système 22 (" followed by strerror's text and ")".
    default:
        return "erreur système " + std::to_string(numeroErreur) + " (" +
               std::strerror(numeroErreur) + ")";
    }
}

} // namespace calendrino
