/*
 * Checks moisDepuisTexte, which reads the month named by a text typed into the month selector and
 * returns it as an optional number from 1 to 12. The data rows cover case, accents, surrounding
 * blanks and numbers, and chaqueNomListe checks it against nomDuMois for all twelve months.
 */
#include "core/NomsDesMois.h"

#include <QtTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

// The month that a text typed into the month selector names.
class TestNomsDesMois : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void moisDepuisTexte_data();
    void moisDepuisTexte();
    void chaqueNomListe();
};

void TestNomsDesMois::moisDepuisTexte_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("mois"); // 0: no month

    QTest::newRow("nom du sélecteur") << u"Mars"_s << 3;
    QTest::newRow("minuscules") << u"mars"_s << 3;
    QTest::newRow("majuscules") << u"MARS"_s << 3;
    // Accents are optional: "fevrier" and "aout" match like their accented forms, and "AOÛT" shows
    // that accents and case are ignored together.
    QTest::newRow("sans accent") << u"fevrier"_s << 2;
    QTest::newRow("accent circonflexe") << u"août"_s << 8;
    QTest::newRow("aout") << u"aout"_s << 8;
    QTest::newRow("majuscules accentuées") << u"AOÛT"_s << 8;
    QTest::newRow("décembre sans accent") << u"Decembre"_s << 12;
    QTest::newRow("blancs autour") << u"  juin "_s << 6;
    QTest::newRow("un") << u"1"_s << 1;
    QTest::newRow("douze") << u"12"_s << 12;
    // A number matches when its value is 1 to 12, a leading zero allowed; any sign, even "+",
    // rejects it.
    QTest::newRow("zéro devant") << u"03"_s << 3;
    QTest::newRow("zéro") << u"0"_s << 0;
    QTest::newRow("treize") << u"13"_s << 0;
    QTest::newRow("négatif") << u"-3"_s << 0;
    QTest::newRow("signe plus") << u"+3"_s << 0;
    // Only the whole trimmed text may match a name, so a prefix, or a name followed by more text,
    // gives no month.
    QTest::newRow("début d'un nom") << u"Ma"_s << 0;
    QTest::newRow("nom suivi d'autre chose") << u"mars 2009"_s << 0;
    QTest::newRow("vide") << QString() << 0;
    QTest::newRow("blancs") << u"   "_s << 0;
    QTest::newRow("autre mot") << u"printemps"_s << 0;
}

void TestNomsDesMois::moisDepuisTexte()
{
    QFETCH(QString, texte);
    QFETCH(int, mois);

    const std::optional<int> lu = calendrino::moisDepuisTexte(texte);
    // value_or(0) turns "no month" into the 0 used by the data table.
    QCOMPARE(lu.value_or(0), mois);
}

// Each name that the selector lists reads back as its own month.
void TestNomsDesMois::chaqueNomListe()
{
    for (int mois = 1; mois <= 12; ++mois) {
        QCOMPARE(calendrino::moisDepuisTexte(nomDuMois(mois)), std::optional<int>(mois));
        // Upper-casing a listed name must not stop it from reading back as its own month.
        QCOMPARE(calendrino::moisDepuisTexte(nomDuMois(mois).toUpper()), std::optional<int>(mois));
    }
}

QTEST_GUILESS_MAIN(TestNomsDesMois)
#include "tst_nomsdesmois.moc"
