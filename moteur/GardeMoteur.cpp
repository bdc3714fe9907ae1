/*
 * Keeps a private Firebird server alive for as long as it is used. garderMoteur takes the life
 * lock on the guard file, prepares the engine root and the security database, and starts the
 * server on a free local port. It then publishes the server's address in a file and polls until a
 * stop, the guard file's removal, the server's end or a long enough idle time. On any failure it
 * removes the address, stops the server and leaves the reason in the error file, so the address is
 * present only while the server listens. The security database is made by this same executable,
 * run as a child with --securite.
 */
#include "moteur/GardeMoteur.h"

#include "db/DossierMoteur.h"
#include "moteur/BaseSecurite.h"
#include "moteur/RacineMoteur.h"
#include "moteur/ServiceFirebird.h"
#include "plateforme/Arret.h"
#include "plateforme/Processus.h"
#include "plateforme/Reseau.h"
#include "plateforme/VerrouVie.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>

#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

const QString kServeur = QStringLiteral(CALENDRINO_FIREBIRD_SERVEUR);
// All in milliseconds: the wait for the server to listen, the wait after terminate before a kill,
// and the polling period; kEssaisDePort is how many ports are tried.
constexpr int kEcouteMax = 15000;
constexpr int kArretMax = 10000;
constexpr int kEssaisDePort = 3;
constexpr int kPause = 1000;

[[noreturn]] void echec(const QString& raison)
{
    throw std::runtime_error(raison.toStdString());
}

QString lire(const QString& chemin)
{
    // A missing or unreadable file reads as an empty string.
    return DossierMoteur::lire(chemin).value_or(QString());
}

// Replaced whole, readable by the user only.
void ecrire(const QString& chemin, const QString& texte)
{
    QSaveFile fichier(chemin);
    // No fallback to writing in place: the new text appears whole by rename or not at all.
    fichier.setDirectWriteFallback(false);
    const QByteArray octets = texte.toUtf8() + '\n';
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size() ||
        !fichier.commit())
        echec(u"%1 : %2"_s.arg(chemin, fichier.errorString()));
    QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString nouveauMotDePasse()
{
    static const QString lettres =
        u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"_s;
    QString motDePasse;
    // Thirty-two characters drawn from the 62 letters and digits with the system generator.
    for (int i = 0; i < 32; ++i)
        motDePasse += lettres.at(QRandomGenerator::system()->bounded(lettres.size()));
    return motDePasse;
}

QProcessEnvironment environnementMoteur(const DossierMoteur& dossier)
{
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(u"FIREBIRD"_s, dossier.racine());
    environnement.insert(u"FIREBIRD_LOCK"_s, dossier.verrous());
    // Inherited credentials are dropped, so they do not stand in for the engine's own.
    environnement.remove(u"ISC_USER"_s);
    environnement.remove(u"ISC_PASSWORD"_s);
    return environnement;
}

// The password, and the security database that holds it: both made anew
// when either is missing or was left half made.
QString preparerSecurite(const DossierMoteur& dossier)
{
    QString motDePasse = lire(dossier.motDePasse());
    // Kept only when the password, the marker of a finished build and the database all exist.
    if (!motDePasse.isEmpty() && QFileInfo::exists(dossier.securitePrete()) &&
        QFileInfo::exists(dossier.securite()))
        return motDePasse;
    // The marker goes before the rebuild, so an interrupted rebuild is seen as unfinished next
    // time.
    QFile::remove(dossier.securitePrete());
    // An existing password is kept, and only the database is rebuilt.
    if (motDePasse.isEmpty()) {
        motDePasse = nouveauMotDePasse();
        ecrire(dossier.motDePasse(), motDePasse);
    }
    QProcess enfant;
    enfant.setProcessEnvironment(environnementMoteur(dossier));
    enfant.setProcessChannelMode(QProcess::MergedChannels);
    // The child gets the engine environment, so the embedded engine it loads works under the
    // engine's root and lock folder and ends with the child.
    enfant.start(QCoreApplication::applicationFilePath(), {u"--securite"_s, dossier.chemin()});
    // Up to 60 s. On a timeout or a failure the child is killed and its merged output becomes the
    // message.
    if (!enfant.waitForFinished(60000) || enfant.exitStatus() != QProcess::NormalExit ||
        enfant.exitCode() != 0) {
        enfant.kill();
        echec(u"base de sécurité %1 impossible à créer : %2"_s.arg(
            dossier.securite(), QString::fromUtf8(enfant.readAll()).trimmed()));
    }
    // Written last, once the child has succeeded.
    ecrire(dossier.securitePrete(), u"oui"_s);
    return motDePasse;
}

