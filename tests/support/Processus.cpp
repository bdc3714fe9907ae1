#include "tests/support/Processus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

std::optional<QString> attendreFin(QProcess& processus, int delai)
{
    const QString nom = QFileInfo(processus.program()).fileName();
    // Checked first so that a program that cannot be launched is reported with QProcess's reason
    // rather than as a timeout.
    if (!processus.waitForStarted())
        return u"%1 ne démarre pas : %2"_s.arg(nom, processus.errorString());
    QString echec;
    if (!processus.waitForFinished(delai)) {
        // A delay of 60000 is reported as "60 s".
        echec = u"%1 n'a pas fini en %2 s"_s.arg(nom).arg(delai / 1000);
        processus.kill();
        // Waiting after the kill lets the process be reaped and its remaining output be read
        // below.
        processus.waitForFinished();
    } else if (processus.exitStatus() != QProcess::NormalExit) {
        echec = u"%1 s'est arrêté brutalement (%2)"_s.arg(nom, processus.errorString());
    } else {
        // Output is left unread here, so the caller can still read it.
        return std::nullopt;
    }
    const QString sortie = QString::fromLocal8Bit(processus.readAllStandardOutput() +
                                                  processus.readAllStandardError());
    return sortie.isEmpty() ? echec : echec + u" :\n"_s + sortie;
}

bool ecrireProgrammeTemoin(const QString& chemin)
{
    if (!QDir().mkpath(QFileInfo(chemin).absolutePath()))
        return false;
    QFile programme(chemin);
    const QByteArray texte = "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"$MARQUE\"\n";
    // Only the owner may read, write and run the script.
    return programme.open(QIODevice::WriteOnly) && programme.write(texte) == texte.size() &&
           programme.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace calendrino
