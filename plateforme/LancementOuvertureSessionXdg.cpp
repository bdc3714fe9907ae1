/*
 * Writes and removes the user's log-on desktop entry for Calendrino. commande() uses the program's
 * bare name when a PATH lookup of that name reaches the same file, else its absolute path, and
 * adds the wait. creer() escapes that command twice, first as an Exec argument and then as a line
 * value, and writes the whole entry through a save file.
 */
#include "plateforme/LancementOuvertureSession.h"

#include "settings/RegistreFichier.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

// The wait, in seconds, given to the window started at log-on: the session
// may open before the database server is up.
constexpr int kAttente = 60;

// The folder the settings file lives in by default: one rule for both.
QString dossierConfiguration()
{
    return QString::fromStdString(dossierConfigurationUtilisateur().string());
}

// One argument of an Exec line, as the desktop entry rules want it: quoted
// when it holds a reserved character, with ", `, $ and \ escaped inside the
// quotes, and % doubled.
QString argumentExec(const QString& argument)
{
    // Any one of these characters makes the whole argument quoted: a path with a space gives
    // "/home/a b/calendrino", while /opt/calendrino stays bare.
    const QString reserves = u" \t\n\"'\\><~|&;$*?#()`"_s;
    const bool aCiter = std::any_of(argument.begin(), argument.end(),
                                    [&](QChar c) { return reserves.contains(c); });
    QString texte;
    for (const QChar c : argument) {
        if (aCiter && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            texte += u'\\';
        // % is doubled whether the argument is quoted or not, since a single % starts a field code
        // in Exec: 100% becomes 100%%.
        texte += c == u'%' ? u"%%"_s : QString(c);
    }
    return aCiter ? u'"' + texte + u'"' : texte;
}

// A value of a desktop entry line, with the string escapes of its format.
QString valeurEntree(const QString& valeur)
{
    // Runs after argumentExec, so the backslashes that function added are doubled again: the
    // argument a$b becomes "a\$b" and then the line value "a\\$b".
    QString texte;
    for (const QChar c : valeur) {
        if (c == u'\\')
            texte += u"\\\\"_s;
        else if (c == u'\n')
            texte += u"\\n"_s;
        else if (c == u'\t')
            texte += u"\\t"_s;
        else if (c == u'\r')
            texte += u"\\r"_s;
        else
            texte += c;
    }
    return texte;
}

} // namespace

LancementOuvertureSession::LancementOuvertureSession(QString programme)
    : LancementOuvertureSession(dossierConfiguration() + u"/autostart/calendrino.desktop"_s,
                                std::move(programme))
{}

LancementOuvertureSession::LancementOuvertureSession(QString fichier, QString programme)
    : m_fichier(std::move(fichier)), m_programme(std::move(programme))
{}

LancementOuvertureSession LancementOuvertureSession::pourCeProgramme()
{
    return LancementOuvertureSession(QCoreApplication::applicationFilePath());
}

QString LancementOuvertureSession::commande() const
{
    const QFileInfo programme(m_programme);
    const QString trouve = QStandardPaths::findExecutable(programme.fileName());
    // Canonical paths are compared, so a link in PATH that leads to this very program still counts
    // as installed.
    const bool installe =
        !trouve.isEmpty() && QFileInfo(trouve).canonicalFilePath() == programme.canonicalFilePath();
    // For /home/u/build/calendrino, not found in PATH, this gives /home/u/build/calendrino 60; for
    // the program found in PATH as calendrino, it gives calendrino 60.
    return argumentExec(installe ? programme.fileName() : programme.absoluteFilePath()) + u' ' +
           QString::number(kAttente);
}

bool LancementOuvertureSession::existe() const
{
    // isFile follows links, so a link whose target is gone reads as no entry.
    return QFileInfo(m_fichier).isFile();
}

void LancementOuvertureSession::creer() const
{
    const QString dossier = QFileInfo(m_fichier).absolutePath();
    if (!QDir().mkpath(dossier)) {
        throw ErreurLancementSession(
            u"Impossible de créer le dossier %1 pour lancer Calendrino à l'ouverture de session."_s
                .arg(QDir::toNativeSeparators(dossier))
                .toStdString());
    }
    const QString texte = u"[Desktop Entry]\n"
                          u"Type=Application\n"
                          u"Name=Calendrino\n"
                          u"Comment=Les anniversaires du jour, à l'ouverture de session\n"
                          u"Icon=calendrino\n"
                          u"Exec="_s +
                          valeurEntree(commande()) + u"\nTerminal=false\n"_s;
    // The text goes to a temporary file that commit() renames over the entry, so a failure at any
    // step leaves the old entry as it was.
    QSaveFile entree(m_fichier);
    if (!entree.open(QIODevice::WriteOnly) || entree.write(texte.toUtf8()) < 0 ||
        !entree.commit()) {
        throw ErreurLancementSession(
            u"Impossible d'écrire %1 pour lancer Calendrino à l'ouverture de session : %2"_s
                .arg(QDir::toNativeSeparators(m_fichier), entree.errorString())
                .toStdString());
    }
}

void LancementOuvertureSession::supprimer() const
{
    QFile entree(m_fichier);
    // exists() follows links, so a dangling link would seem absent; the isSymLink test still
    // removes it. There is nothing to do only when neither test holds.
    if (!QFileInfo::exists(m_fichier) && !QFileInfo(m_fichier).isSymLink())
        return;
    if (!entree.remove()) {
        throw ErreurLancementSession(
            u"Impossible de supprimer %1 pour ne plus lancer Calendrino à l'ouverture de "
            u"session : %2"_s.arg(QDir::toNativeSeparators(m_fichier), entree.errorString())
                .toStdString());
    }
}

} // namespace calendrino
