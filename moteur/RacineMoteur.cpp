/*
 * Builds the engine's root folder from the system's Firebird installation. preparerRacine creates
 * the root and the locks folder, writes the root's own configuration file, links every other
 * system entry, then copies the character sets module. Each step leaves an entry that is already
 * right as it is, so running it on every start changes only what differs. Every failure goes
 * through echec as a std::runtime_error that carries the path and the reason.
 */
#include "moteur/RacineMoteur.h"

#include "db/DossierMoteur.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

// The system's Firebird folder, fixed when the program is built. Every link, the include line and
// the copied module point into it.
const QString kRacineSysteme = QStringLiteral(CALENDRINO_FIREBIRD_RACINE);

[[noreturn]] void echec(const QString& chemin, const QString& raison)
{
    throw std::runtime_error(u"%1 : %2"_s.arg(chemin, raison).toStdString());
}

// A missing or unreadable file gives an empty array, the same as an empty file; copierModuleIntl
// treats empty as a failure.
QByteArray contenu(const QString& chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    return fichier.readAll();
}

// Replaces `chemin` by `octets` in one rename, when it holds anything else.
void ecrireSiDifferent(const QString& chemin, const QByteArray& octets)
{
    const QFileInfo actuel(chemin);
    if (actuel.isSymLink()) {
        // QSaveFile would write through it, into the file it names.
        if (!QFile::remove(chemin))
            echec(chemin, u"lien impossible à retirer"_s);
    } else if (actuel.isFile() && contenu(chemin) == octets) {
        // The file already holds exactly these bytes, so nothing is written and its inode and
        // modification time stay as they were.
        return;
    }
    QSaveFile fichier(chemin);
    // If QSaveFile cannot make its temporary file beside the target, it fails rather than writing
    // into the target in place, so a reader never meets a half-written file.
    fichier.setDirectWriteFallback(false);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size() ||
        !fichier.commit())
        echec(chemin, fichier.errorString());
}

QString configuration(const DossierMoteur& dossier)
{
    return u"# The user's own Firebird server for Calendrino: the system's configuration,\n"
           u"# served on the loopback interface to this user's programs only.\n"
           u"include %1/firebird.conf\n"
           u"ServerMode = Super\n"
           u"RemoteBindAddress = 127.0.0.1\n"
           u"SecurityDatabase = %2\n"
           u"AuthServer = Srp\n"
           u"UserManager = Srp\n"
           u"WireCrypt = Disabled\n"_s.arg(kRacineSysteme, dossier.securite());
}

void lierFichiersSysteme(const QString& racine)
{
    // Hidden entries are not listed because QDir::Hidden is absent; QDir::System lets broken links
    // and special files through.
    const QStringList entrees =
        QDir(kRacineSysteme).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    if (entrees.isEmpty())
        echec(kRacineSysteme, u"dossier vide ou absent"_s);
    for (const QString& nom : entrees) {
        // firebird.conf is written by preparerRacine and intl is copied by copierModuleIntl; a
        // link in either place would take their place.
        if (nom == u"firebird.conf" || nom == u"intl")
            continue;
        const QString cible = kRacineSysteme + u'/' + nom;
        const QString lien = racine + u'/' + nom;
        const QFileInfo actuel(lien);
        // A link that already names the right target is kept, so a second run makes no change
        // here.
        if (actuel.isSymLink() && actuel.symLinkTarget() == cible)
            continue;
        // Whatever stands there, such as a stale link or a file, is removed first because
        // QFile::link does not replace an entry. A failed removal is left for link to report.
        QFile::remove(lien);
        if (!QFile::link(cible, lien))
            echec(lien, u"lien vers %1 impossible"_s.arg(cible));
    }
}

// A copy, not a link: the engine resolves links, and then no longer
// recognises the module under the name its configuration gives.
void copierModuleIntl(const QString& racine)
{
    const QString dossier = racine + u"/intl"_s;
    // A link named intl is removed so that mkpath makes a folder of the root's own and the copy
    // lands in it, not through the link.
    if (QFileInfo(dossier).isSymLink())
        QFile::remove(dossier);
    if (!QDir().mkpath(dossier))
        echec(dossier, u"création impossible"_s);
    const QString source = kRacineSysteme + u"/intl/libfbintl.so"_s;
    const QByteArray module = contenu(source);
    if (module.isEmpty())
        echec(source, u"lecture impossible"_s);
    ecrireSiDifferent(dossier + u"/libfbintl.so"_s, module);
}

} // namespace

// The folders come first because the configuration file, the links and the module all go inside
// racine.
void preparerRacine(const DossierMoteur& dossier)
{
    const QString racine = dossier.racine();
    if (!QDir().mkpath(racine))
        echec(racine, u"création impossible"_s);
    if (!QDir().mkpath(dossier.verrous()))
        echec(dossier.verrous(), u"création impossible"_s);
    ecrireSiDifferent(racine + u"/firebird.conf"_s, configuration(dossier).toUtf8());
    lierFichiersSysteme(racine);
    copierModuleIntl(racine);
}

} // namespace calendrino
