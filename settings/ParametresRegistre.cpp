/*
 * Loads and saves the program's settings as string values of one registry key, and reads the host
 * program's two values as a fallback. Each public method opens its key through a CleOuverte for
 * the length of the call, so nothing is kept between calls. Values are read through lireTexte,
 * which raises an error for a value of the wrong type. The three numbers are read together by
 * lireFiltres, which turns any failure into nullopt so that ChargerParametres can store zeros.
 * Each write gathers its values into a single ecrireTextes call.
 */
#include "settings/ParametresRegistre.h"

#include "settings/CleOuverte.h"
#include "settings/EntierStrict.h"
#include "settings/ErreurRegistre.h"

#include <array>
#include <vector>

namespace calendrino {

namespace {

constexpr std::string_view cleCalendrino = "Software\\Calendrino";
constexpr std::string_view cleHoteChemin = "Software\\Genovera\\Path";
constexpr std::string_view cleHoteDernier = "Software\\Genovera\\Last";

// Order matters: lireFiltres reads them by index, and ecrireFiltresParDefaut writes them in this
// order.
constexpr std::array<std::string_view, 3> nomsFiltres{"NaissanceTous", "MariagesTous",
                                                      "DecesDepuis"};

// An absent value, and any value of a key that is not open, give the empty text.
std::string lireTexte(const CleOuverte& cle, std::string_view nom)
{
    const std::optional<ValeurLue> valeur = cle.lire(nom);
    if (!valeur)
        return {};
    // A value that is present but of another type raises an error, so it is not mistaken for an
    // absent one.
    if (valeur->type != TypeValeur::Texte)
        throw ErreurTypeRegistre(nom, valeur->type);
    return valeur->texte;
}

struct Filtres
{
    std::int32_t naissance;
    std::int32_t mariages;
    std::int32_t deces;
};

std::optional<std::int32_t> lireSelection(const CleOuverte& cle, std::string_view nom)
{
    // An absent value reads as empty text and is rejected like any non-integer; "-1", "0" and "1"
    // pass, while "2" gives nullopt.
    const std::optional<std::int32_t> valeur = entierStrict(lireTexte(cle, nom));
    if (valeur && *valeur >= -1 && *valeur <= 1)
        return valeur;
    return std::nullopt;
}

// The three numbers as one unit: nullopt as soon as one of them cannot be loaded.
std::optional<Filtres> lireFiltres(const CleOuverte& cle)
{
    try {
        const auto naissance = lireSelection(cle, nomsFiltres[0]);
        if (!naissance)
            return std::nullopt;
        const auto mariages = lireSelection(cle, nomsFiltres[1]);
        if (!mariages)
            return std::nullopt;
        // DecesDepuis only has to be an integer: any integer, such as "30", is kept without a
        // range check.
        const auto deces = entierStrict(lireTexte(cle, nomsFiltres[2]));
        if (!deces)
            return std::nullopt;
        return Filtres{*naissance, *mariages, *deces};
    } catch (const ErreurLectureRegistre&) {
        return std::nullopt;
    }
}

// The three zeros, after `avant` when given, as one write.
void ecrireFiltresParDefaut(const CleOuverte& cle, std::vector<TexteAEcrire> avant = {})
{
    // The zeros go after the caller's values, so EcrireRepliHote's NomBase and NumDossier come
    // first and all of them go in one ecrireTextes call.
    for (const std::string_view nom : nomsFiltres)
        avant.push_back({nom, "0"});
    cle.ecrireTextes(avant);
}

std::string lireValeurHote(Registre& registre, std::string_view chemin, std::string_view nom)
{
    // The host keys are only opened, never created, and each value opens and closes its own key.
    const CleOuverte cle(registre, registre.ouvrirCle(chemin));
    return lireTexte(cle, nom);
}

// The six values; false when the three numbers need the repair (they are then 0).
bool lireParametres(const CleOuverte& cle, Parametres& parametres)
{
    // The three texts are read outside lireFiltres, so a read error here leaves the call instead
    // of triggering the repair.
    parametres.NomBase = lireTexte(cle, "NomBase");
    parametres.NumDossier = lireTexte(cle, "NumDossier");
    parametres.NomDossier = lireTexte(cle, "NomDossier");
    const std::optional<Filtres> filtres = lireFiltres(cle);
    // On failure the three numbers keep the Parametres defaults of 0, which are the values the
    // repair stores.
    if (!filtres)
        return false;
    parametres.NaissanceTous = filtres->naissance;
    parametres.MariagesTous = filtres->mariages;
    parametres.DecesDepuis = filtres->deces;
    return true;
}

} // namespace

Parametres ParametresRegistre::ChargerParametres() const
{
    // creerCle makes the key exist, so on a first run the texts read as empty, the numbers fail,
    // and the zeros are stored.
    const CleOuverte cle(m_registre, m_registre.creerCle(cleCalendrino));
    Parametres parametres;
    if (!lireParametres(cle, parametres))
        ecrireFiltresParDefaut(cle);
    return parametres;
}

Parametres ParametresRegistre::LireParametres() const
{
    // The key may be absent: lireTexte then reads every value as empty, the numbers stay 0, and
    // nothing is written.
    const CleOuverte cle(m_registre, m_registre.ouvrirCle(cleCalendrino));
    Parametres parametres;
    lireParametres(cle, parametres);
    return parametres;
}

void ParametresRegistre::EnregistrerParametres(const Parametres& parametres) const
{
    const CleOuverte cle(m_registre, m_registre.creerCle(cleCalendrino));
    // The converted texts live in named locals because TexteAEcrire holds string_views into them
    // until ecrireTextes returns.
    const std::string naissance = std::to_string(parametres.NaissanceTous);
    const std::string mariages = std::to_string(parametres.MariagesTous);
    const std::string deces = std::to_string(parametres.DecesDepuis);
    const std::array<TexteAEcrire, 6> valeurs{{{"NomBase", parametres.NomBase},
                                               {"NumDossier", parametres.NumDossier},
                                               {"NomDossier", parametres.NomDossier},
                                               {"NaissanceTous", naissance},
                                               {"MariagesTous", mariages},
                                               {"DecesDepuis", deces}}};
    cle.ecrireTextes(valeurs);
}

void ParametresRegistre::EcrireFiltresParDefaut() const
{
    const CleOuverte cle(m_registre, m_registre.creerCle(cleCalendrino));
    ecrireFiltresParDefaut(cle);
}

RepliHote ParametresRegistre::LireRepliHote() const
{
    try {
        RepliHote repli;
        repli.chemin = lireValeurHote(m_registre, cleHoteChemin, "PathFileNameBdd");
        repli.cleDossier = lireValeurHote(m_registre, cleHoteDernier, "LastNumDossier");
        return repli;
    } catch (const ErreurLectureRegistre&) {
        // A failure on either value discards both, even a path already read, and returns the
        // defaults marked as unreadable.
        return RepliHote{{}, "1", false};
    }
}

void ParametresRegistre::EcrireRepliHote(const std::string& chemin,
                                         const std::string& cleDossier) const
{
    // Storing an empty text would erase what the user had set up.
    if (chemin.empty() && cleDossier.empty())
        return;
    const CleOuverte cle(m_registre, m_registre.creerCle(cleCalendrino));
    std::vector<TexteAEcrire> repli;
    if (!chemin.empty())
        repli.push_back({"NomBase", chemin});
    if (!cleDossier.empty())
        repli.push_back({"NumDossier", cleDossier});
    // For example, an empty path with key "12" writes NumDossier "12" followed by the three zeros,
    // and leaves NomBase as it was.
    ecrireFiltresParDefaut(cle, std::move(repli));
}

void ParametresRegistre::EcrireRepliHote(const RepliHote& repli) const
{
    if (repli.lisible)
        EcrireRepliHote(repli.chemin, repli.cleDossier);
}

} // namespace calendrino
