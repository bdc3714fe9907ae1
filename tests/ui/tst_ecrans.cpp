#include "tests/ui/BancFenetre.h"

#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

// The main window on the screen it is given (the offscreen platform's,
// set by CTest: several sizes, at scale factors 1 and 1.5): a close box
// only, the whole window on the available area, and, where the design does
// not fit, a window that fits the screen and whose content scrolls to its
// every corner. CALENDRINO_TEST_DEFILE=1 says that the design cannot fit.
class TestEcrans : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void drapeaux();
    void surLEcran();
    void defilement_data();
    void defilement();

private:
    std::unique_ptr<QTemporaryDir> m_dossier;
    std::unique_ptr<BancFenetre> m_banc;
    std::unique_ptr<TFMain> m_fenetre;
};

void TestEcrans::init()
{
    m_dossier = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dossier->isValid());
    m_banc = std::make_unique<BancFenetre>(m_dossier->filePath(u"registre.reg"_s));
    m_fenetre = m_banc->ouvrir();
    m_fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fenetre.get()));
    qInfo("écran %dx%d disponible, fenêtre %dx%d", m_fenetre->screen()->availableGeometry().width(),
          m_fenetre->screen()->availableGeometry().height(), m_fenetre->width(),
          m_fenetre->height());
}

void TestEcrans::cleanup()
{
    m_fenetre.reset();
    m_banc.reset();
    m_dossier.reset();
}

// A title and a close box, no minimise or maximise box (Qt adds the system
// menu that goes with a close box).
void TestEcrans::drapeaux()
{
    const Qt::WindowFlags drapeaux = m_fenetre->windowFlags();
    QCOMPARE(drapeaux & Qt::WindowType_Mask, Qt::Window);
    for (Qt::WindowType voulu :
         {Qt::WindowTitleHint, Qt::WindowCloseButtonHint, Qt::CustomizeWindowHint})
        QVERIFY(drapeaux.testFlag(voulu));
    for (Qt::WindowType exclu : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                 Qt::WindowContextHelpButtonHint, Qt::WindowStaysOnTopHint})
        QVERIFY(!drapeaux.testFlag(exclu));
}

// The whole frame on the available area; the design's size when it fits.
void TestEcrans::surLEcran()
{
    const QRect disponible = m_fenetre->screen()->availableGeometry();
    const QRect cadre = m_fenetre->frameGeometry();
    QVERIFY2(disponible.contains(cadre), qPrintable(u"cadre %1,%2 %3×%4"_s.arg(cadre.x())
                                                        .arg(cadre.y())
                                                        .arg(cadre.width())
                                                        .arg(cadre.height())));
    const bool defile = qEnvironmentVariableIntValue("CALENDRINO_TEST_DEFILE") == 1;
    if (defile) {
        QVERIFY(m_fenetre->height() < 558);
    } else {
        QCOMPARE(m_fenetre->size(), QSize(408, 558));
        const QPoint ecart = cadre.center() - disponible.center();
        QVERIFY(ecart.manhattanLength() <= 1);
    }
    auto* zone = m_fenetre->findChild<QScrollArea*>(u"ZoneFenetre"_s);
    QVERIFY(zone);
    QCOMPARE(zone->verticalScrollBar()->isVisible(), defile);
    // The screens here are wide enough: the window widens by the vertical
    // scroll bar, and the content does not scroll sideways.
    QVERIFY(!zone->horizontalScrollBar()->isVisible());
    QCOMPARE(zone->focusPolicy(), Qt::NoFocus);
}

void TestEcrans::defilement_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("avant");   // the control before it in the Tab order
    QTest::addColumn<QString>("dernier"); // the control at the page's bottom right
    QTest::addColumn<int>("modificateurs");

    QTest::newRow("anniversaires") << u"TabSheetAnniversaires"_s << u"dbGridMariages"_s
                                   << u"dbGridDeces"_s << int(Qt::ControlModifier);
    QTest::newRow("paramètres") << u"TabSheetParametres"_s << u"BoutonAnnuler"_s
                                << u"BoutonEnregistrer"_s << 0;
}

// Scrolled to its end, the content shows the page's last control whole;
// reached by the keyboard from the top, it comes into view as well.
void TestEcrans::defilement()
{
    QFETCH(QString, page);
    QFETCH(QString, avant);
    QFETCH(QString, dernier);
    QFETCH(int, modificateurs);

    CONTROLES(c, *m_fenetre);
    c.PageControl1->setCurrentWidget(m_fenetre->findChild<QWidget*>(page));
    auto* zone = m_fenetre->findChild<QScrollArea*>(u"ZoneFenetre"_s);
    QVERIFY(zone);
    auto* controle = m_fenetre->findChild<QWidget*>(dernier);
    QVERIFY(controle);
    const auto visible = [&] {
        const QRect rectangle(controle->mapTo(zone->viewport(), QPoint()), controle->size());
        return zone->viewport()->rect().contains(rectangle);
    };

    zone->verticalScrollBar()->setValue(zone->verticalScrollBar()->maximum());
    zone->horizontalScrollBar()->setValue(zone->horizontalScrollBar()->maximum());
    QVERIFY(visible());

    zone->verticalScrollBar()->setValue(0);
    zone->horizontalScrollBar()->setValue(0);
    m_fenetre->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_fenetre.get()));
    auto* precedent = m_fenetre->findChild<QWidget*>(avant);
    QVERIFY(precedent);
    precedent->setFocus(Qt::TabFocusReason);
    QTest::keyClick(precedent, Qt::Key_Tab, Qt::KeyboardModifiers(modificateurs));
    QCOMPARE(QApplication::focusWidget(), controle);
    QVERIFY(visible());
}

QTEST_MAIN(TestEcrans)
#include "tst_ecrans.moc"
