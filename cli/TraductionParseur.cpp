/*
 * Gives French texts for the strings that Qt's command-line parser writes itself.
 */
#include "cli/TraductionParseur.h"

#include <QHash>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

QString TraductionParseur::translate(const char* contexte, const char* source,
                                     const char* /*precision*/, int /*nombre*/) const
{
    static const QHash<QByteArray, QString> francais{
        {"Usage: %1", u"Utilisation : %1"_s},
        {"Options:", u"Options :"_s},
        {"Arguments:", u"Arguments :"_s},
        {"[options]", u"[options]"_s},
        {"Unknown option '%1'.", u"Option inconnue : « %1 »."_s},
        {"Unknown options: %1.", u"Options inconnues : %1."_s},
        {"Missing value after '%1'.", u"Valeur manquante après « %1 »."_s},
        {"Unexpected value after '%1'.", u"Valeur inattendue après « %1 »."_s},
    };
    // Other contexts, and sources missing from the table, get an empty string, which leaves Qt's
    // own text in place.
    if (!contexte || std::strcmp(contexte, "QCommandLineParser") != 0)
        return {};
    return francais.value(QByteArray(source));
}

} // namespace calendrino
