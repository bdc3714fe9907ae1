/*
 * Holds a registry in memory as a list of key sections, each with its own list of values, searched
 * one by one with case-insensitive UTF-8 comparison. A key exists when a section has exactly its
 * path or lies below it, but value lookups need a section of exactly that path. Writing a text
 * creates the section and the value when they are missing, and makes the value a text.
 */
#include "settings/Ruche.h"

#include "settings/Utf8.h"

#include <algorithm>

namespace calendrino {

namespace {

// Whether `debut` names `chemin` itself or one of its parents.
bool commencePar(std::string_view chemin, std::string_view debut)
{
    // An empty prefix is the root, which is the parent of every key.
    if (debut.empty())
        return true;
    const std::optional<std::size_t> fin = utf8::finDuPrefixeSansCasse(chemin, debut);
    // For example, "Software\Calendrino" starts with "software", because the match ends at a
    // backslash, but not with "Soft", whose match ends inside a name.
    return fin && (*fin == chemin.size() || chemin[*fin] == '\\');
}

// A backslash is upper-cased to itself and is never part of a longer
// character, so two paths name the same key when they are equal whole.
template <typename Sections> auto trouverSection(Sections& sections, std::string_view chemin)
{
    return std::find_if(sections.begin(), sections.end(), [&](const SectionCle& s) {
        return utf8::egauxSansCasse(s.chemin, chemin);
    });
}

template <typename Valeurs> auto trouverValeur(Valeurs& valeurs, std::string_view nom)
{
    return std::find_if(valeurs.begin(), valeurs.end(),
                        [&](const ValeurStockee& v) { return utf8::egauxSansCasse(v.nom, nom); });
}

} // namespace

bool Ruche::cleExiste(std::string_view chemin) const
{
    // A key with no section of its own still exists when a deeper key is stored, such as
    // "Software" when only "Software\Calendrino" has a section.
    return chemin.empty() ||
           std::any_of(sections.begin(), sections.end(),
                       [&](const SectionCle& s) { return commencePar(s.chemin, chemin); });
}

const SectionCle* Ruche::section(std::string_view chemin) const
{
    const auto s = trouverSection(sections, chemin);
    return s == sections.end() ? nullptr : &*s;
}

const ValeurStockee* Ruche::valeur(std::string_view cle, std::string_view nom) const
{
    // Only exact sections count here: a key that exists only as a parent holds no values.
    const SectionCle* s = section(cle);
    if (!s)
        return nullptr;
    const auto v = trouverValeur(s->valeurs, nom);
    return v == s->valeurs.end() ? nullptr : &*v;
}

void Ruche::ajouterCle(std::string_view chemin)
{
    // There is no duplicate check; creerCle and ecrireTexte look for the section first.
    sections.push_back(SectionCle{std::string(chemin), {}});
}

void Ruche::ecrireTexte(std::string_view cle, std::string_view nom, std::string_view texte)
{
    auto s = trouverSection(sections, cle);
    if (s == sections.end()) {
        ajouterCle(cle);
        s = std::prev(sections.end());
    }
    auto v = trouverValeur(s->valeurs, nom);
    if (v == s->valeurs.end()) {
        s->valeurs.push_back(ValeurStockee{std::string(nom), TypeValeur::Texte, {}, {}});
        v = std::prev(s->valeurs.end());
    }
    // An existing value keeps its place and the case of its stored name, while its earlier type
    // and bytes are replaced.
    v->type = TypeValeur::Texte;
    v->texte = texte;
    v->octets.clear();
}

std::optional<std::string> defautCheminCle(std::string_view chemin)
{
    if (!utf8::estValide(chemin))
        return "chemin de clé qui n'est pas de l'UTF-8 valide";
    if (chemin.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        return "chemin de clé contenant un saut de ligne ou un caractère nul";
    // This is checked only for a non-empty path, since the empty path is the root; a leading,
    // trailing or doubled backslash, as in "Software\\X", would give a key an empty name.
    if (!chemin.empty() && (chemin.front() == '\\' || chemin.back() == '\\' ||
                            chemin.find("\\\\") != std::string_view::npos))
        return "chemin de clé contenant un nom vide";
    return std::nullopt;
}

} // namespace calendrino
