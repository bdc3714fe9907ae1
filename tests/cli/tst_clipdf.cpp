/*
 * Prints PDF calendars with calendrino-cli from one database and one settings file made once for
 * the test case, each run under the clock of 10 April 2009. The PDFs are read back through
 * LecturePdf for page counts, extracted text, fonts, a rendered image and page size. Most cases go
 * through pdf(), which writes to a named file in the temporary folder; mois() also writes through
 * redirected standard output without XDG_RUNTIME_DIR. avril() generates the expected April entries
 * for the year printed, so one check serves both 2009 and 2034. Refusals are checked on exit
 * status 2, an empty output and the first error line, one of them run in-process with a terminal
 * as output.
 */
#include "cli/Commande.h"
#include "tests/cli/AideCli.h"
#include "tests/cli/EnvironnementDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/LecturePdf.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// This is the run's clock, so a run with no --mois prints April 2009.
const QString kAvril = u"2009-04-10 10:00:00"_s;

// The entries of April in imprime.sql as they print in `annee`.
QStringList avril(int annee)
{
    // Sixty FOULE lines, numbered on two digits, each aged annee - 1900 - i: in 2009 Personne01 is
    // 108 and Personne60 is 49. CALME (annee - 1970) and SANSJOUR (annee - 1975) follow, making 62
    // lines.
    QStringList lignes;
    for (int i = 1; i <= 60; ++i)
        lignes << u"° FOULE Personne%1 (%2 ans)"_s.arg(i, 2, 10, QChar(u'0')).arg(annee - 1900 - i);
    lignes << u"° CALME Jeanne (%1 ans)"_s.arg(annee - 1970)
           << u"° SANSJOUR Paul (%1 ans)"_s.arg(annee - 1975);
    return lignes;
}

} // namespace

// calendrino-cli --format pdf, read back with Poppler: the months' pages,
// every anniversary once however crowded its day, the fonts embedded, pages
// that are drawn, the paper size, and the options it refuses.
class TestCliPdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void mois_data();
    void mois();
    void suiteDansLaGrille();
    void douzeMois();
    void polices();
    void rendu_data();
    void rendu();
    void papier_data();
    void papier();
    void refus_data();
    void refus();
    void terminal();

private:
    // Writes the PDF of `arguments` into the test's folder; its name.
    QString pdf(const QStringList& arguments, const QString& nom);

    QTemporaryDir m_dossier;
    QString m_registre;
};

void TestCliPdf::initTestCase()
{
    QVERIFY(m_dossier.isValid());
    const QString base = m_dossier.filePath(u"imprime.fdb"_s);
    CREER_BASE(base, {u"cli/imprime.sql"_s});
    calendrino::ReglagesDeTest reglages;
    reglages.nomBase = base;
    m_registre = m_dossier.filePath(u"imprime.reg"_s);
    QVERIFY(calendrino::ecrireFichier(m_registre, calendrino::texteRegistre(reglages)));
}

QString TestCliPdf::pdf(const QStringList& arguments, const QString& nom)
{
    // Prepends --format pdf and --sortie to the case's own arguments, always under the April clock
    // and the shared settings.
    const QString fichier = m_dossier.filePath(nom);
    const AideCli::Resultat resultat =
        AideCli::lancer(QStringList{u"--format"_s, u"pdf"_s, u"--sortie"_s, fichier} + arguments,
                        m_registre, kAvril);
    // A failing run warns with its error text and returns an empty name, which the callers reject
    // with QVERIFY.
    if (resultat.statut != 0)
        qWarning("%s", qPrintable(resultat.erreurs));
    return resultat.statut == 0 ? fichier : QString();
}

void TestCliPdf::mois_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("surLaSortieStandard");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QStringList>("naissances");
    QTest::addColumn<QString>("mariage");
    QTest::addColumn<QString>("deces");

    // In 2034 the same couple reaches 50 years and the death 35, which is 25 more than in 2009,
    // matching the year shift that avril() applies to births.
    QTest::newRow("avril, le 12 trop plein")
        << QStringList{u"--mois"_s, u"4"_s} << false << u"Avril 2009"_s << avril(2009)
        << u"x ARGENT Pierre et DORÉ Anne (25 ans, Noces d'Argent)"_s
        << u"† ADIEU Louis (10 ans)"_s;
    QTest::newRow("une autre année")
        << QStringList{u"--mois"_s, u"4"_s, u"--annee"_s, u"2034"_s} << false << u"Avril 2034"_s
        << avril(2034) << u"x ARGENT Pierre et DORÉ Anne (50 ans, Noces d'Or)"_s
        << u"† ADIEU Louis (35 ans)"_s;
    QTest::newRow("le mois courant, sur la sortie standard redirigée")
        << QStringList{} << true << u"Avril 2009"_s << avril(2009)
        << u"x ARGENT Pierre et DORÉ Anne (25 ans, Noces d'Argent)"_s
        << u"† ADIEU Louis (10 ans)"_s;
}

