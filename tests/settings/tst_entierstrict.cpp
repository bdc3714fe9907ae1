/*
 * Tabled checks of calendrino::entierStrict: texts it must turn into the given 32-bit value, and
 * texts it must refuse, from signs and blanks to other notations, values one past each limit and
 * bytes that are not ASCII digits.
 */
#include "settings/EntierStrict.h"

#include <QtTest>

#include <limits>

// The strict integer notation shared by the stored numbers, the command line
// and the dossier key: an optional minus sign and decimal digits, 32 bits.
class TestEntierStrict : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void accepte_data();
    void accepte();
    void refuse_data();
    void refuse();
};

void TestEntierStrict::accepte_data()
{
    QTest::addColumn<QByteArray>("texte");
    QTest::addColumn<qint32>("valeur");

    QTest::newRow("zéro") << QByteArray("0") << 0;
    QTest::newRow("un") << QByteArray("1") << 1;
    QTest::newRow("moins un") << QByteArray("-1") << -1;
    QTest::newRow("5000") << QByteArray("5000") << 5000;
    // Leading zeros and a minus zero are accepted as plain numbers.
    QTest::newRow("zéros de tête") << QByteArray("007") << 7;
    QTest::newRow("moins zéro") << QByteArray("-0") << 0;
    // The exact limits are accepted, while the refused rows go one past each.
    QTest::newRow("maximum") << QByteArray("2147483647") << std::numeric_limits<qint32>::max();
    QTest::newRow("minimum") << QByteArray("-2147483648") << std::numeric_limits<qint32>::min();
}

void TestEntierStrict::accepte()
{
    QFETCH(QByteArray, texte);
    QFETCH(qint32, valeur);

    const std::optional<std::int32_t> lu = calendrino::entierStrict(texte.toStdString());
    QVERIFY(lu.has_value());
    QCOMPARE(*lu, valeur);
}

void TestEntierStrict::refuse_data()
{
    QTest::addColumn<QByteArray>("texte");

    QTest::newRow("vide") << QByteArray("");
    QTest::newRow("signe seul") << QByteArray("-");
    // Only a minus sign may lead; a plus sign fails.
    QTest::newRow("signe plus") << QByteArray("+1");
    QTest::newRow("deux signes") << QByteArray("--1");
    QTest::newRow("blanc devant") << QByteArray(" 1");
    QTest::newRow("tabulation devant") << QByteArray("\t1");
    QTest::newRow("blanc derrière") << QByteArray("1 ");
    QTest::newRow("saut de ligne derrière") << QByteArray("1\n");
    QTest::newRow("décimal") << QByteArray("2.5");
    QTest::newRow("virgule") << QByteArray("2,5");
    QTest::newRow("lettre") << QByteArray("x");
    QTest::newRow("chiffres puis lettre") << QByteArray("1x");
    QTest::newRow("exposant") << QByteArray("1e3");
    QTest::newRow("hexadécimal 0x") << QByteArray("0x10");
    QTest::newRow("hexadécimal $") << QByteArray("$10");
    QTest::newRow("au-delà du maximum") << QByteArray("2147483648");
    QTest::newRow("en deçà du minimum") << QByteArray("-2147483649");
    QTest::newRow("vingt chiffres") << QByteArray("99999999999999999999");
    QTest::newRow("chiffre arabe-indien") << QByteArray("\xd9\xa1");
    // The length 3 keeps the nul byte and the 2 in the array, which would otherwise end at the
    // nul.
    QTest::newRow("caractère nul dedans") << QByteArray("1\0"
                                                        "2",
                                                        3);
}

void TestEntierStrict::refuse()
{
    QFETCH(QByteArray, texte);

    // The view takes the array's size, so an embedded nul reaches entierStrict instead of cutting
    // the text.
    const std::optional<std::int32_t> lu = calendrino::entierStrict(
        std::string_view(texte.constData(), static_cast<std::size_t>(texte.size())));
    // When a text is wrongly accepted, the message shows the number it was read as.
    QVERIFY2(!lu.has_value(), qPrintable(QString::number(lu.value_or(0))));
}

QTEST_GUILESS_MAIN(TestEntierStrict)
#include "tst_entierstrict.moc"
