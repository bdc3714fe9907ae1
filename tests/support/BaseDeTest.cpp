/*
 * Builds a Firebird database file for a test by writing one isql script to a temporary file and
 * running isql-fb on it. The script is a CREATE DATABASE statement, then schema.sql, then the
 * caller's scripts, then COMMIT. The embedded engine is prepared before anything else. Every
 * failure comes back as text: the engine, an unreadable script, the temporary file, the wait on
 * isql-fb, or its exit code. An empty text means success.
 */
#include "tests/support/BaseDeTest.h"

#include "db/ErreurBase.h"
#include "db/MoteurEmbarque.h"
#include "tests/support/Processus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

namespace BaseDeTest {

QString fixture(const QString& nom)
{
    return QStringLiteral(CALENDRINO_FIXTURES "/") + nom;
}

static QString lire(const QString& chemin, QString* erreur)
{
    // Relative names are looked up under the fixtures folder, while absolute paths are used as
    // they are.
    QFile fichier(QFileInfo(chemin).isAbsolute() ? chemin : fixture(chemin));
    if (!fichier.open(QIODevice::ReadOnly)) {
        *erreur =
            QStringLiteral("lecture de %1 : %2").arg(fichier.fileName(), fichier.errorString());
        return {};
    }
    return QString::fromUtf8(fichier.readAll());
}

QString creer(const QString& fichier, const QStringList& scripts)
{
    try {
        calendrino::preparerMoteurEmbarque();
    } catch (const calendrino::ErreurBase& erreur) {
        return erreur.message();
    }
    // Any earlier file is removed so that CREATE DATABASE starts from no file at that path.
    QFile::remove(fichier);

    // Single quotes in the path are doubled to keep it one SQL literal, so /tmp/l'an.fdb is
    // written as '/tmp/l''an.fdb'.
    QString texte = QStringLiteral("SET SQL DIALECT 3;\nCREATE DATABASE '%1' USER 'SYSDBA' "
                                   "PASSWORD 'masterkey' PAGE_SIZE 8192 "
                                   "DEFAULT CHARACTER SET ISO8859_1;\n")
                        .arg(QString(fichier).replace(QLatin1Char('\''), QStringLiteral("''")));
    QString erreur;
    // schema.sql always runs first, before the caller's scripts.
    for (const QString& script : QStringList{QStringLiteral("schema.sql")} + scripts) {
        texte += lire(script, &erreur) + QLatin1Char('\n');
        // erreur starts empty and only lire fills it, so the first unreadable script stops the
        // build.
        if (!erreur.isEmpty())
            return erreur;
    }
    texte += QStringLiteral("COMMIT;\n");

    QTemporaryFile source(QDir::tempPath() + QStringLiteral("/calendrino-base-XXXXXX.sql"));
    if (!source.open())
        return QStringLiteral("script temporaire : ") + source.errorString();
    source.write(texte.toUtf8());
    // The data is flushed so isql-fb reads the whole script, and the temporary file is kept until
    // this function returns.
    source.flush();

    QProcess isql;
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral(CALENDRINO_ISQL),
               {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-ch"),
                QStringLiteral("UTF8"), QStringLiteral("-i"), source.fileName()});
    // Any text that attendreFin returns is reported as the error.
    if (const std::optional<QString> echec = calendrino::attendreFin(isql, 120000))
        return *echec;
    const QString sortie = QString::fromUtf8(isql.readAll());
    if (isql.exitCode() != 0)
        return QStringLiteral("isql-fb a échoué sur %1 :\n%2").arg(fichier, sortie);
    return {};
}

} // namespace BaseDeTest