// Starts the server on a free port and returns once it listens.
quint16 demarrerServeur(const DossierMoteur& dossier, QProcess& serveur)
{
    if (!QFileInfo(kServeur).isExecutable())
        echec(u"le serveur Firebird %1 est absent (paquet firebird3.0-server)"_s.arg(kServeur));
    serveur.setProgram(kServeur);
    serveur.setProcessEnvironment(environnementMoteur(dossier));
    // Output and errors of every start are appended to one log in the root.
    serveur.setStandardOutputFile(dossier.racine() + u"/serveur.log"_s, QIODevice::Append);
    serveur.setStandardErrorFile(dossier.racine() + u"/serveur.log"_s, QIODevice::Append);
    serveur.setChildProcessModifier(preparerEnfantLie);
    QString raison;
    for (int essai = 0; essai < kEssaisDePort; ++essai) {
        // The port recorded last time is offered first; a missing port file gives 0.
        const quint16 port = portLocalLibre(lire(dossier.port()).toUShort());
        if (port == 0)
            echec(u"aucun port libre sur 127.0.0.1"_s);
        serveur.setArguments({u"-p"_s, QString::number(port)});
        serveur.start();
        if (!serveur.waitForStarted())
            echec(u"%1 : %2"_s.arg(kServeur, serveur.errorString()));
        const QDeadlineTimer limite(kEcouteMax);
        // Polls every 20 ms for up to 15 s, leaving early if the server exits.
        while (!limite.hasExpired() && serveur.state() == QProcess::Running &&
               !portLocalEcoute(port))
            serveur.waitForFinished(20);
        if (serveur.state() == QProcess::Running && portLocalEcoute(port)) {
            // The port is recorded only once the server listens on it.
            ecrire(dossier.port(), QString::number(port));
            return port;
        }
        // Taken meanwhile by another program, or the server failed: its log says.
        serveur.kill();
        // After a failure the next try gets a new port, up to kEssaisDePort times, and the last
        // reason is thrown when all tries fail.
        serveur.waitForFinished();
        raison = u"le serveur Firebird n'écoute pas le port %1 (voir %2/serveur.log et "
                 u"%2/firebird.log)"_s.arg(port)
                     .arg(dossier.racine());
    }
    echec(raison);
}

void arreterServeur(QProcess& serveur)
{
    if (serveur.state() == QProcess::NotRunning)
        return;
    // A polite stop first, then a kill after kArretMax.
    serveur.terminate();
    if (!serveur.waitForFinished(kArretMax)) {
        serveur.kill();
        serveur.waitForFinished();
    }
}

