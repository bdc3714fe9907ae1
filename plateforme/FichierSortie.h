#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

// Names here are the system's bytes, as the command line gave them: a name
// that is not UTF-8 is kept as it is.
namespace calendrino {

// How an export reaches the file a name leads to.
enum class AccesSortie {
    // A regular file, or nothing yet: a new version replaces it whole.
    Remplacement,
    // A named pipe, a terminal, a device, or one of the process's own
    // descriptors (/dev/stdout) whatever it leads to: written straight into.
    Direct,
};
AccesSortie accesSortie(const QByteArray& nom);

// Which file a name leads to once its links are followed, as the system
// tells files apart.
struct IdentiteFichier
{
    std::uint64_t peripherique = 0;
    std::uint64_t inode = 0;

    bool operator==(const IdentiteFichier&) const = default;
};
// nullopt when the name leads to nothing.
std::optional<IdentiteFichier> identiteFichier(const QByteArray& nom);

// A regular file's new version, written beside it and put in its place at
// the end: a reader sees the old file or the new one, whole, and a failure
// at any moment (a full disk, a write cut short, a kill) leaves the old one
// as it was. A symbolic link is followed: its target is replaced and the
// link stays. The new version takes the old file's permissions. What has
// not been put in place goes with the object.
class RemplacementFichier
{
public:
    RemplacementFichier() = default;
    RemplacementFichier(const RemplacementFichier&) = delete;
    RemplacementFichier& operator=(const RemplacementFichier&) = delete;
    ~RemplacementFichier();

    // Starts the new version of `nom`; false when it cannot, with the reason.
    bool ouvrir(const QByteArray& nom);
    // Writes all of `octets`; false on failure, with the reason.
    bool ecrire(QByteArrayView octets);
    // Flushes the new version to the disk and puts it in place of the old
    // one; false on failure, with the reason, the old file untouched.
    bool terminer();
    // The system's reason for the last failure, in the user's language.
    QString raison() const { return m_raison; }

private:
    bool echec(int erreur);

    int m_descripteur = -1;
    QByteArray m_cible;
    // The new version's name while it has one in the folder.
    QByteArray m_temporaire;
    QString m_raison;
};

} // namespace calendrino
