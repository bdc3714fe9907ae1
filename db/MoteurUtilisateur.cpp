/*
 * Joins the user's own engine by polling its folder. A keeper whose lock is held publishes an
 * address and a password as files, and rejoindreMoteur() returns both once they are read. When no
 * keeper holds the lock, the keeper program is launched detached, at most three times, each launch
 * given a grace period to take its lock. The wait ends early on any reason a launched keeper wrote
 * to its error file. The two other functions classify database names and rewrite them for that
 * engine.
 */
#include "db/MoteurUtilisateur.h"

#include "db/DossierMoteur.h"
#include "db/ErreurBase.h"
#include "plateforme/Arret.h"
#include "plateforme/Plateforme.h"
#include "plateforme/Processus.h"
#include "plateforme/VerrouVie.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

// An engine that starts for the first time makes its security database.
constexpr int kDelaiDemarrage = 30000;
// Time a keeper just launched has to take its lock before it counts as gone.
constexpr int kDelaiGarde = 3000;
// Pause between two polls, passed to attendreSaufArret, which also reports a stop request.
constexpr int kPause = 20;
// Launches tried before giving up on the keeper.
constexpr int kLancementsMax = 3;

[[noreturn]] void echec(const DossierMoteur& dossier, const QString& raison)
{
    throw ErreurBase(u"Moteur Firebird de l'utilisateur (%1) : %2"_s.arg(
        QDir::toNativeSeparators(dossier.chemin()), raison));
}

QString programmeGarde()
{
    // The program beside the application comes first, then the build-tree path; with neither
    // executable, the first candidate is returned so the launch failure names it.
    QStringList candidats;
    if (QCoreApplication::instance()) {
        candidats.append(QCoreApplication::applicationDirPath() + u'/' +
                         QStringLiteral(CALENDRINO_GARDE_RELATIF));
    }
    candidats.append(QStringLiteral(CALENDRINO_GARDE_CONSTRUIT));
    for (const QString& candidat : candidats) {
        if (QFileInfo(candidat).isExecutable())
            return QFileInfo(candidat).canonicalFilePath();
    }
    return candidats.constFirst();
}

// Why the keeper ended, as it wrote it; the folder may have had no room left.
std::optional<QString> raisonGarde(const DossierMoteur& dossier)
{
    QFile fichier(dossier.erreur());
    // An error file that cannot be opened means no reason, so the caller keeps waiting.
    if (!fichier.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString raison = QString::fromUtf8(fichier.readAll()).trimmed();
    if (raison.isEmpty())
        return u"le gardien du moteur s'est arrêté sans pouvoir écrire pourquoi (dossier plein ?)"_s;
    return raison;
}

void preparer(const DossierMoteur& dossier)
{
    if (dossier.chemin().isEmpty())
        echec(dossier, u"l'utilisateur n'a pas de dossier personnel"_s);
    const QFileInfo parent(QFileInfo(dossier.chemin()).absolutePath());
    // The parent is created first, and its failure is reported under its own path rather than the
    // engine folder's.
    if (!parent.isDir() && !QDir().mkpath(parent.absoluteFilePath()))
        echec(dossier, u"le dossier %1 ne peut être créé"_s.arg(parent.absoluteFilePath()));
    if (const std::optional<QString> raison = preparerDossierPrive(dossier.chemin()))
        echec(dossier, *raison);
}

} // namespace

AccesMoteur rejoindreMoteur()
{
    const DossierMoteur dossier = DossierMoteur::duProcessus();
    preparer(dossier);
    const QDeadlineTimer limite(kDelaiDemarrage);
    // A default QDeadlineTimer never expires, which is why the first launch depends on lancements
    // being zero rather than on this timer.
    QDeadlineTimer graceGarde;
    int lancements = 0;
    for (;;) {
        if (VerrouVie::tenu(dossier.garde())) {
            const std::optional<QString> adresse = DossierMoteur::lire(dossier.adresse());
            const std::optional<QString> motDePasse = DossierMoteur::lire(dossier.motDePasse());
            // A held lock is not enough: the keeper may not have written its files yet, and an
            // empty address counts as not written.
            if (adresse && motDePasse && !adresse->isEmpty())
                return {*adresse, u"SYSDBA"_s, *motDePasse};
        } else if (lancements == 0 || graceGarde.hasExpired()) {
            // No keeper, or the last one ended: a stale address means nothing.
            if (const std::optional<QString> raison = raisonGarde(dossier);
                raison && lancements > 0)
                echec(dossier, *raison);
            if (lancements == kLancementsMax)
                echec(dossier, u"le gardien %1 ne démarre pas"_s.arg(programmeGarde()));
            // A reason left from before this call's first launch is ignored and removed here, so
            // only a keeper launched by this call can end the wait with its reason.
            QFile::remove(dossier.erreur());
            if (const std::optional<QString> raison =
                    lancerDetache(programmeGarde(), {dossier.chemin()}))
                echec(dossier, u"lancement de %1 impossible : %2"_s.arg(programmeGarde(), *raison));
            ++lancements;
            // The new keeper gets kDelaiGarde ms to take its lock before the next launch is tried.
            graceGarde = QDeadlineTimer(kDelaiGarde);
        } else if (const std::optional<QString> raison = raisonGarde(dossier)) {
            // Within the grace period, a keeper that already wrote a reason has failed, so the
            // wait ends now.
            echec(dossier, *raison);
        }
        // This 30 s limit covers every launch together, so relaunching never extends it.
        if (limite.hasExpired())
            echec(dossier, u"le moteur ne répond pas après %1 s"_s.arg(kDelaiDemarrage / 1000));
        if (!attendreSaufArret(kPause))
            echec(dossier, u"arrêt demandé"_s);
    }
}

bool estFichierLocal(const QString& nom)
{
    static const QRegularExpression protocole(u"^(inet4?|inet6|wnet|xnet)://"_s,
                                              QRegularExpression::CaseInsensitiveOption);
    if (protocole.match(nom).hasMatch())
        return false;
    // Example: a name with no colon gives -1 and is local; "host:/data/a.fdb" has its first colon
    // at 4 and belongs to a server.
    return nom.indexOf(u':') <= 0;
}

QString nomPourMoteur(const QString& adresse, const QString& nom)
{
    const QFileInfo fichier(nom);
    // Example: with address A, "data/a.fdb" becomes A: plus its absolute path from the current
    // folder; a bare "demo" that is no file here stays A:demo.
    const bool chemin = nom.contains(u'/') || fichier.exists();
    return adresse + u':' + (chemin && !nom.isEmpty() ? fichier.absoluteFilePath() : nom);
}

} // namespace calendrino
