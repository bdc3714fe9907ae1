/*
 * Checks NomNoces, which maps a count of years to an anniversary name, and TitreMariage, which
 * builds the marriage window's caption from a count of years and a flag. nomNoces_data writes the
 * expected table once, then compares every count from -1 to 101 and both integer extremes against
 * it; a count missing from the table expects an empty string. nomsEnLatin1 checks that every name
 * from 1 to 100 survives a round trip through ISO 8859-1. titreMariage_data lists the caption for
 * past, present and future counts and for several flag values.
 */
#include "core/NomNoces.h"
#include "core/TitreMariage.h"

#include <QtTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

// The wedding anniversary names and the caption of the marriage window.
class TestNoces : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nomNoces_data();
    void nomNoces();
    void nomsEnLatin1();
    void titreMariage_data();
    void titreMariage();
};

void TestNoces::nomNoces_data()
{
    // The count given to NomNoces and the name it must return; an empty QString stands for "no
    // name".
    QTest::addColumn<qint32>("ans");
    QTest::addColumn<QString>("nom");

    // Counts 1 to 70 each have a name, then only 75, 80, 85, 90 and 100 do; a count between them,
    // such as 71 or 99, has none.
    const QMap<qint32, QString> noms{{1, u"Noces de Coton"_s},
                                     {2, u"Noces de Cuir"_s},
                                     {3, u"Noces de Froment"_s},
                                     {4, u"Noces de Cire"_s},
                                     {5, u"Noces de Bois"_s},
                                     {6, u"Noces de Chypre"_s},
                                     {7, u"Noces de Laine"_s},
                                     {8, u"Noces de Coquelicot"_s},
                                     {9, u"Noces de Faïence"_s},
                                     {10, u"Noces d'Étain"_s},
                                     {11, u"Noces de Corail ou Zinc"_s},
                                     {12, u"Noces de Soie"_s},
                                     {13, u"Noces de Muguet"_s},
                                     {14, u"Noces de Plomb"_s},
                                     {15, u"Noces de Cristal"_s},
                                     {16, u"Noces de Saphir"_s},
                                     {17, u"Noces de Rose"_s},
                                     {18, u"Noces de Turquoise"_s},
                                     {19, u"Noces de Cretonne"_s},
                                     {20, u"Noces de Porcelaine"_s},
                                     {21, u"Noces d'Opale"_s},
                                     {22, u"Noces de Bronze"_s},
                                     {23, u"Noces de Béryl"_s},
                                     {24, u"Noces de Satin"_s},
                                     {25, u"Noces d'Argent"_s},
                                     {26, u"Noces de Jade"_s},
                                     {27, u"Noces d'Acajou"_s},
                                     {28, u"Noces de Nickel"_s},
                                     {29, u"Noces de Velours"_s},
                                     {30, u"Noces de Perle"_s},
                                     {31, u"Noces de Basane"_s},
                                     {32, u"Noces de Cuivre"_s},
                                     {33, u"Noces de Porphyre"_s},
                                     {34, u"Noces d'Ambre"_s},
                                     {35, u"Noces de Rubis"_s},
                                     {36, u"Noces de Mousseline"_s},
                                     {37, u"Noces de Papier"_s},
                                     {38, u"Noces de Mercure"_s},
                                     {39, u"Noces de Crêpe"_s},
                                     {40, u"Noces d'Émeraude"_s},
                                     {41, u"Noces de Fer"_s},
                                     {42, u"Noces de Nacre"_s},
                                     {43, u"Noces de Flanelle"_s},
                                     {44, u"Noces de Topaze"_s},
                                     {45, u"Noces de Vermeil"_s},
                                     {46, u"Noces de Lavande"_s},
                                     {47, u"Noces de Cachemire"_s},
                                     {48, u"Noces d'Améthyste"_s},
                                     {49, u"Noces de Cèdre"_s},
                                     {50, u"Noces d'Or "_s},
                                     {51, u"Noces de Camélia"_s},
                                     {52, u"Noces de Tourmaline"_s},
                                     {53, u"Noces de Merisier"_s},
                                     {54, u"Noces de Zibeline"_s},
                                     {55, u"Noces d'Orchidée"_s},
                                     {56, u"Noces de Lapis-lazuli"_s},
                                     {57, u"Noces d'Azalée"_s},
                                     {58, u"Noces d'Érable"_s},
                                     {59, u"Noces de Vison"_s},
                                     {60, u"Noces de Diamant"_s},
                                     {61, u"Noces de Platane"_s},
                                     {62, u"Noces d'Ivoire"_s},
                                     {63, u"Noces de Lilas"_s},
                                     {64, u"Noces d'Astrakan"_s},
                                     {65, u"Noces de Palissandre"_s},
                                     {66, u"Noces de Jasmin"_s},
                                     {67, u"Noces de Chinchilla"_s},
                                     {68, u"Noces de Granite"_s},
                                     {69, u"Noces de Mélèze"_s},
                                     {70, u"Noces de Platine"_s},
                                     {75, u"Noces d'Albâtre"_s},
                                     {80, u"Noces de Chêne"_s},
                                     {85, u"Noces d'Uranium"_s},
                                     {90, u"Noces de Phénix"_s},
                                     {100, u"Noces d'Eau"_s}};
    // The 70 consecutive keys plus the five later ones give 75 entries, so a key typed twice or
    // dropped from the table fails here before any row runs.
    QCOMPARE(noms.size(), 75);

    // Every slot of the table, and counts on both sides of it.
    for (qint32 ans = -1; ans <= 101; ++ans)
        QTest::addRow("%d", ans) << ans << noms.value(ans);
    // A count far outside the table must still give no name, not reach past the table's ends.
    QTest::newRow("plus petit entier") << std::numeric_limits<qint32>::min() << QString();
    QTest::newRow("plus grand entier") << std::numeric_limits<qint32>::max() << QString();
}

