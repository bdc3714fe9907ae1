/*
 * Tests the print action of TFMain against a database created once in a temporary folder, with
 * French Qt texts loaded as the program does. Each case builds a BancFenetre with its own registry
 * file and a fixed time. It then replaces the modal-display hook with a lambda that records the
 * dialog and, instead of showing it, paints its pages to a PDF through the preview's own
 * paintRequested signal. The PDF is read back with LecturePdf for its page count and text. A case
 * without a database expects a single message and no window.
 */
#include "tests/support/BaseDeTest.h"
#include "tests/support/LecturePdf.h"
#include "tests/ui/BancFenetre.h"
#include "ui/Application.h"

#include <QApplication>
#include <QComboBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

// Ctrl+P in the main window: the print preview of the month the selector
// shows, painted as the printed calendar's page, on a real database whose
// server year is 2009.
class TestImpression : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void apercu_data();
    void apercu();
    void sansBase();

private:
    // Holds the database and every registry and PDF file for the run.
    QTemporaryDir m_dossier;
    QString m_base;
};

void TestImpression::initTestCase()
{
    // The expected titles and ages assume the clock says 2009; any other year stops the run at
    // once.
    QCOMPARE(QDate::currentDate().year(), 2009);
    // Qt's French texts, as the program loads them.
    preparerApplication(*qApp);
    QVERIFY(m_dossier.isValid());
    m_base = m_dossier.filePath(u"imprime.fdb"_s);
    CREER_BASE(m_base, {u"cli/imprime.sql"_s});
}

void TestImpression::apercu_data()
{
    QTest::addColumn<int>("mois"); // chosen in the selector; 0 leaves today's
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QStringList>("lignes");

    // Today's month has enough rows to fill two pages; each listed line must appear exactly once
    // across both.
    QTest::newRow("le mois du jour, trop plein")
        << 0 << 2 << u"Avril 2009"_s
        << QStringList{u"° FOULE Personne01 (108 ans)"_s, u"° FOULE Personne60 (49 ans)"_s,
                       u"x ARGENT Pierre et DORÉ Anne (25 ans, Noces d'Argent)"_s,
                       u"† ADIEU Louis (10 ans)"_s, u"° SANSJOUR Paul (34 ans)"_s};
    QTest::newRow("un mois choisi")
        << 2 << 1 << u"Février 2009"_s << QStringList{u"° BISSEXTILE Léa (49 ans)"_s};
}

void TestImpression::apercu()
{
    QFETCH(int, mois);
    QFETCH(int, pages);
    QFETCH(QString, titre);
    QFETCH(QStringList, lignes);

    BancFenetre banc(m_dossier.filePath(u"registre.reg"_s));
    banc.enregistrer(parametres(m_base));
    // maintenant fixes the window's time at 10 April 2009, 9:00, whatever the real day.
    banc.maintenant = QDateTime(QDate(2009, 4, 10), QTime(9, 0));
    ServicesFenetre services = banc.services();
    const QString pdf = m_dossier.filePath(u"apercu.pdf"_s);
    // Removing the previous row's PDF keeps a stale file from being counted.
    QFile::remove(pdf);
    QString montree;
    QString titreApercu;
    int pagesApercu = -1;
    services.montrerModal = [&](QDialog& fenetre) {
        montree = QString::fromLatin1(fenetre.metaObject()->className());
        titreApercu = fenetre.windowTitle();
        auto* apercu = qobject_cast<QPrintPreviewDialog*>(&fenetre);
        auto* vue = fenetre.findChild<QPrintPreviewWidget*>();
        // Any other dialog is only recorded, which leaves pagesApercu at -1 so the page comparison
        // fails.
        if (!apercu || !vue)
            return;
        // The preview is refreshed before pageCount is read, so the count matches the document
        // just built.
        vue->updatePreview();
        pagesApercu = vue->pageCount();
        // What the preview shows, painted on a PDF instead of a printer.
        QPrinter* imprimante = apercu->printer();
        imprimante->setOutputFormat(QPrinter::PdfFormat);
        imprimante->setOutputFileName(pdf);
        Q_EMIT apercu->paintRequested(imprimante);
    };
    const auto fenetre = std::make_unique<TFMain>(services, QStringList{u"calendrino"_s});
    CONTROLES(controles, *fenetre);
    if (mois > 0)
        controles.ComboBoxMois->setCurrentIndex(mois - 1);
    fenetre->show();
    fenetre->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fenetre.get()));
    // Remembered so the end of the test can check that printing left the births list on the same
    // row.
    const int rangNaissances = fenetre->SQLQueryNaissances().indexCourant();

    // Sends the platform's standard Print key sequence, the way a user presses it.
    QTest::keySequence(fenetre.get(), QKeySequence::Print);

    QVERIFY2(banc.vu.erreurs.isEmpty(), qPrintable(banc.vu.erreurs.join(u'\n')));
    QCOMPARE(montree, u"QPrintPreviewDialog"_s);
    QCOMPARE(titreApercu, u"Aperçu avant impression: Calendrino, "_s + titre);
    QCOMPARE(pagesApercu, pages);
    QCOMPARE(LecturePdf::pages(pdf), pages);
    const QString texte = LecturePdf::texteSuivi(pdf);
    QVERIFY2(texte.startsWith(titre), qPrintable(texte));
    for (const QString& ligne : lignes)
        QVERIFY2(LecturePdf::occurrences(texte, ligne) == 1, qPrintable(ligne + u'\n' + texte));
    // The lists read for the page are back on the rows the grids showed.
    QCOMPARE(fenetre->SQLQueryNaissances().indexCourant(), rangNaissances);
}

void TestImpression::sansBase()
{
    BancFenetre banc(m_dossier.filePath(u"sans-base.reg"_s));
    banc.enregistrer(parametres(m_dossier.filePath(u"absente.fdb"_s)));
    const std::unique_ptr<TFMain> fenetre = banc.ouvrir();
    // imprimer is called directly; with the database file absent it must open no window and leave
    // exactly one message.
    fenetre->imprimer();
    QVERIFY(banc.vu.fenetres.isEmpty());
    QCOMPARE(banc.vu.messages,
             QStringList{u"Aucun mois à imprimer : la base n'est pas ouverte."_s});
}

QTEST_MAIN(TestImpression)
#include "tst_impression.moc"
