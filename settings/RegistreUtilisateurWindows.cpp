/*
 * Supplies the current user's registry as the Windows registry itself.
 */
#include "settings/RegistreWindows.h"

namespace calendrino {

std::unique_ptr<Registre> registreUtilisateur()
{
    return std::make_unique<RegistreWindows>();
}

} // namespace calendrino
