#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace calendrino {

// Where the export goes: standard output, or a file that is replaced whole
// at once, so that a reader never sees part of it and a failed run leaves
// the old file as it was.
class Sortie
{
public:
    // With a file, opens its new version beside it at once; throws
    // EchecCommande (Statut::Option) naming --sortie when that cannot be done.
    Sortie(const std::optional<QString>& fichier, std::function<bool(const QByteArray&)> standard);

    // Writes the whole export and, for a file, puts it in place of the old
    // one. Throws EchecCommande (Statut::Ecriture) when it cannot.
    void ecrire(const QByteArray& octets);

private:
    std::unique_ptr<QSaveFile> m_fichier;
    std::function<bool(const QByteArray&)> m_standard;
};

} // namespace calendrino
