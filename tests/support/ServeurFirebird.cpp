/*
 * Runs a private Firebird server for tests, owned by a ServeurFirebird object. preparer must come
 * first: it takes a free port, writes the configuration and copies the installed files into a
 * temporary folder, then creates the security database and its user with isql. demarrer launches
 * the server pointed at that folder in its own process group, logging to serveur.log, and returns
 * only once its port accepts connections. arreter stops the whole group, first with SIGTERM and
 * then SIGKILL, and the destructor calls it. Start and stop may then alternate on the same port
 * and folder.
 */
#include "tests/support/ServeurFirebird.h"

#include "tests/support/Processus.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Where the installed server keeps what it reads from its root folder.
const QString kProgramme = QStringLiteral(CALENDRINO_FIREBIRD_SERVEUR);
// Folder of the installed server, from which plugins.conf, firebird.msg and the character sets
// module are copied.
const QString kRacine = QStringLiteral(CALENDRINO_FIREBIRD_RACINE);

// Milliseconds allowed for the server to start listening (30 s) and for each of the two stop
// attempts (20 s).
constexpr int kDelaiDemarrage = 30000;
constexpr int kDelaiArret = 20000;

// Empty text on success; Truncate replaces any earlier content.
QString ecrire(const QString& chemin, const QByteArray& contenu)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        fichier.write(contenu) != contenu.size())
        return u"écriture de %1 : %2"_s.arg(chemin, fichier.errorString());
    return {};
}

QString copier(const QString& source, const QString& cible)
{
    // QFile::copy does not overwrite an existing target, so a second copy into the same folder
    // fails.
    if (!QFile::copy(source, cible))
        return u"copie de %1 vers %2 impossible"_s.arg(source, cible);
    return {};
}

// A port of 127.0.0.1 that nothing listens on now.
quint16 portLibre()
{
    // Port 0 lets the system pick a free one; the listener closes when essai goes, so the port is
    // free again for the server.
    QTcpServer essai;
    if (!essai.listen(QHostAddress::LocalHost, 0))
        return 0;
    return essai.serverPort();
}

} // namespace

ServeurFirebird::ServeurFirebird() = default;

ServeurFirebird::~ServeurFirebird()
{
    arreter();
}

QString ServeurFirebird::nomBase(const QString& fichier) const
{
    // With port 3051 and "x.fdb" in /tmp, this gives "localhost/3051:/tmp/x.fdb".
    return u"localhost/%1:%2"_s.arg(m_port).arg(QFileInfo(fichier).absoluteFilePath());
}

