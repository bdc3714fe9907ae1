/*
 * Runs calendrino-cli on a fixture database for each row of arguments and a faked current time. It
 * checks that the error text matches, the exit status is zero and standard output equals a
 * reference file byte for byte. initTestCase builds the database and a settings file once in a
 * temporary folder, and every row reuses them through m_registre. Before the comparison,
 * horodatagesRemplaces swaps the run-time DTSTAMP lines of iCalendar output for the reference's
 * own line, but only when all stamps agree and fall in the expected window.
 */
#include "tests/cli/AideCli.h"
#include "tests/support/BaseDeTest.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// An iCalendar export with its DTSTAMPs, the moment of the run in UTC, put
// as the reference has them, once checked: all alike, from the moment the
// faked clock started (`maintenant`, local time) to the end of the wait for
// the run. Any other text is given back as it is.
QByteArray horodatagesRemplaces(const QByteArray& sortie, const QString& maintenant,
                                const QByteArray& reference)
{
    // Multiline so that ^ and $ hold for each line; the \r before the line end belongs to the
    // match, so the line put back keeps its CRLF ending.
    static const QRegularExpression horodatage(u"^DTSTAMP:(\\d{8}T\\d{6})Z\r$"_s,
                                               QRegularExpression::MultilineOption);
    const QString texte = QString::fromUtf8(sortie);
    const QRegularExpressionMatch deReference = horodatage.match(QString::fromUtf8(reference));
    // A reference without any DTSTAMP (text, JSON, CSV) leaves the output to be compared exactly
    // as it is.
    if (!deReference.hasMatch())
        return sortie;
    // The faked clock is read as local time and turned into UTC, the zone of the stamps; for
    // example, 10:00:00 at UTC+1 gives 09:00:00 UTC.
    const QDateTime debut = QDateTime::fromString(maintenant, u"yyyy-MM-dd HH:mm:ss"_s).toUTC();
    QString premier;
    for (const QRegularExpressionMatch& lu : horodatage.globalMatch(texte)) {
        QDateTime instant = QDateTime::fromString(lu.captured(1), u"yyyyMMdd'T'HHmmss"_s);
        instant.setTimeSpec(Qt::UTC);
        if (premier.isNull())
            premier = lu.captured(1);
        // A stamp unlike the first one, or outside debut to debut plus 120 s (09:00:00 to 09:02:00
        // UTC in the example), returns the output untouched so the comparison shows it.
        if (lu.captured(1) != premier || instant < debut || instant > debut.addSecs(120))
            return sortie;
    }
    // Each DTSTAMP line becomes the reference's first whole DTSTAMP line; output holding no stamps
    // comes back with the same content.
    return QString(texte).replace(horodatage, deReference.captured(0)).toUtf8();
}

} // namespace

// Each format of calendrino-cli on the genealogy fixture for a fixed today,
// compared byte for byte with its reference in tests/fixtures/cli (but for
// the moment of the run that the iCalendar exports hold).
class TestCliReferences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void reference_data();
    void reference();

private:
    // Holds the database and settings file shared by all rows, removed with the test object.
    QTemporaryDir m_dossier;
    QString m_registre;
};

void TestCliReferences::initTestCase()
{
    QVERIFY(m_dossier.isValid());
    const QString base = m_dossier.filePath(u"famille.fdb"_s);
    CREER_BASE(base, {u"famille.sql"_s});
    calendrino::ReglagesDeTest reglages;
    reglages.nomBase = base;
    m_registre = m_dossier.filePath(u"registre.reg"_s);
    // Every row runs against this settings file, which names the database built just above.
    QVERIFY(calendrino::ecrireFichier(m_registre, calendrino::texteRegistre(reglages)));
}

void TestCliReferences::reference_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("maintenant");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("erreurs");

    // The faked current time of each row: February for the month-based rows, June for the
    // fifteen-day windows.
    const QString fevrier = u"2009-02-09 10:00:00"_s;
    const QString juin = u"2009-06-10 10:00:00"_s;
    QTest::newRow("texte, le mois courant")
        << QStringList{} << fevrier << u"famille-fevrier.txt"_s << QString();
    QTest::newRow("texte, les vivants, décès de moins de 10 ans")
        << QStringList{u"--naissances"_s, u"vivants"_s, u"--deces-depuis"_s, u"10"_s} << fevrier
        << u"famille-fevrier-vivants.txt"_s << QString();
    QTest::newRow("texte, juin") << QStringList{u"--mois"_s, u"6"_s} << fevrier
                                 << u"famille-juin.txt"_s << QString();
    QTest::newRow("json, juin") << QStringList{u"--format"_s, u"json"_s, u"--mois"_s, u"6"_s}
                                << fevrier << u"famille-juin.json"_s << QString();
    QTest::newRow("json, les douze mois")
        << QStringList{u"--format"_s, u"json"_s, u"--tous-les-mois"_s} << fevrier
        << u"famille-annee.json"_s << QString();
    QTest::newRow("csv, les douze mois")
        << QStringList{u"--format"_s, u"csv"_s, u"--tous-les-mois"_s} << fevrier
        << u"famille-annee.csv"_s << QString();
    // The only row that expects error text: the iCalendar export reports the anniversaries it
    // could not place, yet still exits with status 0.
    QTest::newRow("ics, les douze mois, rappel deux jours avant")
        << QStringList{u"--format"_s, u"ics"_s, u"--tous-les-mois"_s, u"--rappel"_s, u"2"_s}
        << fevrier << u"famille-annee.ics"_s
        << u"5 anniversaires sans jour ou sans année n'ont pu être placés dans le calendrier.\n"_s;
    QTest::newRow("texte, quinze jours") << QStringList{u"--prochains"_s, u"15"_s} << juin
                                         << u"famille-prochains.txt"_s << QString();
    QTest::newRow("json, quinze jours")
        << QStringList{u"--prochains"_s, u"15"_s, u"--format"_s, u"json"_s} << juin
        << u"famille-prochains.json"_s << QString();
    QTest::newRow("csv, quinze jours")
        << QStringList{u"--prochains"_s, u"15"_s, u"--format"_s, u"csv"_s} << juin
        << u"famille-prochains.csv"_s << QString();
    QTest::newRow("ics, quinze jours")
        << QStringList{u"--prochains"_s, u"15"_s, u"--format"_s, u"ics"_s} << juin
        << u"famille-prochains.ics"_s << QString();
}

void TestCliReferences::reference()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, maintenant);
    QFETCH(QString, reference);
    QFETCH(QString, erreurs);

    const QByteArray attendu =
        calendrino::contenuFichier(BaseDeTest::fixture(u"cli/"_s + reference));
    // An empty or missing fixture fails here with its name, instead of as a puzzling byte
    // comparison.
    QVERIFY2(!attendu.isEmpty(), qPrintable(reference));
    const AideCli::Resultat resultat = AideCli::lancer(arguments, m_registre, maintenant);
    QCOMPARE(resultat.erreurs, erreurs);
    QCOMPARE(resultat.statut, 0);
    // The reference is both the expected text and the source of the DTSTAMP line put into the
    // output.
    QCOMPARE(horodatagesRemplaces(resultat.sortie, maintenant, attendu), attendu);
}

QTEST_GUILESS_MAIN(TestCliReferences)
#include "tst_clireferences.moc"
