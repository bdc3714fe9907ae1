#pragma once

#include "plateforme/EcritureDirecte.h"
#include "plateforme/FichierSortie.h"

#include <QByteArray>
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
// The file's name is as the command line gave it (LigneDeCommande.h).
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
    // Throws EchecCommande (Statut::Ecriture) with the system's reason.
    void terminer();

private:
    void vider();
    [[noreturn]] void echec(const QString& raison) const;

    QString m_nom;
    std::unique_ptr<RemplacementFichier> m_remplacement;
    EcritureDirecte m_direct;
    std::function<bool(const QByteArray&)> m_standard;
    QByteArray m_tampon;
};

// Throws EchecCommande (Statut::Option) naming --sortie when `fichier`, the
// --sortie value, leads to the same file as `protege` (the system's bytes),
// links followed: the file that `quoi` says ("la base de données lue"),
// which the export would replace. Nothing when either leads to nothing.
void refuserSortieSur(const QString& fichier, const QByteArray& protege, const QString& quoi);

} // namespace calendrino
