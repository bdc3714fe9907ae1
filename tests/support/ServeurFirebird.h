#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A Firebird 3 server of the test's own, never the system's service: its
// configuration, lock folder and security database live in a temporary
// folder, it listens on a free port of 127.0.0.1 only, and SYSDBA logs in
// with the program's default password. It can be stopped and started again
// on the same port as often as a test needs; it is stopped when the object
// goes, and killed by the system if the test process dies first.
//
// Every operation returns an empty text on success, else what went wrong
// (with the server's own output), for VERIFIER_SERVEUR.
class ServeurFirebird
{
public:
    static constexpr const char* utilisateur = "SYSDBA";
    static constexpr const char* motDePasse = "plumewood";

    ServeurFirebird();
    ~ServeurFirebird();
    ServeurFirebird(const ServeurFirebird&) = delete;
    ServeurFirebird& operator=(const ServeurFirebird&) = delete;

    // Lays out the folder, chooses the port and creates the security
    // database. Once, before the first start.
    QString preparer();
    // Returns once the server accepts connections.
    QString demarrer();
    // Returns once the server process has ended.
    QString arreter();
    bool enMarche() const { return m_processus.state() != QProcess::NotRunning; }

    quint16 port() const { return m_port; }
    // The name under which a client reaches `fichier` through this server:
    // "localhost/PORT:/absolute/path".
    QString nomBase(const QString& fichier) const;

private:
    QString chemin(const QString& nom) const { return m_dossier.filePath(nom); }
    QString sortie() const;
    QString attendreEcoute();

    QTemporaryDir m_dossier;
    QProcess m_processus;
    quint16 m_port = 0;
};

// Fails the current test (never skips) when the server operation fails.
// Usage: VERIFIER_SERVEUR(serveur.demarrer());
#define VERIFIER_SERVEUR(operation)                                                                \
    do {                                                                                           \
        const QString erreurServeur_ = (operation);                                                \
        QVERIFY2(erreurServeur_.isEmpty(), qPrintable(erreurServeur_));                            \
    } while (false)
