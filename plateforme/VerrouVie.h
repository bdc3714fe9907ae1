#pragma once

#include <QString>

#include <optional>
#include <variant>

namespace calendrino {

// An exclusive lock on a file, held by one process for as long as it lives
// and released by the system however it ends (a kill included): what tells
// the others that this process is there. They can tell whether it is held
// without taking it. Never through a symbolic link.
class VerrouVie
{
public:
    // The lock, or nullopt when another process holds it; the reason when
    // the file cannot be opened or created.
    static std::variant<std::optional<VerrouVie>, QString> prendre(const QString& chemin);
    // Whether a live process holds the lock on `chemin`.
    static bool tenu(const QString& chemin);

    VerrouVie(VerrouVie&& autre) noexcept;
    VerrouVie& operator=(VerrouVie&& autre) noexcept;
    VerrouVie(const VerrouVie&) = delete;
    VerrouVie& operator=(const VerrouVie&) = delete;
    ~VerrouVie();

private:
    explicit VerrouVie(int descripteur) : m_descripteur(descripteur) {}

    int m_descripteur = -1;
};

} // namespace calendrino
