/*
 * Keeps the registry in one file in the .reg export text format. The file is read anew at each
 * operation, or only once in read-once mode, and rewritten whole for each change. Handles are
 * counters mapped in m_cles to a key path and a write flag; each access looks the path up again in
 * a freshly read Ruche, so a handle holds no file data. Reads go through lireSousVerrou under the
 * lock taken for reading. Changes go through modifier, which reads the file, applies the change,
 * serialises it and replaces the file while holding the lock taken for writing.
 */
#include "settings/RegistreFichier.h"

#include "settings/ErreurRegistre.h"
#include "settings/ErreurSysteme.h"
#include "settings/FichierAtomique.h"
#include "settings/FormatReg.h"
#include "settings/Guillemets.h"
#include "settings/Ruche.h"
#include "settings/Utf8.h"
#include "settings/VerrouFichier.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace calendrino {

namespace {

std::filesystem::path avecSuffixe(const std::filesystem::path& fichier, std::string_view suffixe)
{
    std::filesystem::path resultat = fichier;
    // Appends to the whole name instead of replacing the extension: "registre.reg" gives
    // "registre.reg.verrou".
    resultat += suffixe;
    return resultat;
}

// Why a value cannot be written as given; nullopt when it can.
std::optional<std::string> defautEcriture(std::string_view nom, std::string_view texte)
{
    // Besides being UTF-8, a name may hold neither a line break nor a null; a text is only refused
    // for a null, so a multi-line text is accepted.
    if (!utf8::estValide(nom) ||
        nom.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        return "nom de valeur qui n'est pas une ligne de texte UTF-8";
    if (!utf8::estValide(texte))
        return "texte qui n'est pas de l'UTF-8 valide";
    // A registry string ends at its first null: what follows would be lost.
    if (texte.find('\0') != std::string_view::npos)
        return "texte contenant un caractère nul";
    return std::nullopt;
}

std::filesystem::path dossierPersonnel()
{
    // A HOME that is unset or empty falls back to the password database entry of the real user id.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* utilisateur = ::getpwuid(::getuid()); utilisateur && utilisateur->pw_dir)
        return utilisateur->pw_dir;
    throw ErreurRegistre(
        "Impossible de situer le fichier de registre : dossier personnel introuvable");
}

} // namespace

RegistreFichier::RegistreFichier(std::filesystem::path fichier, Lecture lecture)
    : m_fichier(std::move(fichier)), m_lecture(lecture)
{}

RegistreFichier::Emplacement RegistreFichier::emplacement() const
{
    // The path is resolved on each call, not in the constructor, so the lock and the new file
    // follow the link's current target.
    std::filesystem::path fichier = suivreLiens(m_fichier);
    return Emplacement{fichier, avecSuffixe(fichier, ".verrou"), avecSuffixe(fichier, ".nouveau")};
}

Ruche RegistreFichier::lireRuche(const std::filesystem::path& fichier) const
{
    std::optional<std::string> contenu;
    try {
        contenu = lireFichier(fichier);
    } catch (const ErreurSysteme& e) {
        // Errors name the configured path, not the target of a link.
        throw ErreurFichierRegistre(m_fichier, e.what());
    }
    // A missing file reads as an empty registry, so a first run needs no file.
    if (!contenu)
        return Ruche{};
    try {
        return lireFormatReg(*contenu);
    } catch (const ErreurFormatReg& e) {
        throw ErreurFichierRegistre(m_fichier, e.ligne(), e.raison());
    } catch (const ErreurEncodageReg& e) {
        throw ErreurFichierRegistre(m_fichier, e.what());
    }
}

const Ruche& RegistreFichier::lireSousVerrou() const
{
    // In read-once mode the first result is kept, and every later call returns it without taking
    // the lock again.
    if (m_lue && m_lecture == Lecture::UneSeuleFois)
        return *m_lue;
    try {
        const Emplacement ici = emplacement();
        // The lock is released on return, but the Ruche stays in m_lue, so the returned reference
        // remains usable until the next call replaces it.
        const VerrouFichier verrou = VerrouFichier::pourLecture(ici.verrou);
        m_lue = lireRuche(ici.fichier);
        return *m_lue;
    } catch (const ErreurSysteme& e) {
        throw ErreurFichierRegistre(m_fichier, e.what());
    }
}

void RegistreFichier::modifier(const std::function<void(Ruche&)>& changement) const
{
    if (m_lecture == Lecture::UneSeuleFois)
        throw ErreurSysteme("écriture de " + entreGuillemets(m_fichier.string()),
                            "réglages lus une seule fois, en lecture seule");
    const Emplacement ici = emplacement();
    const VerrouFichier verrou = VerrouFichier::pourEcriture(ici.verrou);
    Ruche ruche = lireRuche(ici.fichier);
    // Comparing the serialised text before and after the change skips the rewrite when nothing
    // changed, for example when another process already created the key.
    const std::string avant = ecrireFormatReg(ruche);
    changement(ruche);
    const std::string apres = ecrireFormatReg(ruche);
    if (apres == avant)
        return;
    exigerModifiable(ici.fichier);
    remplacerFichier(ici.fichier, ici.nouveau, apres);
}

Poignee RegistreFichier::ouvrir(std::string_view chemin, bool ecriture)
{
    // The prefix increment numbers handles 1, 2, 3 and so on, so 0 is never handed out.
    const auto poignee = static_cast<Poignee>(++m_derniereCle);
    m_cles.emplace(poignee, CleOuverteFichier{std::string(chemin), ecriture});
    return poignee;
}

Ouverture RegistreFichier::creerCle(std::string_view chemin)
{
    if (std::optional<std::string> defaut = defautCheminCle(chemin))
        return Ouverture{std::nullopt, std::move(*defaut)};
    // The key is first checked under the read lock, so an existing key opens without any write,
    // which also works in read-once mode.
    if (!lireSousVerrou().cleExiste(chemin)) {
        try {
            modifier([&](Ruche& ruche) {
                // The key is checked again under the write lock because another process may have
                // created it since the first read.
                if (!ruche.cleExiste(chemin))
                    ruche.ajouterCle(chemin);
            });
        } catch (const ErreurSysteme& e) {
            // A failed write is reported in the Ouverture instead of being thrown.
            return Ouverture{std::nullopt, e.what()};
        }
    }
    return Ouverture{ouvrir(chemin, true), {}};
}

Ouverture RegistreFichier::ouvrirCle(std::string_view chemin)
{
    if (std::optional<std::string> defaut = defautCheminCle(chemin))
        return Ouverture{std::nullopt, std::move(*defaut)};
    if (!lireSousVerrou().cleExiste(chemin))
        return Ouverture{std::nullopt, "clé absente"};
    // The handle is read-only; ecrireTextes refuses to write through it.
    return Ouverture{ouvrir(chemin, false), {}};
}

std::optional<ValeurLue> RegistreFichier::lireValeur(Poignee cle, std::string_view nom)
{
    const auto ouverte = m_cles.find(cle);
    if (ouverte == m_cles.end())
        throw ErreurLectureRegistre(nom, "clé non ouverte");
    // The path is looked up anew, so if the key has been removed from the file since it was
    // opened, every value reads as absent.
    const ValeurStockee* valeur = lireSousVerrou().valeur(ouverte->second.chemin, nom);
    if (!valeur)
        return std::nullopt;
    return ValeurLue{valeur->type, valeur->texte};
}

void RegistreFichier::ecrireTextes(Poignee cle, std::span<const TexteAEcrire> valeurs)
{
    // This returns before the handle check, so an empty write does nothing whatever the handle.
    if (valeurs.empty())
        return;
    const std::string_view premier = valeurs.front().nom;
    const auto ouverte = m_cles.find(cle);
    if (ouverte == m_cles.end())
        throw ErreurEcritureRegistre(premier, "clé non ouverte");
    if (!ouverte->second.ecriture)
        throw ErreurEcritureRegistre(premier, "clé ouverte en lecture seule");
    // All values are checked before the file is touched, so one bad value means none are written.
    for (const TexteAEcrire& valeur : valeurs) {
        if (const std::optional<std::string> defaut = defautEcriture(valeur.nom, valeur.texte))
            throw ErreurEcritureRegistre(valeur.nom, *defaut);
    }
    try {
        // All values are applied in one modifier call, meaning one read and one replacement under
        // a single lock.
        modifier([&](Ruche& ruche) {
            for (const TexteAEcrire& valeur : valeurs)
                ruche.ecrireTexte(ouverte->second.chemin, valeur.nom, valeur.texte);
        });
    } catch (const ErreurSysteme& e) {
        // A failure of the file names the first value, as Registre::ecrireTextes requires when
        // none can be written.
        throw ErreurEcritureRegistre(premier, e.what());
    }
}

void RegistreFichier::fermerCle(Poignee cle) noexcept
{
    // Erasing an unknown handle does nothing.
    m_cles.erase(cle);
}

std::filesystem::path dossierConfigurationUtilisateur()
{
    // Only a value starting with '/' counts as an absolute path.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return xdg;
    return dossierPersonnel() / ".config";
}

std::filesystem::path cheminRegistreParDefaut()
{
    // A non-empty value is taken as given, even if it is a relative path.
    if (const char* fichier = std::getenv("CALENDRINO_REGISTRE"); fichier && *fichier)
        return fichier;
    return dossierConfigurationUtilisateur() / "calendrino" / "registre.reg";
}

} // namespace calendrino
