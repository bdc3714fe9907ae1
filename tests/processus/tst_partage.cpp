#include "tests/processus/Lanceur.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Processus.h"
#include "tests/support/Programme.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace calendrino;
using namespace Qt::Literals::StringLiterals;

// One database file, several readers at once with the embedded engine: the
// window keeps it open while two calendrino-cli runs and isql-fb read it.
class TestPartage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fenetreDeuxCliEtIsql();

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

    // isql-fb with the variables calendrino-cli gives for it.
    const QProcessEnvironment partage = lanceur.environnementPartage();
    QVERIFY(partage.contains(u"FIREBIRD"_s) && partage.contains(u"FIREBIRD_LOCK"_s));
    QProcess isql;
    isql.setProcessEnvironment(partage);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral(CALENDRINO_ISQL), {u"-q"_s, u"-user"_s, u"SYSDBA"_s, m_famille});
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

QTEST_GUILESS_MAIN(TestPartage)
#include "tst_partage.moc"