void TestCliPdf::mois()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, surLaSortieStandard);
    QFETCH(QString, titre);
    QFETCH(QStringList, naissances);
    QFETCH(QString, mariage);
    QFETCH(QString, deces);

    QString fichier;
    // Here the PDF bytes reach the file through sortieVers, with no --sortie given.
    if (surLaSortieStandard) {
        fichier = m_dossier.filePath(u"sortie-standard.pdf"_s);
        AideCli::Lancement lancement;
        lancement.sortieVers = fichier;
        // As from cron: no session, no runtime folder.
        lancement.ajuster = [](QProcessEnvironment& environnement) {
            environnement.remove(u"XDG_RUNTIME_DIR"_s);
        };
        const AideCli::Resultat resultat = AideCli::lancer(
            QStringList{u"--format"_s, u"pdf"_s} + arguments, m_registre, kAvril, lancement);
        QCOMPARE(resultat.statut, 0);
        QCOMPARE(resultat.erreurs, QString());
    } else {
        fichier = pdf(arguments, u"mois.pdf"_s);
        QVERIFY(!fichier.isEmpty());
    }

    // The crowded day's page, then the page its others follow on.
    QCOMPARE(LecturePdf::pages(fichier), 2);
    const QString texte = LecturePdf::texteSuivi(fichier);
    // "Avril 2009 — suite" also contains "Avril 2009", so the title counts twice: once on the
    // month page and once on its continuation.
    QCOMPARE(LecturePdf::occurrences(texte, titre + u" — suite"_s), 1);
    QCOMPARE(LecturePdf::occurrences(texte, titre), 2);
    QVERIFY2(texte.contains(u"autres : voir la suite"_s), qPrintable(texte));
    QVERIFY2(texte.contains(u"Sans jour connu ° SANSJOUR Paul"_s), qPrintable(texte));
    // Each expected entry appears exactly once, however crowded its day, including SANSJOUR, which
    // is one of avril()'s lines.
    for (const QString& ligne : naissances + QStringList{mariage, deces})
        QVERIFY2(LecturePdf::occurrences(texte, ligne) == 1, qPrintable(ligne + u"\n"_s + texte));
    // Nothing else is printed with a mark, the key of each page aside.
    QCOMPARE(LecturePdf::occurrences(texte, u"° "_s), naissances.size() + 2);
    // Births show 62 entries plus one key on each of the two pages, for 64; the marriage and the
    // death each show one entry plus the same two keys.
    QCOMPARE(LecturePdf::occurrences(texte, u"x "_s), 1 + 2);
    QCOMPARE(LecturePdf::occurrences(texte, u"† "_s), 1 + 2);
}

// What follows a quiet month fits the cells after its last day: no page of
// its own.
void TestCliPdf::suiteDansLaGrille()
{
    const QString fichier = pdf({u"--mois"_s, u"6"_s}, u"juin.pdf"_s);
    QVERIFY(!fichier.isEmpty());
    QCOMPARE(LecturePdf::pages(fichier), 1);
    const QString texte = LecturePdf::texteSuivi(fichier);
    // The page's first words are the month title.
    QVERIFY2(texte.startsWith(u"Juin 2009 "_s), qPrintable(texte));
    QCOMPARE(LecturePdf::occurrences(texte, u"Sans jour connu ° SANSJOUR Marie (29 ans)"_s), 1);
    QVERIFY(!texte.contains(u"suite"_s));
}

void TestCliPdf::douzeMois()
{
    const QString fichier = pdf({u"--tous-les-mois"_s}, u"annee.pdf"_s);
    QVERIFY(!fichier.isEmpty());
    // Twelve month pages plus one more: the April continuation that mois() counts.
    QCOMPARE(LecturePdf::pages(fichier), 13);
    const QString texte = LecturePdf::texteSuivi(fichier);
    for (const QString& mois :
         {u"Janvier"_s, u"Février"_s, u"Mars"_s, u"Avril"_s, u"Mai"_s, u"Juin"_s, u"Juillet"_s,
          u"Août"_s, u"Septembre"_s, u"Octobre"_s, u"Novembre"_s, u"Décembre"_s})
        QVERIFY2(texte.contains(mois + u" 2009"_s), qPrintable(mois));
    QCOMPARE(LecturePdf::occurrences(texte, u"° BISSEXTILE Léa (49 ans)"_s), 1);
    QCOMPARE(LecturePdf::occurrences(texte, u"° ARGENT Pierre (51 ans)"_s), 1);
    // 2009 - 1900 - 24 = 85, as avril() computes, and this line appears once in the whole year.
    QCOMPARE(LecturePdf::occurrences(texte, u"° FOULE Personne24 (85 ans)"_s), 1);
}

void TestCliPdf::polices()
{
    const QString fichier = pdf({u"--mois"_s, u"4"_s}, u"polices.pdf"_s);
    QVERIFY(!fichier.isEmpty());
    const QList<LecturePdf::Police> polices = LecturePdf::polices(fichier);
    QVERIFY(!polices.isEmpty());
    bool tahoma = false;
    for (const LecturePdf::Police& police : polices) {
        // Every font must be embedded; a failure prints the font's name.
        QVERIFY2(police.incorporee, qPrintable(police.nom));
        tahoma = tahoma || police.nom.contains(u"Tahoma"_s);
    }
    QVERIFY(tahoma);
}