void TestNoces::nomNoces()
{
    QFETCH(qint32, ans);
    QFETCH(QString, nom);

    // The whole string is compared, so the trailing blank of the 50-year name must come back too.
    QCOMPARE(NomNoces(ans), nom);
}

// The names go to the screen next to texts of the ISO 8859-1 database: each
// must be written in that character set, apostrophe included.
void TestNoces::nomsEnLatin1()
{
    // A count with no name gives an empty string, which converts back unchanged, so only the named
    // counts can fail here.
    for (qint32 ans = 1; ans <= 100; ++ans) {
        const QString nom = NomNoces(ans);
        // QString::toLatin1 replaces each character outside ISO 8859-1 with '?', so any such
        // character, a typographic apostrophe for instance, makes the round trip differ from the
        // name.
        QCOMPARE(QString::fromLatin1(nom.toLatin1()), nom);
    }
    // Beyond the round trip, the exact bytes are checked: each accented letter must be a single
    // byte, not a sequence of several.
    QCOMPARE(NomNoces(10).toLatin1(), QByteArray("Noces d'\xC9tain"));
    QCOMPARE(NomNoces(75).toLatin1(), QByteArray("Noces d'Alb\xE2tre"));
}

void TestNoces::titreMariage_data()
{
    QTest::addColumn<qint32>("ans");
    // An int rather than a bool: only 1 asks for the anniversary name, and the last two rows show
    // that 2 and -1 give the elapsed-time caption, as 0 does.
    QTest::addColumn<qint32>("avecNoces");
    QTest::addColumn<QString>("titre");

    // A count of zero or less gives the bare word whatever the flag, so neither a name nor an
    // elapsed time is shown.
    QTest::newRow("0 ans, noces demandées") << 0 << 1 << u"Mariage"_s;
    QTest::newRow("0 ans, temps écoulé") << 0 << 0 << u"Mariage"_s;
    QTest::newRow("année à venir") << -3 << 1 << u"Mariage"_s;
    QTest::newRow("plus petit entier") << std::numeric_limits<qint32>::min() << 0 << u"Mariage"_s;
    // With the flag at 1 the caption is the count, "ans de Mariage", two blanks, then the name; "1
    // ans" is the expected form for one year.
    QTest::newRow("1 an, noces") << 1 << 1 << u"1 ans de Mariage  Noces de Coton"_s;
    // With the flag at 0 the caption states only the years elapsed and never the name.
    QTest::newRow("1 an, temps écoulé") << 1 << 0 << u"Il y a 1 ans"_s;
    QTest::newRow("12 ans, temps écoulé") << 12 << 0 << u"Il y a 12 ans"_s;
    QTest::newRow("12 ans, noces") << 12 << 1 << u"12 ans de Mariage  Noces de Soie"_s;
    QTest::newRow("25 ans, noces") << 25 << 1 << u"25 ans de Mariage  Noces d'Argent"_s;
    // The name's trailing blank is carried into the caption unchanged.
    QTest::newRow("50 ans finit par un blanc") << 50 << 1 << u"50 ans de Mariage  Noces d'Or "_s;
    QTest::newRow("70 ans") << 70 << 1 << u"70 ans de Mariage  Noces de Platine"_s;
    // When the count has no name, the caption stops after "Mariage", without the two blanks.
    QTest::newRow("71 ans sans nom") << 71 << 1 << u"71 ans de Mariage"_s;
    QTest::newRow("75 ans") << 75 << 1 << u"75 ans de Mariage  Noces d'Albâtre"_s;
    QTest::newRow("85 ans") << 85 << 1 << u"85 ans de Mariage  Noces d'Uranium"_s;
    QTest::newRow("86 ans sans nom") << 86 << 1 << u"86 ans de Mariage"_s;
    QTest::newRow("99 ans sans nom") << 99 << 1 << u"99 ans de Mariage"_s;
    QTest::newRow("100 ans") << 100 << 1 << u"100 ans de Mariage  Noces d'Eau"_s;
    // 101 lies past the last named count, so it gets the caption without a name, as 71 and 99 do.
    QTest::newRow("101 ans sans nom") << 101 << 1 << u"101 ans de Mariage"_s;
    QTest::newRow("110 ans, temps écoulé") << 110 << 0 << u"Il y a 110 ans"_s;
    QTest::newRow("avecNoces 2 vaut 0") << 25 << 2 << u"Il y a 25 ans"_s;
    QTest::newRow("avecNoces -1 vaut 0") << 25 << -1 << u"Il y a 25 ans"_s;
}

void TestNoces::titreMariage()
{
    QFETCH(qint32, ans);
    QFETCH(qint32, avecNoces);
    QFETCH(QString, titre);

    QCOMPARE(TitreMariage(ans, avecNoces), titre);
}

QTEST_GUILESS_MAIN(TestNoces)
#include "tst_noces.moc"
