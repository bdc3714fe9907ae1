/*
 * Supplies the current user's registry as the file at its default path.
 */
#include "settings/RegistreFichier.h"

namespace calendrino {

std::unique_ptr<Registre> registreUtilisateur()
{
    return std::make_unique<RegistreFichier>(cheminRegistreParDefaut());
}

} // namespace calendrino
