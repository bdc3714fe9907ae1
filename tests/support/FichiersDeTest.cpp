/*
 * Turns ReglagesDeTest into a registry export text and provides small file write and read helpers.
 * texteRegistre always writes the program's key. It adds the host program's Path and Last keys
 * only when their values are set.
 */
#include "tests/support/FichiersDeTest.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

QString guillemets(QString texte)
{
    // Backslashes are doubled before quotes are escaped, or the backslash added for a quote would
    // be doubled too: C:\a"b becomes "C:\\a\"b".
    return u'"' + texte.replace(u"\\"_s, u"\\\\"_s).replace(u"\""_s, u"\\\""_s) + u'"';
}

void valeur(QString& texte, const QString& nom, const std::optional<QString>& contenu)
{
    // An absent value writes no line, while an empty one writes "Nom"="".
    if (contenu)
        texte += guillemets(nom) + u'=' + guillemets(*contenu) + u"\r\n"_s;
}

} // namespace

QByteArray texteRegistre(const ReglagesDeTest& reglages)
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

bool ecrireFichier(const QString& fichier, const QByteArray& octets)
{
    QFile f(fichier);
    // A short write counts as failure.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octets) == octets.size();
}

QByteArray contenuFichier(const QString& fichier)
{
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(illisible)");
}

} // namespace calendrino
