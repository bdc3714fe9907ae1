/*
 * Reads start-up integers strictly, through entierStrict: the retry delay from the first argument
 * and a dossier number from a stored key.
 */
#include "core/Demarrage.h"

#include "settings/EntierStrict.h"

#include <optional>

namespace calendrino {

namespace {

std::optional<qint32> entier(const QString& texte)
{
    return entierStrict(texte.toStdString());
}

} // namespace

qint32 delaiAttenteDepuis(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return 0;
    return entier(arguments.at(1)).value_or(0);
}

qint32 numeroDossier(QString& cleDossier)
{
    if (const std::optional<qint32> numero = entier(cleDossier))
        return *numero;
    // The key is rewritten so that it matches the number returned.
    cleDossier = QStringLiteral("1");
    return 1;
}

} // namespace calendrino
