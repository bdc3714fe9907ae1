#pragma once

#include <string>
#include <string_view>

namespace calendrino {

// A name as error messages quote it: « name ».
inline std::string entreGuillemets(std::string_view texte)
{
    return "« " + std::string(texte) + " »";
}

} // namespace calendrino
