#pragma once

#include <QString>

#include <optional>

namespace calendrino {

// The folder of the user's own database engine: one Firebird server per
// user and machine, on the loopback interface, through which every process
// of the user opens local database files. Every process finds the same
// folder whatever its environment (a session's XDG_RUNTIME_DIR, cron, ssh,
// su): it lies in the home folder that the system's user database records,
// `.local/state/calendrino/moteur-MACHINE`, where no other user can create a
// name first. CALENDRINO_MOTEUR, when set, names another folder (tests, or a
// home that is not writable); every process that must share a file then
// needs the same value.
class DossierMoteur
{
public:
    // Empty when the user has no home folder and CALENDRINO_MOTEUR is unset.
    static DossierMoteur duProcessus();
    explicit DossierMoteur(QString chemin) : m_chemin(std::move(chemin)) {}

    const QString& chemin() const { return m_chemin; }
    // Locked by the engine's keeper for as long as it lives.
    QString garde() const { return fichier(QStringLiteral("garde.verrou")); }
    // "127.0.0.1/PORT" while the engine serves; absent otherwise.
    QString adresse() const { return fichier(QStringLiteral("adresse")); }
    // The port of the last run, taken again when it is free.
    QString port() const { return fichier(QStringLiteral("port")); }
    // The engine's SYSDBA password, readable by the user only.
    QString motDePasse() const { return fichier(QStringLiteral("mot-de-passe")); }
    // Why the last keeper could not start the engine.
    QString erreur() const { return fichier(QStringLiteral("erreur")); }
    // The engine's root (its configuration) and lock folder.
    QString racine() const { return fichier(QStringLiteral("racine")); }
    QString verrous() const { return fichier(QStringLiteral("verrous")); }
    // The engine's users: SYSDBA with the password above.
    QString securite() const { return fichier(QStringLiteral("securite.fdb")); }
    // Written once the security database is complete.
    QString securitePrete() const { return fichier(QStringLiteral("securite.prete")); }

    // What one of those small files holds, without blanks at its ends;
    // nullopt when it cannot be read.
    static std::optional<QString> lire(const QString& chemin);

private:
    QString fichier(const QString& nom) const { return m_chemin + u'/' + nom; }

    QString m_chemin;
};

} // namespace calendrino
