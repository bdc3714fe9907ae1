#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace calendrino {

// A system call of the registry file layer failed: what() says in French
// what was being done and why it failed ("création du dossier « … »
// impossible : permission refusée"). The registry turns it into the error
// of the operation that needed it.
class ErreurSysteme : public std::runtime_error
{
public:
    ErreurSysteme(std::string_view action, int numeroErreur);
    // For a refusal of the program's own rather than of the system.
    ErreurSysteme(std::string_view action, std::string_view raison);
};

// Throws ErreurSysteme for `action` on `chemin` ("lecture de", a file), with
// the errno of the call that has just failed, or the given one.
[[noreturn]] void echecSysteme(std::string_view action, const std::filesystem::path& chemin);
[[noreturn]] void echecSysteme(std::string_view action, const std::filesystem::path& chemin,
                               int numeroErreur);

// A French text for an errno value.
std::string texteErreurSysteme(int numeroErreur);

} // namespace calendrino
