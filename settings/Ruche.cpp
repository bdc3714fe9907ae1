#include "settings/Ruche.h"

#include "settings/Utf8.h"

#include <algorithm>

namespace calendrino {

namespace {

std::vector<std::string_view> parties(std::string_view chemin)
{
    std::vector<std::string_view> resultat;
    if (chemin.empty())
        return resultat;
    std::size_t debut = 0;
    for (;;) {
        const std::size_t separateur = chemin.find('\\', debut);
        resultat.push_back(chemin.substr(debut, separateur - debut));
        if (separateur == std::string_view::npos)
            return resultat;
        debut = separateur + 1;
    }
}

// Whether `debut` names `chemin` itself or one of its parents.
bool commencePar(std::string_view chemin, std::string_view debut)
{
    const std::vector<std::string_view> partiesChemin = parties(chemin);
    const std::vector<std::string_view> partiesDebut = parties(debut);
    if (partiesDebut.size() > partiesChemin.size())
        return false;
    return std::equal(partiesDebut.begin(), partiesDebut.end(), partiesChemin.begin(),
                      utf8::egauxSansCasse);
}

bool memeCle(std::string_view a, std::string_view b)
{
    return parties(a).size() == parties(b).size() && commencePar(a, b);
}

template <typename Sections> auto trouverSection(Sections& sections, std::string_view chemin)
{
    return std::find_if(sections.begin(), sections.end(),
                        [&](const SectionCle& s) { return memeCle(s.chemin, chemin); });
}

template <typename Valeurs> auto trouverValeur(Valeurs& valeurs, std::string_view nom)
{
    return std::find_if(valeurs.begin(), valeurs.end(),
                        [&](const ValeurStockee& v) { return utf8::egauxSansCasse(v.nom, nom); });
}

} // namespace

bool Ruche::cleExiste(std::string_view chemin) const
{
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
    const SectionCle* s = section(cle);
    if (!s)
        return nullptr;
    const auto v = trouverValeur(s->valeurs, nom);
    return v == s->valeurs.end() ? nullptr : &*v;
}

void Ruche::ajouterCle(std::string_view chemin)
{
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
    const std::vector<std::string_view> p = parties(chemin);
    if (std::any_of(p.begin(), p.end(), [](std::string_view partie) { return partie.empty(); }))
        return "chemin de clé contenant un nom vide";
    return std::nullopt;
}

} // namespace calendrino
