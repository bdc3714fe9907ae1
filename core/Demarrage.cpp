#include "core/Demarrage.h"

#include "db/Connexion.h"
#include "settings/EntierStrict.h"
#include "settings/ParametresRegistre.h"

#include <exception>
#include <optional>

namespace calendrino {

namespace {

constexpr int kAttenteEntreTentatives = 5000;
constexpr int kSecondesParTentative = 5;

std::optional<qint32> entier(const QString& texte)
{
    return entierStrict(texte.toStdString());
}

bool tenterConnexion(Connexion& connexion, const QString& nomBase)
{
    try {
        connexion.definirNomBase(nomBase);
        connexion.connecter();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

qint32 delaiAttenteDepuis(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return 0;
    return entier(arguments.at(1)).value_or(0);
}

bool boucleConnexion(Connexion& connexion, const QString& nomBase, qint32 delaiAttente,
                     qint32& tentative, const Attente& attendre)
{
    const qint64 tentatives = delaiAttente / kSecondesParTentative;
    do {
        if (tenterConnexion(connexion, nomBase)) {
            tentative = static_cast<qint32>(tentatives + 1);
        } else {
            if (tentatives + 1 > tentative)
                attendre(kAttenteEntreTentatives);
            ++tentative;
        }
    } while (tentatives >= tentative);
    return connexion.estConnectee();
}

bool repliHote(Connexion& connexion, const ParametresRegistre& parametres, const RepliLu& lu)
{
    const RepliHote hote = parametres.LireRepliHote();
    const QString chemin = QString::fromStdString(hote.chemin);
    lu(chemin, QString::fromStdString(hote.cleDossier));
    parametres.EcrireRepliHote(hote.chemin, hote.cleDossier);
    return tenterConnexion(connexion, chemin);
}

qint32 numeroDossier(QString& cleDossier)
{
    if (const std::optional<qint32> numero = entier(cleDossier))
        return *numero;
    cleDossier = QStringLiteral("1");
    return 1;
}

} // namespace calendrino
