#include "tests/processus/Lanceur.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Processus.h"
#include "tests/support/Programme.h"

#include "db/Connexion.h"
#include "db/ListeAnniversaires.h"
#include "db/RequetesAnniversaires.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

using namespace calendrino;
using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList kExportAnnuel{u"--format"_s, u"json"_s, u"--tous-les-mois"_s};

// The processes that have `fichier` open, from /proc.
QList<qint64> processusOuvrant(const QString& fichier)
{
    const QString cible = QFileInfo(fichier).canonicalFilePath();
    QList<qint64> trouves;
    for (const QString& pid : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        bool nombre = false;
        const qint64 numero = pid.toLongLong(&nombre);
        if (!nombre)
            continue;
        const QDir descripteurs(u"/proc/%1/fd"_s.arg(pid));
        for (const QFileInfo& lien :
             descripteurs.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (lien.symLinkTarget() == cible) {
                trouves << numero;
                break;
            }
        }
    }
    return trouves;
}

} // namespace

// One database file, several readers at once through the user's engine: the
// window keeps it open while calendrino-cli runs and isql-fb read it, runs
// killed at any moment freeze nobody, and every environment finds the same
// engine.
class TestPartage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fenetreDeuxCliEtIsql();
    void lecteursTuesAToutMoment();
    void environnementsDifferents();

private:
    QTemporaryDir m_dossier;
    QString m_famille;
    QString m_registre;
};

void TestPartage::initTestCase()
{
    QVERIFY(m_dossier.isValid());
    m_famille = m_dossier.filePath(u"famille.fdb"_s);
    CREER_BASE(m_famille, {u"famille.sql"_s});
    m_registre = m_dossier.filePath(u"registre.reg"_s);
    QVERIFY(ecrireFichier(m_registre, reglagesSur(m_famille)));
}

void TestPartage::fenetreDeuxCliEtIsql()
{
    const QByteArray avant = contenuFichier(m_registre);
    const Lanceur lanceur(m_registre);

    QProcess fenetre;
    lanceur.fenetre(fenetre);
    QVERIFY2(fenetre.waitForStarted(), qPrintable(fenetre.errorString()));
    const std::optional<QString> ouverte = attendreAttachements(m_famille, 1, 60000);
    QVERIFY2(!ouverte, qPrintable(ouverte.value_or(QString()) + u"\n"_s +
                                  QString::fromUtf8(fenetre.readAllStandardError())));

    // Two runs at once, beside the window.
    QProcess premier;
    QProcess second;
    lanceur.cli(premier, {u"--format"_s, u"json"_s});
    lanceur.cli(second, {u"--format"_s, u"json"_s});
    for (QProcess* cli : {&premier, &second}) {
        const std::optional<QString> echec = attendreFin(*cli, 60000);
        QVERIFY2(!echec, qPrintable(echec.value_or(QString())));
        QVERIFY2(cli->exitCode() == 0, cli->readAllStandardError().constData());
    }
    const QByteArray json = premier.readAllStandardOutput();
    QCOMPARE(second.readAllStandardOutput(), json);
    const QJsonObject releve = QJsonDocument::fromJson(json).object();
    QCOMPARE(releve.value(u"naissances"_s).toArray().size(), 8);
    QCOMPARE(releve.value(u"deces"_s).toArray().size(), 6);

    // isql-fb as calendrino-cli --isql opens it.
    QProcess isql;
    lanceur.isql(isql, m_famille);
    isql.write("set heading off;\nselect count(*) from individu;\n");
    isql.closeWriteChannel();
    const std::optional<QString> echec = attendreFin(isql, 60000);
    QVERIFY2(!echec, qPrintable(echec.value_or(QString())));
    const QString compte = QString::fromUtf8(isql.readAll()).simplified();
    QVERIFY2(isql.exitCode() == 0 && compte.toInt() > 0, qPrintable(compte));

    // The window was there all along, and goes as after its closing.
    QCOMPARE(fenetre.state(), QProcess::Running);
    const FinDeProgramme fin = arreterParSignal(fenetre, SIGTERM, 10000);
    QVERIFY2(fin.termine && !fin.tueParSignal && fin.statut == 0, qPrintable(fin.sortie));
    QCOMPARE(contenuFichier(m_registre), avant);
}

