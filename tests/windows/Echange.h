#pragma once

#include "settings/ParametresRegistre.h"

#include <limits>

// What crosses between Windows and Linux in the exchange test: the settings
// and the host program's keys that the Windows side writes to its registry
// and exports with reg.exe, then the settings that the Linux side writes into
// that export before Windows imports it back.
namespace echange {

inline const calendrino::Parametres deWindows{
    "C:\\Généalogie\\« Dupré » \"copie\"\\Ωμέγα 日本 🌳.fdb",
    "7",
    "Famille Lefèvre-Garçon",
    -1,
    1,
    std::numeric_limits<std::int32_t>::min()};

inline const calendrino::RepliHote hoteDeWindows{"D:\\Données\\GENOVERA.FDB", "12"};

inline const calendrino::Parametres deLinux{
    "serveur/3051:/srv/firebird/Œuvre ß.fdb", "3", "Ÿ œ æ — Ħ", 0, -1, 110};

} // namespace echange
