/*
 * Helpers for tests that watch the program from outside. arreterParSignal sends a raw signal to a
 * running process and reports how and how fast it ended. attendreAttachements opens its own
 * Firebird connection and polls the monitoring tables until the wanted count of other connections
 * is reached or time runs out. Both return what happened rather than failing the test themselves.
 */
#include "tests/support/Programme.h"

#include "db/Identifiants.h"
#include "db/MoteurUtilisateur.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <csignal>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

FinDeProgramme arreterParSignal(QProcess& processus, int signal, int delai)
{
    FinDeProgramme fin;
    // Started before the signal, so the time includes its delivery.
    QElapsedTimer chrono;
    chrono.start();
    ::kill(static_cast<pid_t>(processus.processId()), signal);
    fin.termine = processus.waitForFinished(delai);
    if (!fin.termine) {
        // After a timeout the process is killed and reaped, and the duration, signal flag and
        // status keep their defaults.
        processus.kill();
        processus.waitForFinished();
    } else {
        fin.millisecondes = chrono.elapsed();
        fin.tueParSignal = processus.exitStatus() == QProcess::CrashExit;
        fin.statut = processus.exitCode();
    }
    fin.sortie =
        QString::fromUtf8(processus.readAllStandardOutput() + processus.readAllStandardError());
    return fin;
}

std::optional<QString> attendreAttachements(const QString& nomBase, int nombre, int delai)
{
    // The connection name comes from the address of nomBase, so it differs from the application's
    // default connection.
    const QString nom = u"attachements-%1"_s.arg(reinterpret_cast<quintptr>(&nomBase));
    std::optional<QString> echec;
    {
        QSqlDatabase base = QSqlDatabase::addDatabase(u"QIBASE"_s, nom);
        Identifiants identifiants = identifiantsConnexion();
        base.setDatabaseName(nomBase);
        // A local file is reached through the engine that rejoindreMoteur gives, with that
        // engine's address in the name and its login.
        if (estFichierLocal(nomBase)) {
            const AccesMoteur acces = rejoindreMoteur();
            base.setDatabaseName(nomPourMoteur(acces.adresse, nomBase));
            identifiants = {acces.utilisateur, acces.motDePasse};
        }
        if (!base.open(identifiants.utilisateur, identifiants.motDePasse)) {
            echec = base.lastError().text();
        } else {
            const QDeadlineTimer limite(delai);
            // Stays -1 when no query succeeds, and the failure message then shows -1.
            int vus = -1;
            for (;;) {
                // Each transaction sees the monitoring tables anew.
                base.transaction();
                QSqlQuery requete(base);
                // System attachments and this very connection are left out, so only the program's
                // own connections are counted.
                if (requete.exec(u"select count(*) from mon$attachments where mon$system_flag = 0 "
                                 u"and mon$attachment_id <> current_connection"_s) &&
                    requete.next())
                    vus = requete.value(0).toInt();
                requete.finish();
                base.commit();
                if (vus == nombre)
                    break;
                if (limite.hasExpired()) {
                    echec = u"%1 attachement(s) ouverts sur %2 au lieu de %3"_s.arg(vus)
                                .arg(nomBase)
                                .arg(nombre);
                    break;
                }
                // Polls every 50 ms until the deadline.
                QThread::msleep(50);
            }
            base.close();
        }
    }
    QSqlDatabase::removeDatabase(nom);
    return echec;
}

} // namespace calendrino
