/*
 * Runs the real calendrino-cli from tests: preparer builds its environment (settings file, French
 * locale, a faked clock through libfaketime, one engine folder per moment) and its output file,
 * and lancer calls it, then waits up to two minutes and gathers status and streams. surUnTerminal
 * must come after preparer, since it wraps the program and arguments already set.
 */
#include "tests/cli/AideCli.h"

#include "tests/support/Processus.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <clocale>
#include <cstring>
#include <locale.h>

using namespace Qt::Literals::StringLiterals;

namespace AideCli {

namespace {

// The locale calendrino-cli runs in, as a French user's programs do.
constexpr char kLocale[] = "fr_FR.UTF-8";

} // namespace

// The message is copied into a QString before the locale is freed.
QString raisonSysteme(int erreur)
{
    // A system without that locale runs the program in the C locale.
    locale_t locale = ::newlocale(LC_ALL_MASK, kLocale, locale_t(nullptr));
    if (locale == locale_t(nullptr))
        locale = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QString raison = QString::fromUtf8(::strerror_l(erreur, locale));
    ::freelocale(locale);
    return raison;
}

void preparer(QProcess& cli, const QStringList& arguments, const QString& registre,
              const QString& maintenant, const Lancement& lancement)
{
    // The test's own environment is the base, so whatever it sets stays unless replaced below.
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(u"CALENDRINO_REGISTRE"_s, registre);
    environnement.insert(u"LC_ALL"_s, QString::fromLatin1(kLocale));
    environnement.insert(u"LD_PRELOAD"_s, QStringLiteral(CALENDRINO_LIBFAKETIME));
    // libfaketime's "@" form starts the clock at that moment and lets it run on.
    environnement.insert(u"FAKETIME"_s, u"@"_s + maintenant);
    // The engine's CURRENT_DATE is its server's clock: one engine per moment.
    if (environnement.contains(u"CALENDRINO_MOTEUR"_s)) {
        QString moment = maintenant;
        // "2009-02-09 10:00:00" becomes "2009-02-09-10-00-00", appended as a subfolder of the
        // engine's folder.
        moment.replace(QRegularExpression(u"[^0-9]"_s), u"-"_s);
        environnement.insert(u"CALENDRINO_MOTEUR"_s,
                             environnement.value(u"CALENDRINO_MOTEUR"_s) + u'/' + moment);
    }
    // The run's own variables come after the defaults so they replace them, and ajuster runs last
    // so it can also remove any of them.
    for (const auto& [nom, valeur] : lancement.variables)
        environnement.insert(nom, valeur);
    if (lancement.ajuster)
        lancement.ajuster(environnement);
    cli.setProcessEnvironment(environnement);
    if (!lancement.sortieVers.isEmpty()) {
        cli.setStandardOutputFile(lancement.sortieVers, lancement.ajouterALaSortie
                                                            ? QIODevice::Append
                                                            : QIODevice::Truncate);
    }
    if (!lancement.dossierDeTravail.isEmpty())
        cli.setWorkingDirectory(lancement.dossierDeTravail);
    cli.setProgram(QStringLiteral(CALENDRINO_CLI));
    cli.setArguments(arguments);
}

void surUnTerminal(QProcess& cli, const QString& script)
{
    // Each part is wrapped in single quotes for the shell that script runs, which is why an
    // argument holding one would break the line.
    QString ligne = u"'"_s + cli.program() + u"'"_s;
    for (const QString& argument : cli.arguments())
        ligne += u" '"_s + argument + u"'"_s;
    cli.setProgram(script);
    // With util-linux script: -q quiet, -e its child's exit status, -c the command, and /dev/null
    // as the typescript so nothing is kept on disk.
    cli.setArguments({u"-qec"_s, ligne, u"/dev/null"_s});
    // A terminal shows both streams mixed, so they are read as one.
    cli.setProcessChannelMode(QProcess::MergedChannels);
}

Resultat lancer(const QStringList& arguments, const QString& registre, const QString& maintenant,
                const Lancement& lancement)
{
    QProcess cli;
    preparer(cli, arguments, registre, maintenant, lancement);
    cli.start();
    Resultat resultat;
    // On failure statut stays -1 and nothing is read from the streams.
    if (const std::optional<QString> echec = calendrino::attendreFin(cli, 120000)) {
        resultat.erreurs = *echec;
        return resultat;
    }
    // Output stays bytes, since it may be an export not meant as text.
    resultat.sortie = cli.readAllStandardOutput();
    resultat.erreurs = QString::fromUtf8(cli.readAllStandardError());
    resultat.statut = cli.exitCode();
    return resultat;
}

Resultat lancer(const QStringList& arguments, const QString& registre, const QString& maintenant,
                const QString& sortieVers)
{
    Lancement lancement;
    lancement.sortieVers = sortieVers;
    return lancer(arguments, registre, maintenant, lancement);
}

QJsonArray listeJson(const QByteArray& json, const QString& liste)
{
    // Text that is not JSON, or a missing list, gives an empty array.
    return QJsonDocument::fromJson(json).object().value(liste).toArray();
}

} // namespace AideCli
