// The Linux side of the exchange test, on the registry file backend: reads a
// registry export made under Wine and checks that it gives the values the
// Windows side wrote, then saves other settings into it, which must keep it
// an export in UTF-16LE for reg.exe to import. Exit status: 0 done, 1 a value
// differs or the file could not be used (the message says which).

#include "settings/ErreurRegistre.h"
#include "settings/RegistreFichier.h"
#include "settings/Utf8.h"
#include "tests/windows/Echange.h"
#include "tests/windows/Verification.h"

#include <fstream>
#include <iterator>

using namespace calendrino;

namespace {

std::string contenu(const std::string& chemin)
{
    std::ifstream flux(chemin, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage : lire_echange EXPORT.reg\n";
        return 2;
    }
    const std::string fichier = argv[1];
    RegistreFichier registre(fichier);
    const ParametresRegistre store(registre);
    const std::vector<verification::Cas> cas{
        {"linux/lecture de l'export",
         [&] {
             const std::string avant = contenu(fichier);
             verification::comparer(store.ChargerParametres(), echange::deWindows, "réglages lus");
             verification::comparer(store.LireRepliHote(), echange::hoteDeWindows,
                                    "clés de l'hôte lues");
             verification::verifier(contenu(fichier) == avant, "export modifié par la lecture");
         }},
        {"linux/enregistrement dans l'export",
         [&] {
             store.EnregistrerParametres(echange::deLinux);
             verification::comparer(store.ChargerParametres(), echange::deLinux, "réglages relus");
             const std::string apres = contenu(fichier);
             verification::verifier(apres.starts_with("\xFF\xFE"), "marque d'ordre des octets");
             const utf8::DecodageUtf16 texte = utf8::decoderUtf16Le(apres.substr(2));
             verification::verifier(!texte.invalide, "UTF-16LE valide");
             for (std::size_t fin = texte.texte.find('\n'); fin != std::string::npos;
                  fin = texte.texte.find('\n', fin + 1))
                 verification::verifier(fin > 0 && texte.texte[fin - 1] == '\r',
                                        "fin de ligne CRLF");
         }},
    };
    return verification::executer(cas, [] {}) == 0 ? 0 : 1;
}
