#pragma once

#include <QString>

#include <cstring>

namespace calendrino {

// The system's reason for the error number `erreur`, in the user's language.
inline QString raisonSysteme(int erreur)
{
    return QString::fromLocal8Bit(std::strerror(erreur));
}

} // namespace calendrino
