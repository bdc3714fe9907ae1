#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace calendrino {

// A file written straight into, at its end, and never replaced: a named
// pipe, a terminal, a device or a descriptor the process inherited. Closed
// when it goes.
class EcritureDirecte
{
public:
    EcritureDirecte() = default;
    EcritureDirecte(const EcritureDirecte&) = delete;
    EcritureDirecte& operator=(const EcritureDirecte&) = delete;
    ~EcritureDirecte();

    // Opens `nom` (the system's bytes) for writing at its end (a pipe waits
    // here for its reader); false when it cannot, with the reason in raison().
    bool ouvrir(const QByteArray& nom);
    bool estOuverte() const { return m_descripteur >= 0; }
    // Writes all of `octets`; false on failure, with the reason.
    bool ecrire(QByteArrayView octets);
    // False when the system reports a failure of the last writes.
    bool fermer();
    QString raison() const { return m_raison; }

private:
    int m_descripteur = -1;
    QString m_raison;
};

} // namespace calendrino
