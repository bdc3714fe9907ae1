/*
 * Runs a throwaway Radicale server for one test. The constructor writes the password file, the
 * configuration and, with TLS, a certificate into the temporary folder, and keeps the last thing
 * that failed in m_erreurPreparation instead of throwing; demarrer reports it before starting
 * anything. demarrer then polls the port until it accepts a connection, and arreter, also run by
 * the destructor, stops the process politely and then by force.
 */
#include "tests/cli/RadicaleDeTest.h"

#include "plateforme/Reseau.h"
#include "tests/support/FichiersDeTest.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpSocket>

using namespace Qt::Literals::StringLiterals;

namespace {

// Milliseconds demarrer waits in all for the port to answer.
constexpr int kDelaiDemarrage = 30000;

} // namespace

RadicaleDeTest::RadicaleDeTest(bool tls) : m_tls(tls)
{
    // A port of 0 is taken as none found, which demarrer reports.
    m_port = calendrino::portLocalLibre(0);
    const QString dossier = m_dossier.path();
    // One "name:password" line per account, read in clear text as the configuration's plain
    // encryption says.
    const QString utilisateurs = u"%1:%2\n%3:autre-secret\n"_s.arg(
        QString::fromLatin1(utilisateur), QString::fromLatin1(motDePasse),
        QString::fromLatin1(autreUtilisateur));
    if (!calendrino::ecrireFichier(m_dossier.filePath(u"utilisateurs"_s), utilisateurs.toUtf8()))
        m_erreurPreparation = u"fichier des mots de passe"_s;
    QString serveur = u"hosts = 127.0.0.1:%1\n"_s.arg(m_port);
    if (m_tls) {
        QProcess openssl;
        openssl.start(u"openssl"_s, {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s,
                                     u"-days"_s, u"2"_s, u"-subj"_s, u"/CN=127.0.0.1"_s,
                                     u"-addext"_s, u"subjectAltName=IP:127.0.0.1"_s, u"-keyout"_s,
                                     m_dossier.filePath(u"cle.pem"_s), u"-out"_s, certificat()});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            m_erreurPreparation =
                u"openssl : "_s + QString::fromLocal8Bit(openssl.readAllStandardError());
        // These lines are written even when openssl failed; demarrer stops on the recorded error
        // first.
        serveur += u"ssl = True\ncertificate = %1\nkey = %2\n"_s.arg(
            certificat(), m_dossier.filePath(u"cle.pem"_s));
    }
    // %1 ends with a newline, so [auth] begins its own line; delay = 0 spares tests a pause after
    // each refused login, and owner_only keeps each account to its own calendars.
    const QString configuration = uR"([server]
%1[auth]
type = htpasswd
htpasswd_filename = %2/utilisateurs
htpasswd_encryption = plain
delay = 0
[rights]
type = owner_only
[storage]
filesystem_folder = %2/stockage
[logging]
level = info
mask_passwords = True
)"_s.arg(serveur, dossier);
    if (!calendrino::ecrireFichier(m_dossier.filePath(u"config"_s), configuration.toUtf8()))
        m_erreurPreparation = u"configuration de Radicale"_s;
    m_processus.setProcessChannelMode(QProcess::MergedChannels);
    // demarrer points at this log when the server exits early.
    m_processus.setStandardOutputFile(journal());
}

RadicaleDeTest::~RadicaleDeTest()
{
    arreter();
}

QString RadicaleDeTest::journal() const
{
    return m_dossier.filePath(u"radicale.log"_s);
}

QString RadicaleDeTest::url(const QString& chemin) const
{
    return u"%1://127.0.0.1:%2/%3"_s.arg(m_tls ? u"https"_s : u"http"_s).arg(m_port).arg(chemin);
}

QString RadicaleDeTest::demarrer()
{
    if (!m_erreurPreparation.isEmpty())
        return m_erreurPreparation;
    if (m_port == 0)
        return u"aucun port libre"_s;
    m_processus.start(QStringLiteral(CALENDRINO_RADICALE),
                      {u"--config"_s, m_dossier.filePath(u"config"_s)});
    if (!m_processus.waitForStarted())
        return u"radicale ne démarre pas : "_s + m_processus.errorString();
    const QDeadlineTimer limite(kDelaiDemarrage);
    // Each round waits up to a second for a connection, then 100 ms for the process to end, so a
    // server that dies is reported at once instead of after the full delay.
    while (!limite.hasExpired()) {
        QTcpSocket sonde;
        sonde.connectToHost(QHostAddress::LocalHost, m_port);
        if (sonde.waitForConnected(1000))
            return {};
        if (m_processus.waitForFinished(100))
            return u"radicale s'est arrêté au démarrage ; voir "_s + journal();
    }
    return u"radicale n'écoute pas le port %1"_s.arg(m_port);
}

QString RadicaleDeTest::arreter()
{
    if (m_processus.state() == QProcess::NotRunning)
        return {};
    // Up to ten seconds after the polite stop, then killed and waited for without limit; the
    // result is always empty.
    m_processus.terminate();
    if (!m_processus.waitForFinished(10000)) {
        m_processus.kill();
        m_processus.waitForFinished();
    }
    return {};
}