QString ServeurFirebird::sortie() const
{
    // The server appends to this log on every start, so it holds the output of all its runs.
    QFile journal(chemin(u"serveur.log"_s));
    if (!journal.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(journal.readAll());
}

QString ServeurFirebird::preparer()
{
    if (!m_dossier.isValid())
        return u"dossier temporaire du serveur : "_s + m_dossier.errorString();
    if (!QFileInfo(kProgramme).isExecutable())
        return u"serveur Firebird introuvable (%1) : installer le paquet firebird3.0-server"_s.arg(
            kProgramme);
    // Chosen before the configuration because the configuration names it; 0 also marks the server
    // as not prepared for demarrer.
    m_port = portLibre();
    if (m_port == 0)
        return u"aucun port libre sur 127.0.0.1"_s;
    // verrou receives the lock files, and intl holds the character sets module copied below.
    if (!QDir(m_dossier.path()).mkpath(u"verrou"_s) || !QDir(m_dossier.path()).mkpath(u"intl"_s))
        return u"dossiers du serveur impossibles à créer dans "_s + m_dossier.path();

    // Super mode runs one server process, and Srp is the login method the user is created with
    // below.
    const QString configuration = u"RemoteServicePort = %1\n"
                                  u"RemoteBindAddress = 127.0.0.1\n"
                                  u"ServerMode = Super\n"
                                  u"SecurityDatabase = %2\n"
                                  u"AuthServer = Srp\n"
                                  u"UserManager = Srp\n"_s.arg(m_port)
                                      .arg(chemin(u"security3.fdb"_s));
    // Pointed at this folder, the server takes its configuration, messages
    // and character sets module from it. The module is a copy, not a link:
    // the engine resolves links and then no longer recognises the module
    // under the name its configuration gives.
    for (const QString& erreur :
         {ecrire(chemin(u"firebird.conf"_s), configuration.toUtf8()),
          ecrire(chemin(u"databases.conf"_s), {}),
          copier(kRacine + u"/plugins.conf"_s, chemin(u"plugins.conf"_s)),
          copier(kRacine + u"/firebird.msg"_s, chemin(u"firebird.msg"_s)),
          copier(kRacine + u"/intl/libfbintl.so"_s, chemin(u"intl/libfbintl.so"_s))}) {
        // The first failure stops the preparation with its message.
        if (!erreur.isEmpty())
            return erreur;
    }

    // The security database is made by the embedded engine under the same
    // configuration, so that the user lands in the database the server uses.
    QProcess isql;
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(u"FIREBIRD"_s, m_dossier.path());
    environnement.insert(u"FIREBIRD_LOCK"_s, chemin(u"verrou"_s));
    // Removed so that no login from the test environment reaches isql in place of the -user given.
    environnement.remove(u"ISC_USER"_s);
    environnement.remove(u"ISC_PASSWORD"_s);
    isql.setProcessEnvironment(environnement);
    // Merged channels let readAll below return the error messages together with the normal output.
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral(CALENDRINO_ISQL),
               {u"-q"_s, u"-b"_s, u"-user"_s, QString::fromLatin1(utilisateur)});
    isql.write(u"CREATE DATABASE '%1';\nCREATE USER %2 PASSWORD '%3' USING PLUGIN Srp;\nCOMMIT;\n"_s
                   .arg(chemin(u"security3.fdb"_s), QString::fromLatin1(utilisateur),
                        QString::fromLatin1(motDePasse))
                   .toUtf8());
    // Closing standard input ends the script, so isql runs it and exits.
    isql.closeWriteChannel();
    if (const std::optional<QString> echec = calendrino::attendreFin(isql, 60000))
        return u"base de sécurité du serveur impossible à créer : "_s + *echec;
    // A script error that isql reports only through its exit code is caught here, with its merged
    // output.
    if (isql.exitCode() != 0)
        return u"base de sécurité du serveur impossible à créer :\n"_s +
               QString::fromLocal8Bit(isql.readAll());
    return {};
}

QString ServeurFirebird::demarrer()
{
    // m_port stays 0 until preparer succeeds.
    if (m_port == 0)
        return u"serveur non préparé"_s;
    if (enMarche())
        return {};
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(u"FIREBIRD"_s, m_dossier.path());
    environnement.insert(u"FIREBIRD_LOCK"_s, chemin(u"verrou"_s));
    m_processus.setProcessEnvironment(environnement);
    m_processus.setProgram(kProgramme);
    m_processus.setProcessChannelMode(QProcess::MergedChannels);
    // Append keeps the log of earlier runs of the same server.
    m_processus.setStandardOutputFile(chemin(u"serveur.log"_s), QIODevice::Append);
    // The modifier runs in the child between fork and exec.
    m_processus.setChildProcessModifier([] {
        // Its own process group, so that stopping it reaches all of it; and
        // killed with the test process, however that one ends.
        ::setsid();
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    m_processus.start();
    if (!m_processus.waitForStarted())
        return u"le serveur Firebird ne démarre pas : "_s + m_processus.errorString();
    // A successful launch does not mean the server accepts connections yet.
    return attendreEcoute();
}

QString ServeurFirebird::attendreEcoute()
{
    const QDeadlineTimer limite(kDelaiDemarrage);
    while (!limite.hasExpired()) {
        QTcpSocket sonde;
        sonde.connectToHost(QHostAddress::LocalHost, m_port);
        // Each probe waits up to 1 s, so the 30 s limit gives about 30 attempts.
        if (sonde.waitForConnected(1000))
            return {};
        // A server that exits during start-up is reported at once with its log; the 50 ms wait
        // also spaces the probes.
        if (!enMarche() || m_processus.waitForFinished(50))
            return u"le serveur Firebird s'est arrêté au démarrage (code %1) :\n%2"_s
                .arg(m_processus.exitCode())
                .arg(sortie());
    }
    return u"le serveur Firebird n'écoute pas le port %1 :\n%2"_s.arg(m_port).arg(sortie());
}

QString ServeurFirebird::arreter()
{
    if (!enMarche())
        return {};
    const pid_t groupe = static_cast<pid_t>(m_processus.processId());
    ::kill(-groupe, SIGTERM);
    if (!m_processus.waitForFinished(kDelaiArret)) {
        ::kill(-groupe, SIGKILL);
        m_processus.waitForFinished(kDelaiArret);
    }
    if (enMarche())
        return u"le serveur Firebird ne s'arrête pas"_s;
    return {};
}
