#pragma once

#include "plateforme/EcritureDirecte.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace calendrino {

// Where the export goes, written by blocks as it is made:
// - standard output;
// - a regular file, or a name that does not exist yet: its new version is
//   written beside it and replaces it whole at once, so that a reader never
//   sees part of it and a failed run leaves the old file as it was;
// - anything else (a named pipe, a terminal, a device, /dev/stdout or
//   another open descriptor of the process, whatever it leads to): written
//   straight into, at its end, and never replaced.
class Sortie
{
public:
    // With a file, opens it (or its new version) at once; a named pipe waits
    // here for its reader. Throws EchecCommande (Statut::Option) naming
    // --sortie when it cannot be opened.
    Sortie(const std::optional<QString>& fichier, std::function<bool(const QByteArray&)> standard);
    Sortie(const Sortie&) = delete;
    Sortie& operator=(const Sortie&) = delete;

    void ecrire(QByteArrayView octets);
    // In UTF-8.
    void ecrire(QStringView texte);
    // Writes what is left and puts a replaced file in place of the old one.
    void terminer();

private:
    void vider();
    [[noreturn]] void echec(const QString& raison) const;

    QString m_nom;
    std::unique_ptr<QSaveFile> m_remplacement;
    EcritureDirecte m_direct;
    std::function<bool(const QByteArray&)> m_standard;
    QByteArray m_tampon;
};

} // namespace calendrino
