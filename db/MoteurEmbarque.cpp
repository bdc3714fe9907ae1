#include "db/MoteurEmbarque.h"

#include "db/ArretFirebird.h"
#include "db/ErreurBase.h"
#include "plateforme/Plateforme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtGlobal>

#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

const QString kRacineSysteme = QStringLiteral(CALENDRINO_FIREBIRD_RACINE);

QString dossierPrive()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isWritable())
        base = QDir::tempPath();
    const QString dossier = base + u"/calendrino-firebird-"_s + identifiantUtilisateur();
    if (const std::optional<QString> echec = preparerDossierPrive(dossier)) {
        throw ErreurBase(
            u"Dossier des verrous Firebird « %1 » inutilisable : %2"_s.arg(dossier, *echec));
    }
    return dossier;
}

[[noreturn]] void racineInutilisable(const QString& racine, const QString& raison)
{
    throw ErreurBase(
        u"Configuration Firebird « %1 » impossible à préparer : %2"_s.arg(racine, raison));
}

void ecrireSiDifferent(const QString& chemin, const QByteArray& contenu, const QString& racine)
{
    QFile actuel(chemin);
    if (actuel.open(QIODevice::ReadOnly) && actuel.readAll() == contenu)
        return;
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(contenu) != contenu.size() ||
        !fichier.commit())
        racineInutilisable(racine, fichier.errorString());
}

// The character sets module is a copy, not a link: the engine resolves
// links, and then no longer recognises the module under the name its
// configuration gives ($(root)/intl/fbintl).
void copierModuleIntl(const QString& racine)
{
    const QString dossier = racine + u"/intl"_s;
    const QFileInfo ancien(dossier);
    if (ancien.isSymLink())
        QFile::remove(dossier);
    if (!QDir().mkpath(dossier))
        racineInutilisable(racine, u"le dossier intl ne peut être créé"_s);
    const QString source = kRacineSysteme + u"/intl/libfbintl.so"_s;
    const QString copie = dossier + u"/libfbintl.so"_s;
    const QFileInfo systeme(source);
    const QFileInfo actuelle(copie);
    if (actuelle.exists() && actuelle.size() == systeme.size() &&
        actuelle.lastModified() >= systeme.lastModified())
        return;
    // Put in place whole, as another process may load it meanwhile.
    const QString provisoire = copie + u".%1"_s.arg(QCoreApplication::applicationPid());
    QFile::remove(provisoire);
    if (!QFile::copy(source, provisoire) || !QFile::rename(provisoire, copie)) {
        QFile::remove(provisoire);
        if (!QFileInfo::exists(copie))
            racineInutilisable(racine, u"copie de %1 impossible"_s.arg(source));
    }
}

// The engine's root: the system's, but for the server mode. Two processes
// setting it up at once write the same things.
void preparerRacine(const QString& racine)
{
    if (!QDir().mkpath(racine))
        racineInutilisable(racine, u"le dossier ne peut être créé"_s);
    const QByteArray configuration =
        u"# Calendrino's embedded engine: the system's configuration, in the mode that\n"
        u"# shares a database file with the other processes using this root and the\n"
        u"# same lock folder.\n"
        u"include %1/firebird.conf\n"
        u"ServerMode = SuperClassic\n"_s.arg(kRacineSysteme)
            .toUtf8();
    ecrireSiDifferent(racine + u"/firebird.conf"_s, configuration, racine);

    const QStringList entrees =
        QDir(kRacineSysteme).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    if (entrees.isEmpty())
        racineInutilisable(racine, u"%1 est vide ou absent"_s.arg(kRacineSysteme));
    for (const QString& nom : entrees) {
        if (nom == u"firebird.conf" || nom == u"intl")
            continue;
        const QString cible = kRacineSysteme + u'/' + nom;
        const QString lien = racine + u'/' + nom;
        const QFileInfo actuel(lien);
        if (actuel.isSymLink() && actuel.symLinkTarget() == cible)
            continue;
        QFile::remove(lien);
        if (!QFile::link(cible, lien) && QFileInfo(lien).symLinkTarget() != cible)
            racineInutilisable(racine, u"lien vers %1 impossible"_s.arg(cible));
    }
    copierModuleIntl(racine);
}

EnvironnementFirebird preparer()
{
    const bool verrouDonne = qEnvironmentVariableIsSet("FIREBIRD_LOCK");
    const bool racineDonnee = qEnvironmentVariableIsSet("FIREBIRD");
    if (!verrouDonne || !racineDonnee) {
        const QString prive = dossierPrive();
        if (!verrouDonne)
            qputenv("FIREBIRD_LOCK", QFile::encodeName(prive));
        if (!racineDonnee) {
            const QString racine = prive + u"/racine"_s;
            preparerRacine(racine);
            qputenv("FIREBIRD", QFile::encodeName(racine));
        }
    }
    suivreArretsFirebird();
    return {qEnvironmentVariable("FIREBIRD"), qEnvironmentVariable("FIREBIRD_LOCK")};
}

} // namespace

EnvironnementFirebird preparerMoteurEmbarque()
{
    // Once the engine has read them, changing them would mean nothing.
    static std::once_flag fait;
    static EnvironnementFirebird environnement;
    std::call_once(fait, [] { environnement = preparer(); });
    return environnement;
}

} // namespace calendrino
