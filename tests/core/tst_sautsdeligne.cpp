#include "core/SautsDeLigne.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

// The line breaks of a detail text as the label needs them.
class TestSautsDeLigne : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sautsDeLigne_data();
    void sautsDeLigne();
};

void TestSautsDeLigne::sautsDeLigne_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("affiche");

    QTest::newRow("vide") << QString() << QString();
    QTest::newRow("une ligne") << u"Naissance: 1950"_s << u"Naissance: 1950"_s;
    QTest::newRow("retour seul") << u"a\rb"_s << u"a\nb"_s;
    QTest::newRow("deux retours, une ligne vide") << u"a\r\rb"_s << u"a\n\nb"_s;
    QTest::newRow("retour et saut, une seule ligne") << u"a\r\nb"_s << u"a\nb"_s;
    QTest::newRow("saut seul gardé") << u"a\nb"_s << u"a\nb"_s;
    QTest::newRow("retour final") << u"a\r"_s << u"a\n"_s;
    QTest::newRow("retrait gardé")
        << u"Mari: X\r        naissance: 1950  "_s << u"Mari: X\n        naissance: 1950  "_s;
}

void TestSautsDeLigne::sautsDeLigne()
{
    QFETCH(QString, texte);
    QFETCH(QString, affiche);

    QCOMPARE(sautsDeLigneAffichables(texte), affiche);
}

QTEST_GUILESS_MAIN(TestSautsDeLigne)
#include "tst_sautsdeligne.moc"
