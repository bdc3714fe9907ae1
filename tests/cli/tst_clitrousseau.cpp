#include "tests/cli/AideCli.h"
#include "tests/cli/RadicaleDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/FichiersDeTest.h"
#include "tests/support/Processus.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

// The password of --publier in the desktop's keyring: a real Secret Service
// (gnome-keyring's daemon, unlocked) on the test's private session bus,
// reached by calendrino-cli through Qt keychain and libsecret. The password
// is typed on a terminal (a pseudo-terminal that `script` gives it) after
// the question, and the terminal shows nothing of it.
class TestCliTrousseau : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void enregistrerPuisPublier();

private:
    QTemporaryDir m_dossier;
    RadicaleDeTest m_radicale;
    QString m_registre;
};

void TestCliTrousseau::initTestCase()
{
    QVERIFY(m_dossier.isValid());
    QVERIFY(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
    CREER_BASE(m_dossier.filePath(u"famille.fdb"_s), {u"famille.sql"_s});
    calendrino::ReglagesDeTest reglages;
    reglages.nomBase = m_dossier.filePath(u"famille.fdb"_s);
    m_registre = m_dossier.filePath(u"famille.reg"_s);
    QVERIFY(calendrino::ecrireFichier(m_registre, calendrino::texteRegistre(reglages)));
    VERIFIER_RADICALE(m_radicale.demarrer());

    // The keyring's files in the test's folder; the daemon ends with the bus.
    qputenv("XDG_DATA_HOME", m_dossier.filePath(u"donnees"_s).toUtf8());
    QProcess trousseau;
    trousseau.start(QStringLiteral(CALENDRINO_GNOME_KEYRING),
                    {u"--unlock"_s, u"--components=secrets"_s, u"--daemonize"_s});
    QVERIFY(trousseau.waitForStarted());
    trousseau.write("mot-de-passe-du-trousseau");
    trousseau.closeWriteChannel();
    const std::optional<QString> echec = calendrino::attendreFin(trousseau, 30000);
    QVERIFY2(!echec, qPrintable(echec.value_or(QString())));
    QCOMPARE(trousseau.exitCode(), 0);
}

void TestCliTrousseau::enregistrerPuisPublier()
{
    const QString calendrier = m_radicale.url(u"marie/trousseau/"_s);
    const QStringList compte{u"--publier"_s, calendrier, u"--utilisateur"_s,
                             QString::fromLatin1(RadicaleDeTest::utilisateur)};
    AideCli::Lancement lancement;
    lancement.variables = {{u"XDG_STATE_HOME"_s, m_dossier.filePath(u"etat"_s)}};

    // Typed on a terminal once the question is asked.
    QProcess cli;
    AideCli::preparer(cli, compte + QStringList{u"--enregistrer-mot-de-passe"_s}, m_registre,
                      u"2009-02-09 10:00:00"_s, lancement);
    AideCli::surUnTerminal(cli, QStringLiteral(CALENDRINO_SCRIPT));
    cli.start();
    QVERIFY(cli.waitForStarted());
    QByteArray terminal;
    QTRY_VERIFY_WITH_TIMEOUT((terminal += cli.readAll(), terminal.contains(" : ")), 60000);
    QVERIFY2(terminal.contains("Mot de passe de « marie » sur"), terminal.constData());
    cli.write(QByteArray(RadicaleDeTest::motDePasse) + '\n');
    QVERIFY(cli.waitForFinished(60000));
    terminal += cli.readAll();
    QVERIFY2(cli.exitCode() == 0, terminal.constData());
    QVERIFY2(terminal.contains("enregistré dans le trousseau"), terminal.constData());
    QVERIFY2(!terminal.contains(RadicaleDeTest::motDePasse), terminal.constData());

    // Then the publication finds it there, without any variable.
    const AideCli::Resultat publication =
        AideCli::lancer(compte, m_registre, u"2009-02-09 10:00:00"_s, lancement);
    QVERIFY2(publication.statut == 0, qPrintable(publication.erreurs));
    QVERIFY2(QString::fromUtf8(publication.sortie).contains(u"ajoutés, 0 modifié"_s),
             publication.sortie.constData());

    // Another account has nothing stored.
    const AideCli::Resultat autre =
        AideCli::lancer({u"--publier"_s, calendrier, u"--utilisateur"_s, u"paul"_s}, m_registre,
                        u"2009-02-09 10:00:00"_s, lancement);
    QCOMPARE(autre.statut, 2);
    QVERIFY2(autre.erreurs.contains(u"Aucun mot de passe pour « paul »"_s),
             qPrintable(autre.erreurs));
}

QTEST_GUILESS_MAIN(TestCliTrousseau)
#include "tst_clitrousseau.moc"
