#include "tests/support/BaseDeTest.h"
#include "tests/ui/BancFenetre.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kLanceurBus = u"/usr/libexec/at-spi-bus-launcher"_s;

} // namespace

// The main window as a screen reader gets it, end to end: the program on
// the test's display (Xvfb) and private session bus, its accessibility bus
// started by at-spi2-core, the tree read through AT-SPI by pyatspi
// (arbre_atspi.py). Skipped, with the reason, when one of them is absent.
class TestAtspi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void arbre_data();
    void arbre();
    void unSeulFocus();

private:
    QTemporaryDir m_dossier;
    QProcess m_programme;
    QStringList m_lignes;
};

void TestAtspi::initTestCase()
{
    const QString python = QStringLiteral(CALENDRINO_PYTHON3);
    if (python.isEmpty() || !QFileInfo(python).isExecutable())
        QSKIP("python3 absent: the AT-SPI tree cannot be read");
    if (!QFileInfo(kLanceurBus).isExecutable())
        QSKIP("at-spi2-core absent: no accessibility bus");
    if (QProcess::execute(python, {u"-c"_s, u"import pyatspi"_s}) != 0)
        QSKIP("python3-pyatspi absent: the AT-SPI tree cannot be read");
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "no display: run under xvfb-run");
    QVERIFY2(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"),
             "no session bus: run under dbus-run-session");

    QVERIFY(m_dossier.isValid());
    const QString base = m_dossier.filePath(u"famille.fdb"_s);
    CREER_BASE(base, {u"famille.sql"_s});
    BancFenetre banc(m_dossier.filePath(u"registre.reg"_s));
    banc.enregistrer(parametres(base));

    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(u"CALENDRINO_REGISTRE"_s, banc.fichierRegistre());
    environnement.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environnement.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
    m_programme.setProcessEnvironment(environnement);
    m_programme.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_programme.start(QStringLiteral(CALENDRINO_PROGRAMME), {});
    QVERIFY2(m_programme.waitForStarted(), qPrintable(m_programme.errorString()));

    QProcess lecteur;
    lecteur.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lecteur.start(python, {QStringLiteral(CALENDRINO_ARBRE_ATSPI), u"Calendrino"_s, u"60"_s});
    QVERIFY(lecteur.waitForFinished(120000));
    const QString arbre = QString::fromUtf8(lecteur.readAllStandardOutput());
    QVERIFY2(lecteur.exitCode() == 0, qPrintable(arbre));
    qInfo("%s", qPrintable(arbre));
    m_lignes = arbre.split(u'\n', Qt::SkipEmptyParts);
}

void TestAtspi::cleanupTestCase()
{
    if (m_programme.state() != QProcess::NotRunning) {
        m_programme.terminate();
        QVERIFY(m_programme.waitForFinished(30000));
        QCOMPARE(m_programme.exitCode(), 0);
    }
}

void TestAtspi::arbre_data()
{
    QTest::addColumn<QString>("motif"); // one line of the tree, indentation aside

    QTest::newRow("fenêtre") << u"filler \"Calendrino : Anniversaires dans un dossier\""_s;
    QTest::newRow("mois") << u"combo box \"[^\"]*\" labelled by \"Mois:\""_s;
    QTest::newRow("pages") << u"filler \"Pages\""_s;
    QTest::newRow("onglet des anniversaires") << u"page tab \"Anniversaires\"( focused)?"_s;
    QTest::newRow("onglet des paramètres") << u"page tab \"Paramètres\"( focused)?"_s;
    QTest::newRow("naissances") << u"table \"Naissances\"( focused)?"_s;
    QTest::newRow("mariages") << u"table \"Mariages\"( focused)?"_s;
    QTest::newRow("décès") << u"table \"Décès\"( focused)?"_s;
    QTest::newRow("champ Base") << u"filler \"Base\" labelled by \"Base\""_s;
    QTest::newRow("texte de la base") << u"text \"Base\""_s;
    QTest::newRow("parcourir") << u"push button \"Parcourir…\""_s;
    QTest::newRow("dossier") << u"combo box \"1 , Famille\" labelled by \"Dossier\""_s;
    QTest::newRow("limite des décès")
        << u"spin button \"Décédés depuis moins de :\" labelled by \"Décédés depuis moins de :\""
           u"( labelled by \"Sélection des décès\")?"_s;
    QTest::newRow("Enregistrer") << u"push button \"Enregistrer\""_s;
}

// Each control's role and name, and the label that names it, as AT-SPI
// gives them.
void TestAtspi::arbre()
{
    QFETCH(QString, motif);

    const QRegularExpression ligne(u"^ *"_s + motif + u"$"_s);
    QVERIFY(ligne.isValid());
    const bool trouvee = std::any_of(m_lignes.cbegin(), m_lignes.cend(), [&](const QString& lue) {
        return ligne.match(lue).hasMatch();
    });
    QVERIFY2(trouvee, qPrintable(motif));
}

// One control at most says it has the focus (Qt marks the tab of the page
// shown as focused in its tab list, whatever has the focus).
void TestAtspi::unSeulFocus()
{
    QStringList focalises;
    for (const QString& lue : std::as_const(m_lignes)) {
        if (lue.endsWith(u" focused"_s) && !lue.trimmed().startsWith(u"page tab "_s))
            focalises << lue.trimmed();
    }
    QVERIFY2(focalises.size() <= 1, qPrintable(focalises.join(u" | "_s)));
}

QTEST_MAIN(TestAtspi)
#include "tst_atspi.moc"
