#include "ui/PlacementFenetre.h"

#include <QtTest>

using namespace calendrino;

// Where the main window goes on a screen, computed without a window.
class TestPlacementFenetre : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placer_data();
    void placer();
};

void TestPlacementFenetre::placer_data()
{
    QTest::addColumn<QRect>("disponible");
    QTest::addColumn<QMargins>("marges");
    QTest::addColumn<bool>("reduite"); // the client area made smaller than the design

    // The design is 408 × 558; a title bar of 24, a scroll bar of 16.
    QTest::newRow("grand écran, cadre inconnu") << QRect(0, 0, 1920, 1200) << QMargins() << false;
    QTest::newRow("grand écran, cadre connu")
        << QRect(0, 0, 1920, 1200) << QMargins(4, 30, 4, 4) << false;
    QTest::newRow("tableau de bord en haut")
        << QRect(0, 40, 1920, 1160) << QMargins(4, 30, 4, 4) << false;
    QTest::newRow("1280×800 à 1,5") << QRect(0, 0, 853, 533) << QMargins() << true;
    QTest::newRow("1024×600 à 1,5") << QRect(0, 0, 683, 400) << QMargins() << true;
    QTest::newRow("1024×600 à 1,5, cadre connu")
        << QRect(0, 0, 683, 400) << QMargins(2, 20, 2, 2) << true;
    QTest::newRow("juste assez haut") << QRect(0, 0, 800, 582) << QMargins() << false;
    QTest::newRow("un pixel de moins") << QRect(0, 0, 800, 581) << QMargins() << true;
    QTest::newRow("étroit") << QRect(100, 0, 300, 900) << QMargins() << true;
    QTest::newRow("second écran à gauche") << QRect(-1024, 0, 1024, 600) << QMargins() << false;
}

// The frame, title bar included, lies wholly on the available area, centred
// there when the design fits; otherwise the client area is as large as the
// area allows, wider by the scroll bar when its height was cut.
void TestPlacementFenetre::placer()
{
    QFETCH(QRect, disponible);
    QFETCH(QMargins, marges);
    QFETCH(bool, reduite);

    const QSize dessin(408, 558);
    const int barreTitre = 24;
    const int barreDefilement = 16;
    const Placement place = placerFenetre(disponible, dessin, marges, barreTitre, barreDefilement);

    const QMargins autour = marges.isNull() ? QMargins(0, barreTitre, 0, 0) : marges;
    QVERIFY(disponible.contains(place.cadre));
    QCOMPARE(place.cadre, place.client.marginsAdded(autour));
    QCOMPARE(place.client.size() != dessin, reduite);
    if (!reduite) {
        const QPoint ecart = place.cadre.center() - disponible.center();
        QVERIFY(ecart.manhattanLength() <= 1);
        return;
    }
    const QSize place_ = disponible.size().shrunkBy(autour);
    if (dessin.height() > place_.height()) {
        QCOMPARE(place.client.height(), place_.height());
        QCOMPARE(place.client.width(), std::min(dessin.width() + barreDefilement, place_.width()));
    } else {
        QCOMPARE(place.client.width(), place_.width());
        QVERIFY(place.client.height() >= dessin.height());
    }
}

QTEST_GUILESS_MAIN(TestPlacementFenetre)
#include "tst_placementfenetre.moc"
