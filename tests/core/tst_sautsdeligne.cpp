/*
 * Checks two text helpers. sautsDeLigneAffichables turns each carriage return, or carriage return
 * and line feed pair, into a single line feed. sansCaracteresDeControle replaces control
 * characters with blanks, and keeps line feeds when asked to. Each slot compares the helper's
 * output with one expected string per row.
 */
#include "core/SautsDeLigne.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

// The line breaks of a detail text as the label needs them, and texts made
// safe for one line or a calendar property.
class TestSautsDeLigne : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sautsDeLigne_data();
    void sautsDeLigne();
    void sansControle_data();
    void sansControle();
};

void TestSautsDeLigne::sautsDeLigne_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("affiche");

    QTest::newRow("vide") << QString() << QString();
    QTest::newRow("une ligne") << u"Naissance: 1950"_s << u"Naissance: 1950"_s;
    QTest::newRow("retour seul") << u"a\rb"_s << u"a\nb"_s;
    // Each lone carriage return is a break of its own, so two in a row leave an empty line between
    // a and b.
    QTest::newRow("deux retours, une ligne vide") << u"a\r\rb"_s << u"a\n\nb"_s;
    // A carriage return followed by a line feed counts as one break, not two.
    QTest::newRow("retour et saut, une seule ligne") << u"a\r\nb"_s << u"a\nb"_s;
    QTest::newRow("saut seul gardé") << u"a\nb"_s << u"a\nb"_s;
    QTest::newRow("retour final") << u"a\r"_s << u"a\n"_s;
    // Blanks at the start and end of a line are kept as typed.
    QTest::newRow("retrait gardé")
        << u"Mari: X\r        naissance: 1950  "_s << u"Mari: X\n        naissance: 1950  "_s;
}

void TestSautsDeLigne::sautsDeLigne()
{
    QFETCH(QString, texte);
    QFETCH(QString, affiche);

    QCOMPARE(sautsDeLigneAffichables(texte), affiche);
}

void TestSautsDeLigne::sansControle_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("garderSautsDeLigne");
    QTest::addColumn<QString>("propre");

    const QString controles = u"A\u0001B\u001BC\u007FD\u0085E"_s;
    // Each control character becomes exactly one blank, whether it is C0, escape, DEL or the C1
    // character U+0085.
    QTest::newRow("C0, échappement, DEL, C1") << controles << false << u"A B C D E"_s;
    QTest::newRow("un NUL ne coupe pas le texte")
        << QString(u"Jean\0Paul"_s) << false << u"Jean Paul"_s;
    // The replacement is one for one, so the carriage return and line feed pair leaves two blanks.
    QTest::newRow("retour et saut sur une ligne") << u"a\r\nb\tc"_s << false << u"a  b c"_s;
    // With the flag set, only the line feed stays; the carriage return and the tab still turn into
    // blanks.
    QTest::newRow("sauts gardés, retour et tabulation non")
        << u"a\nb\rc\td"_s << true << u"a\nb c d"_s;
    QTest::newRow("accents et blancs insécables intacts")
        << u"Élise\u00A0Noël"_s << false << u"Élise\u00A0Noël"_s;
}

void TestSautsDeLigne::sansControle()
{
    QFETCH(QString, texte);
    QFETCH(bool, garderSautsDeLigne);
    QFETCH(QString, propre);

    QCOMPARE(sansCaracteresDeControle(texte, garderSautsDeLigne), propre);
}

QTEST_GUILESS_MAIN(TestSautsDeLigne)
#include "tst_sautsdeligne.moc"