void TestCliPdf::rendu_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("le mois") << 1;
    QTest::newRow("sa suite") << 2;
}

void TestCliPdf::rendu()
{
    QFETCH(int, page);
    const QString fichier = pdf({u"--mois"_s, u"4"_s}, u"rendu.pdf"_s);
    QVERIFY(!fichier.isEmpty());
    // Renders page 1 or 2 of April at 36 pixels per inch.
    const QImage image = LecturePdf::rendu(fichier, page, 36);
    QVERIFY(!image.isNull());
    // A4 landscape at 36 pixels per inch.
    QCOMPARE(image.width(), 421);
    // 841.89 points / 72 × 36 = 420.9, rounded to 421; 595.28 / 2 = 297.6, rounded to 298.
    QCOMPARE(image.height(), 298);
    qsizetype encre = 0;
    for (int y = 0; y < image.height(); ++y) {
        // A pixel counts as ink when its gray level is below 160 on the 0–255 scale.
        for (int x = 0; x < image.width(); ++x)
            encre += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
    }
    const double part = double(encre) / (qsizetype(image.width()) * image.height());
    // A page of text and lines, neither blank nor a blot (the sparsest, a
    // short continuation, inks near 1 %).
    QVERIFY2(part > 0.004 && part < 0.5, qPrintable(QString::number(part)));
}

void TestCliPdf::papier_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QSizeF>("taille"); // in points, landscape
    // A4 is 297 × 210 mm and letter is 11 × 8.5 in, both at 72 points per inch, with the width
    // first because the page is landscape.
    QTest::newRow("A4 par défaut") << QStringList{} << QSizeF(841.89, 595.28);
    QTest::newRow("a4") << QStringList{u"--papier"_s, u"a4"_s} << QSizeF(841.89, 595.28);
    QTest::newRow("letter") << QStringList{u"--papier"_s, u"letter"_s} << QSizeF(792, 612);
}

void TestCliPdf::papier()
{
    QFETCH(QStringList, arguments);
    QFETCH(QSizeF, taille);
    const QString fichier = pdf(QStringList{u"--mois"_s, u"3"_s} + arguments, u"papier.pdf"_s);
    QVERIFY(!fichier.isEmpty());
    const QSizeF lue = LecturePdf::taillePage(fichier);
    // Passes when each dimension is within 1 point of the expected size.
    QVERIFY2(qAbs(lue.width() - taille.width()) < 1 && qAbs(lue.height() - taille.height()) < 1,
             qPrintable(u"%1 x %2"_s.arg(lue.width()).arg(lue.height())));
}

void TestCliPdf::refus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString seulementPdf = u"--annee et --papier ne s'emploient qu'avec --format pdf."_s;
    // With no --format the run is not PDF, so --annee alone is refused.
    QTest::newRow("--annee sans pdf") << QStringList{u"--annee"_s, u"2020"_s} << seulementPdf;
    QTest::newRow("--papier en csv")
        << QStringList{u"--format"_s, u"csv"_s, u"--papier"_s, u"letter"_s} << seulementPdf;
    QTest::newRow("papier inconnu")
        << QStringList{u"--format"_s, u"pdf"_s, u"--papier"_s, u"a3"_s}
        << u"Valeur incorrecte pour --papier : « a3 » (a4 ou letter)."_s;
    QTest::newRow("année 0")
        << QStringList{u"--format"_s, u"pdf"_s, u"--annee"_s, u"0"_s}
        << u"Valeur incorrecte pour --annee : « 0 » (une année de 1 à 9999)."_s;
    QTest::newRow("les prochains jours")
        << QStringList{u"--format"_s, u"pdf"_s, u"--prochains"_s, u"7"_s}
        << u"--format pdf imprime un mois ou les douze : --prochains ne s'y emploie pas."_s;
}

void TestCliPdf::refus()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const AideCli::Resultat resultat = AideCli::lancer(arguments, m_registre, kAvril);
    // Expects status 2 with nothing on standard output; only the first line of the errors is
    // compared.
    QCOMPARE(resultat.statut, 2);
    QVERIFY(resultat.sortie.isEmpty());
    QCOMPARE(resultat.erreurs.split(u'\n').first(), message);
}

void TestCliPdf::terminal()
{
    EnvironnementDeTest essai(m_registre);
    // Forces the output to count as a terminal; with no --sortie, the PDF is refused before
    // anything is written.
    essai.environnement.sortieEstUnTerminal = [] { return true; };
    QCOMPARE(calendrino::executerCommande({u"calendrino-cli"_s, u"--format"_s, u"pdf"_s},
                                          essai.environnement),
             2);
    QVERIFY(essai.sortie.isEmpty());
    QCOMPARE(essai.erreurs.first(), u"Un PDF ne s'écrit pas sur un terminal : donnez --sortie "
                                    u"FICHIER ou redirigez la sortie standard."_s);
}

QTEST_GUILESS_MAIN(TestCliPdf)
#include "tst_clipdf.moc"