// kill -9 of calendrino-cli runs at random moments of their reads, beside
// the open window and a session that changes the month as the window does:
// after each, a new run ends and the session's month change answers.
void TestPartage::lecteursTuesAToutMoment()
{
    const Lanceur lanceur(m_registre);
    QProcess fenetre;
    lanceur.fenetre(fenetre);
    QVERIFY2(fenetre.waitForStarted(), qPrintable(fenetre.errorString()));
    QVERIFY(!attendreAttachements(m_famille, 1, 60000));

    Connexion connexion;
    connexion.definirNomBase(m_famille);
    connexion.connecter();
    ListeAnniversaires naissances(connexion);
    naissances.definirRequete(requeteNaissances(1));
    naissances.lier(0, 2);
    naissances.lier(1, 1);
    naissances.ouvrir();
    const int lignesFevrier = naissances.rowCount();

    // A whole run, to know how long the reads last.
    QElapsedTimer chrono;
    chrono.start();
    QProcess mesure;
    lanceur.cli(mesure, kExportAnnuel);
    QVERIFY(!attendreFin(mesure, 60000));
    QCOMPARE(mesure.exitCode(), 0);
    const int duree = std::max<int>(50, static_cast<int>(chrono.elapsed()));

    const quint32 graine = QRandomGenerator::global()->generate();
    QRandomGenerator hasard(graine);
    constexpr int kMorts = 50;
    qint64 pire = 0;
    for (int mort = 0; mort < kMorts; ++mort) {
        QProcess victime;
        lanceur.cli(victime, kExportAnnuel);
        QVERIFY(victime.waitForStarted());
        QThread::msleep(hasard.bounded(duree));
        ::kill(static_cast<pid_t>(victime.processId()), SIGKILL);
        victime.waitForFinished();

        QProcess suivant;
        chrono.restart();
        lanceur.cli(suivant, {u"--format"_s, u"json"_s});
        const std::optional<QString> echec = attendreFin(suivant, 60000);
        pire = std::max(pire, chrono.elapsed());
        QVERIFY2(!echec,
                 qPrintable(u"après la mort %1 (graine %2) : %3"_s.arg(mort).arg(graine).arg(
                     echec.value_or(QString()))));
        QCOMPARE(suivant.exitCode(), 0);

        naissances.fermer();
        naissances.lier(0, mort % 2 == 0 ? 3 : 2);
        naissances.ouvrir();
        if (mort % 2 == 1)
            QCOMPARE(naissances.rowCount(), lignesFevrier);
    }
    // The figures, for the record: no bound on them but the one above.
    qInfo("%d calendrino-cli tués ; exécution suivante la plus longue : %lld ms (une "
          "exportation annuelle entière : %d ms)",
          kMorts, pire, duree);
    naissances.fermer();
    connexion.deconnecter();
    QCOMPARE(fenetre.state(), QProcess::Running);
    const FinDeProgramme fin = arreterParSignal(fenetre, SIGTERM, 10000);
    QVERIFY2(fin.termine && fin.statut == 0, qPrintable(fin.sortie));
}

// A session's run (XDG_RUNTIME_DIR, its own TMPDIR) and a cron or ssh one
// (neither) on one file, beside the window: both read it, and only one
// process, the user's engine, has the file open.
void TestPartage::environnementsDifferents()
{
    const Lanceur lanceur(m_registre);
    QProcess fenetre;
    lanceur.fenetre(fenetre);
    QVERIFY2(fenetre.waitForStarted(), qPrintable(fenetre.errorString()));
    QVERIFY(!attendreAttachements(m_famille, 1, 60000));

    QTemporaryDir session;
    QVERIFY(session.isValid());
    QList<QByteArray> sorties;
    for (const bool avecSession : {true, false}) {
        QProcess cli;
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert(u"CALENDRINO_REGISTRE"_s, m_registre);
        environnement.remove(u"XDG_RUNTIME_DIR"_s);
        environnement.remove(u"TMPDIR"_s);
        if (avecSession) {
            environnement.insert(u"XDG_RUNTIME_DIR"_s, session.path());
            environnement.insert(u"TMPDIR"_s, session.path());
        }
        cli.setProcessEnvironment(environnement);
        cli.start(QStringLiteral(CALENDRINO_CLI), {u"--format"_s, u"json"_s});
        QVERIFY(!attendreFin(cli, 60000));
        QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
        sorties << cli.readAllStandardOutput();
    }
    QCOMPARE(sorties.at(0), sorties.at(1));
    QCOMPARE(QDir(session.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), {});

    const QList<qint64> ouvrants = processusOuvrant(m_famille);
    QCOMPARE(ouvrants.size(), 1);
    QCOMPARE(QFileInfo(u"/proc/%1/exe"_s.arg(ouvrants.constFirst())).symLinkTarget(),
             QStringLiteral(CALENDRINO_FIREBIRD_SERVEUR));
    QVERIFY(!ouvrants.contains(fenetre.processId()));
    const FinDeProgramme fin = arreterParSignal(fenetre, SIGTERM, 10000);
    QVERIFY2(fin.termine && fin.statut == 0, qPrintable(fin.sortie));
}

QTEST_GUILESS_MAIN(TestPartage)
#include "tst_partage.moc"
