#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A Radicale CalDAV server of the test's own (Debian's `radicale`): its
// configuration, its storage and its plain password file in a temporary
// folder, listening on a free port of 127.0.0.1, over TLS with a
// certificate made by openssl when asked. Two accounts, each owning its own
// calendars. Stopped when the object goes.
//
// Every operation returns an empty text on success, else what went wrong
// (with the server's own output).
class RadicaleDeTest
{
public:
    static constexpr const char* utilisateur = "marie";
    static constexpr const char* motDePasse = "m0t-de-passe-de-marie";
    static constexpr const char* autreUtilisateur = "paul";

    explicit RadicaleDeTest(bool tls = false);
    ~RadicaleDeTest();
    RadicaleDeTest(const RadicaleDeTest&) = delete;
    RadicaleDeTest& operator=(const RadicaleDeTest&) = delete;

    // Returns once the server accepts connections; again on the same port
    // after arreter().
    QString demarrer();
    QString arreter();

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:PORT/chemin" (https with TLS).
    QString url(const QString& chemin) const;
    // The certificate the server presents (PEM), with TLS.
    QString certificat() const { return m_dossier.filePath(QStringLiteral("certificat.pem")); }
    QString journal() const;

private:
    QTemporaryDir m_dossier;
    QProcess m_processus;
    bool m_tls;
    quint16 m_port = 0;
    QString m_erreurPreparation;
};

#define VERIFIER_RADICALE(operation)                                                               \
    do {                                                                                           \
        const QString erreurRadicale_ = (operation);                                               \
        QVERIFY2(erreurRadicale_.isEmpty(), qPrintable(erreurRadicale_));                          \
    } while (false)
