#include "tests/cli/AideCli.h"

#include "tests/support/Processus.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace AideCli {

namespace {

QString guillemets(QString texte)
{
    return u'"' + texte.replace(u"\\"_s, u"\\\\"_s).replace(u"\""_s, u"\\\""_s) + u'"';
}

void valeur(QString& texte, const QString& nom, const std::optional<QString>& contenu)
{
    if (contenu)
        texte += guillemets(nom) + u'=' + guillemets(*contenu) + u"\r\n"_s;
}

} // namespace

QByteArray texteRegistre(const Reglages& reglages)
{
    QString texte = u"Windows Registry Editor Version 5.00\r\n\r\n"
                    u"[HKEY_CURRENT_USER\\Software\\Calendrino]\r\n"_s;
    valeur(texte, u"NomBase"_s, reglages.nomBase);
    valeur(texte, u"NumDossier"_s, reglages.numDossier);
    valeur(texte, u"NomDossier"_s, reglages.nomDossier);
    valeur(texte, u"NaissanceTous"_s, reglages.naissanceTous);
    valeur(texte, u"MariagesTous"_s, reglages.mariagesTous);
    valeur(texte, u"DecesDepuis"_s, reglages.decesDepuis);
    if (reglages.cheminHote) {
        texte += u"\r\n[HKEY_CURRENT_USER\\Software\\Genovera\\Path]\r\n"_s;
        valeur(texte, u"PathFileNameBdd"_s, reglages.cheminHote);
    }
    if (reglages.dossierHote) {
        texte += u"\r\n[HKEY_CURRENT_USER\\Software\\Genovera\\Last]\r\n"_s;
        valeur(texte, u"LastNumDossier"_s, reglages.dossierHote);
    }
    return texte.toUtf8();
}

bool ecrire(const QString& fichier, const QByteArray& octets)
{
    QFile f(fichier);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octets) == octets.size();
}

QByteArray lire(const QString& fichier)
{
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void preparer(QProcess& cli, const QStringList& arguments, const QString& registre,
              const QString& maintenant, const Lancement& lancement)
{
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(u"CALENDRINO_REGISTRE"_s, registre);
    environnement.insert(u"LC_ALL"_s, u"fr_FR.UTF-8"_s);
    environnement.insert(u"LD_PRELOAD"_s, QStringLiteral(CALENDRINO_LIBFAKETIME));
    environnement.insert(u"FAKETIME"_s, u"@"_s + maintenant);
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

Resultat lancer(const QStringList& arguments, const QString& registre, const QString& maintenant,
                const Lancement& lancement)
{
    QProcess cli;
    preparer(cli, arguments, registre, maintenant, lancement);
    cli.start();
    Resultat resultat;
    if (const std::optional<QString> echec = calendrino::attendreFin(cli, 120000)) {
        resultat.erreurs = *echec;
        return resultat;
    }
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
    return QJsonDocument::fromJson(json).object().value(liste).toArray();
}

} // namespace AideCli
