#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace calendrino {

// The settings of a registry file as the tests hand it to the programs: the
// program's six values (absent when not given) and, when given, the host
// program's two keys.
struct ReglagesDeTest
{
    std::optional<QString> nomBase;
    std::optional<QString> numDossier = QStringLiteral("1");
    std::optional<QString> nomDossier = QStringLiteral("Famille");
    std::optional<QString> naissanceTous = QStringLiteral("1");
    std::optional<QString> mariagesTous = QStringLiteral("1");
    std::optional<QString> decesDepuis = QStringLiteral("0");
    std::optional<QString> cheminHote;
    std::optional<QString> dossierHote;
};

// The registry export text of those settings.
QByteArray texteRegistre(const ReglagesDeTest& reglages);

// Writes `octets` to `fichier`, replacing it; false when it cannot.
bool ecrireFichier(const QString& fichier, const QByteArray& octets);
// What `fichier` holds; a mark of its own when it cannot be read, so that a
// file that went away never passes for an empty one.
QByteArray contenuFichier(const QString& fichier);

} // namespace calendrino
