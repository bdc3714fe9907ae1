#pragma once

#include <cstdint>

namespace calendrino {

// A small deterministic random generator (splitmix64): the same seed gives
// the same family tree on every machine and with every standard library.
class Hasard
{
public:
    explicit Hasard(std::uint64_t graine) : m_etat(graine) {}

    std::uint64_t suivant()
    {
        std::uint64_t z = (m_etat += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A whole number from min to max, both included.
    int entre(int min, int max)
    {
        return min + static_cast<int>(suivant() % static_cast<std::uint64_t>(max - min + 1));
    }

    // True with the given chance, in percent.
    bool chance(double pourcent)
    {
        return static_cast<double>(suivant() % 100000) < pourcent * 1000.0;
    }

    template <typename Tableau> const auto& parmi(const Tableau& tableau)
    {
        return tableau[suivant() % std::size(tableau)];
    }

private:
    std::uint64_t m_etat;
};

} // namespace calendrino
