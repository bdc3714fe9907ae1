#include "cli/LigneDeCommande.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

// The command line's bytes as texts and back: UTF-8 is decoded, any other
// byte is kept, so that a file name goes back to the system as given.
class TestLigneDeCommande : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void allerRetour_data();
    void allerRetour();
};

namespace {

// A byte that is not UTF-8 as the decoding keeps it.
QString octet(char16_t valeur)
{
    return QString(QChar(char16_t(0xDC00 + valeur)));
}

} // namespace

void TestLigneDeCommande::allerRetour_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("texte");

    QTest::newRow("ASCII") << "--sortie=a.csv"_ba << u"--sortie=a.csv"_s;
    QTest::newRow("accents et emoji en UTF-8")
        << "\xC3\xA9t\xC3\xA9 \xF0\x9F\x8C\xB3.ics"_ba << u"été 🌳.ics"_s;
    QTest::newRow("Latin-1") << "\xE9t\xE9.txt"_ba
                             << octet(0xE9) + u"t"_s + octet(0xE9) + u".txt"_s;
    QTest::newRow("forme trop longue de /") << "a\xC0\xAF"
                                               "b"_ba
                                            << u"a"_s + octet(0xC0) + octet(0xAF) + u"b"_s;
    QTest::newRow("demi-paire UTF-16 codée en UTF-8")
        << "\xED\xA0\x80x"_ba << octet(0xED) + octet(0xA0) + octet(0x80) + u"x"_s;
    QTest::newRow("séquence coupée en fin")
        << "fin\xE2\x82"_ba << u"fin"_s + octet(0xE2) + octet(0x82);
    QTest::newRow("au-delà de U+10FFFF")
        << "\xF4\x90\x80\x80"_ba << octet(0xF4) + octet(0x90) + octet(0x80) + octet(0x80);
}

void TestLigneDeCommande::allerRetour()
{
    QFETCH(QByteArray, octets);
    QFETCH(QString, texte);

    const char* const argv[] = {"calendrino-cli", octets.constData()};
    const QStringList arguments = argumentsDeLaLigneDeCommande(2, argv);
    QCOMPARE(arguments, (QStringList{u"calendrino-cli"_s, texte}));
    QCOMPARE(nomSysteme(arguments[1]), octets);
    // Shown in messages: no half of a surrogate pair left in it.
    QVERIFY(nomAffichable(arguments[1]).isValidUtf16());
}

QTEST_GUILESS_MAIN(TestLigneDeCommande)
#include "tst_lignedecommande.moc"
