// A second running copy of the settings store, for the tests that need
// another process: concurrent writers, a writer killed mid-write, a user
// without the right to write. The registry is the user's default one
// (CALENDRINO_REGISTRE). Exit status: 0 done, 2 a value written by this
// process was lost, 3 a registry error (its text on the output), 4 misuse.

#include "settings/ErreurRegistre.h"
#include "settings/ParametresRegistre.h"
#include "tests/settings/JeuDeParametres.h"

#include <grp.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

using namespace calendrino;

namespace {

// Saves the six values n times, checking each time that the previous save
// is still there: a concurrent writer that rewrote an older copy of the file
// would have undone it.
int enregistrer(Registre& registre, long n)
{
    const ParametresRegistre store(registre);
    for (long i = 1; i <= n; ++i) {
        if (i > 1 && store.ChargerParametres().NomBase != aide::jeuDeParametres(i - 1).NomBase) {
            std::cout << "NomBase du tour " << i - 1 << " perdu\n";
            return 2;
        }
        store.EnregistrerParametres(aide::jeuDeParametres(i));
    }
    return 0;
}

// Writes the filter defaults n times, and a counter of its own beside them,
// checked in the same way.
int filtres(Registre& registre, long n)
{
    const ParametresRegistre store(registre);
    for (long i = 1; i <= n; ++i) {
        const Ouverture ouverture = registre.creerCle("Software\\Calendrino");
        if (!ouverture.cle) {
            std::cout << ouverture.echec << '\n';
            return 3;
        }
        const std::optional<ValeurLue> compteur =
            registre.lireValeur(*ouverture.cle, "CompteurFiltres");
        if (i > 1 && (!compteur || compteur->texte != std::to_string(i - 1))) {
            std::cout << "CompteurFiltres du tour " << i - 1 << " perdu\n";
            registre.fermerCle(*ouverture.cle);
            return 2;
        }
        store.EcrireFiltresParDefaut();
        registre.ecrireTexte(*ouverture.cle, "CompteurFiltres", std::to_string(i));
        registre.fermerCle(*ouverture.cle);
    }
    return 0;
}

// Saves the n sets of the writer `marque`, one after the other.
int enregistrerJeux(Registre& registre, const std::string& marque, long n)
{
    const ParametresRegistre store(registre);
    for (long i = 1; i <= n; ++i)
        store.EnregistrerParametres(aide::jeuDeParametres(i, marque));
    return 0;
}

// Saves without end, telling after each save which one it was.
int sansFin(Registre& registre)
{
    const ParametresRegistre store(registre);
    for (long i = 1;; ++i) {
        store.EnregistrerParametres(aide::jeuDeParametres(i));
        std::cout << i << std::endl;
    }
}

int charger(Registre& registre)
{
    const Parametres p = ParametresRegistre(registre).ChargerParametres();
    std::cout << p.NomBase << '\n'
              << p.NumDossier << '\n'
              << p.NomDossier << '\n'
              << p.NaissanceTous << '\n'
              << p.MariagesTous << '\n'
              << p.DecesDepuis << '\n';
    return 0;
}

int enregistrerUn(Registre& registre, const std::string& nomBase)
{
    ParametresRegistre(registre).EnregistrerParametres(Parametres{nomBase, "1", "F", 0, 0, 0});
    return 0;
}

// Root may write anywhere: become "nobody" to meet the permissions a user meets.
bool quitterRoot()
{
    if (::geteuid() != 0)
        return true;
    constexpr uid_t personne = 65534;
    return ::setgroups(0, nullptr) == 0 && ::setgid(personne) == 0 && ::setuid(personne) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!arguments.empty() && arguments.front() == "--sans-root") {
        if (!quitterRoot()) {
            std::cout << "impossible de quitter root\n";
            return 4;
        }
        arguments.erase(arguments.begin());
    }
    if (arguments.empty())
        return 4;
    try {
        const std::unique_ptr<Registre> registre = registreUtilisateur();
        const std::string& commande = arguments[0];
        if (commande == "enregistrer" && arguments.size() == 2)
            return enregistrer(*registre, std::stol(arguments[1]));
        if (commande == "filtres" && arguments.size() == 2)
            return filtres(*registre, std::stol(arguments[1]));
        if (commande == "enregistrer-jeux" && arguments.size() == 3)
            return enregistrerJeux(*registre, arguments[1], std::stol(arguments[2]));
        if (commande == "sans-fin")
            return sansFin(*registre);
        if (commande == "charger")
            return charger(*registre);
        if (commande == "enregistrer-un" && arguments.size() == 2)
            return enregistrerUn(*registre, arguments[1]);
        return 4;
    } catch (const ErreurRegistre& e) {
        std::cout << e.what() << '\n';
        return 3;
    } catch (const std::exception& e) {
        std::cout << e.what() << '\n';
        return 4;
    }
}