// Serves until a stop, the server's end, the folder's removal, or
// `inactivite` seconds without a connection.
void servir(const DossierMoteur& dossier, QProcess& serveur, const QString& adresse,
            const QString& motDePasse, int inactivite)
{
    // `inactivite` seconds as milliseconds: 600 gives 600000, while 0 lets the first idle check
    // end serving.
    QDeadlineTimer repos(inactivite * 1000);
    // One check per pause; the loop ends when attendreSaufArret reports a stop.
    while (attendreSaufArret(kPause)) {
        if (!QFileInfo::exists(dossier.garde()))
            return;
        if (serveur.state() != QProcess::Running) {
            // A crash (a full disk under its lock files) or a kill: the
            // programs say so rather than a lost connection alone.
            echec(u"le serveur Firebird s'est arrêté (%1 %2 ; voir %3/firebird.log)"_s
                      .arg(serveur.exitStatus() == QProcess::CrashExit ? u"signal"_s : u"statut"_s)
                      .arg(serveur.exitCode())
                      .arg(dossier.racine()));
        }
        // A count that fails is taken as no connection, so it does not keep the server alive.
        const std::optional<int> connexions = nombreDeConnexions(adresse, u"SYSDBA"_s, motDePasse);
        if (connexions.value_or(0) > 0) {
            repos = QDeadlineTimer(inactivite * 1000);
            continue;
        }
        if (!repos.hasExpired())
            continue;
        // Withdrawn first, so that no program takes the address as the
        // server goes; one that read it just before has connected by now.
        QFile::remove(dossier.adresse());
        // A fifth of a pause later, a connection made meanwhile puts the address back and restarts
        // the idle time; otherwise, or on a stop during the wait, serving ends.
        if (attendreSaufArret(kPause / 5) &&
            nombreDeConnexions(adresse, u"SYSDBA"_s, motDePasse).value_or(0) > 0) {
            ecrire(dossier.adresse(), adresse);
            repos = QDeadlineTimer(inactivite * 1000);
            continue;
        }
        return;
    }
}

// For the programs waiting for the engine; on standard error too, should
// the folder take nothing more (a full disk).
void signalerEchec(const DossierMoteur& dossier, const QString& raison)
{
    std::fprintf(stderr, "calendrino-moteur : %s\n", qPrintable(raison));
    QFile fichier(dossier.erreur());
    // Truncated, so the file holds only the latest reason.
    if (fichier.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fichier.write(raison.toUtf8());
}

} // namespace

int garderMoteur(const DossierMoteur& dossier, int inactivite)
{
    intercepterArrets();
    // `prise` lives to the end of the function, so the lock stays held while the server runs.
    std::variant<std::optional<VerrouVie>, QString> prise = VerrouVie::prendre(dossier.garde());
    if (const QString* raison = std::get_if<QString>(&prise)) {
        signalerEchec(dossier, u"%1 : %2"_s.arg(dossier.garde(), *raison));
        return 1;
    }
    // No lock and no reason: nothing to keep, exit 0.
    if (!std::get<std::optional<VerrouVie>>(prise))
        return 0;

    // An address left from an earlier run is withdrawn before the new server exists.
    QFile::remove(dossier.adresse());
    QProcess serveur;
    try {
        preparerRacine(dossier);
        const QString motDePasse = preparerSecurite(dossier);
        const QString adresse = u"127.0.0.1/%1"_s.arg(demarrerServeur(dossier, serveur));
        // Published only after the server listens; the error file of an earlier failure is then
        // withdrawn.
        ecrire(dossier.adresse(), adresse);
        QFile::remove(dossier.erreur());
        servir(dossier, serveur, adresse, motDePasse, inactivite);
    } catch (const std::exception& erreur) {
        // The address goes before the server stops, in the same order as on a normal end.
        QFile::remove(dossier.adresse());
        arreterServeur(serveur);
        signalerEchec(dossier, QString::fromUtf8(erreur.what()));
        return 1;
    }
    QFile::remove(dossier.adresse());
    arreterServeur(serveur);
    return 0;
}

// Builds the security database in the current process with the password read from its file, which
// is empty when the file is missing; any error goes to standard error with exit code 1.
int creerSecurite(const DossierMoteur& dossier)
{
    try {
        creerBaseSecurite(dossier, lire(dossier.motDePasse()));
    } catch (const std::exception& erreur) {
        std::fprintf(stderr, "%s\n", erreur.what());
        return 1;
    }
    return 0;
}

} // namespace calendrino
