/*
 * Checks ligneImprimee, which turns an Anniversaire into its printed line for a given year, and
 * placer, which files that line into a MoisImprime under its day. personne and mariage build the
 * Anniversaire values, leaving other fields at their defaults. The place test counts lines across
 * the 31 parJour slots and sansJour to prove each anniversary lands exactly once.
 */
#include "core/MoisImprime.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

namespace {

Anniversaire personne(Genre genre, std::optional<qint32> jour, std::optional<qint32> annee,
                      const QString& nom, const QString& prenom)
{
    Anniversaire a;
    a.genre = genre;
    a.jour = jour;
    a.annee = annee;
    a.nom = nom;
    a.prenom = prenom;
    return a;
}

// Every marriage falls on day 12 with fixed spouse names; only the year varies.
Anniversaire mariage(std::optional<qint32> annee)
{
    Anniversaire a;
    a.genre = Genre::Mariage;
    a.jour = 12;
    a.annee = annee;
    a.mari = u"ARGENT Pierre"_s;
    a.femme = u"DORÉ Anne"_s;
    return a;
}

} // namespace

// What each anniversary prints as in a given year, and under which day.
class TestMoisImprime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ligne_data();
    void ligne();
    void place_data();
    void place();
};

void TestMoisImprime::ligne_data()
{
    QTest::addColumn<Anniversaire>("anniversaire");
    QTest::addColumn<int>("annee");
    QTest::addColumn<QString>("attendue");

    const Anniversaire nee = personne(Genre::Naissance, 3, 1970, u"CALME"_s, u"Jeanne"_s);
    // The age is the printed year minus the birth year: 2009 − 1970 = 39.
    QTest::newRow("naissance") << nee << 2009 << u"° CALME Jeanne (39 ans)"_s;
    QTest::newRow("naissance, une autre année") << nee << 2030 << u"° CALME Jeanne (60 ans)"_s;
    // One year takes the singular "an".
    QTest::newRow("un an") << nee << 1971 << u"° CALME Jeanne (1 an)"_s;
    // Before the birth year the line shows the birth year in parentheses instead of an age.
    QTest::newRow("avant la naissance") << nee << 1960 << u"° CALME Jeanne (1970)"_s;
    QTest::newRow("sans année") << personne(Genre::Naissance, 3, {}, u"CALME"_s, u"Jeanne"_s)
                                << 2009 << u"° CALME Jeanne"_s;
    // The expected line has single blanks: the newline and the doubled blank from " Anne" both
    // collapse.
    QTest::newRow("nom sur plusieurs lignes")
        << personne(Genre::Naissance, 3, 1970, u"LIGNE\nBRISÉE"_s, u" Anne"_s) << 2009
        << u"° LIGNE BRISÉE Anne (39 ans)"_s;
    // Empty name and first name print "sans nom".
    QTest::newRow("sans nom") << personne(Genre::Naissance, 3, 1970, {}, {}) << 2009
                              << u"° sans nom (39 ans)"_s;
    QTest::newRow("décès") << personne(Genre::Deces, 12, 1999, u"ADIEU"_s, u"Louis"_s) << 2009
                           << u"† ADIEU Louis (10 ans)"_s;
    // 2009 − 1984 = 25 years, so the anniversary name follows the count.
    QTest::newRow("noces d'argent")
        << mariage(1984) << 2009 << u"x ARGENT Pierre et DORÉ Anne (25 ans, Noces d'Argent)"_s;
    QTest::newRow("noces d'or, une autre année")
        << mariage(1984) << 2034 << u"x ARGENT Pierre et DORÉ Anne (50 ans, Noces d'Or)"_s;
    // In the marriage year itself the count is "0 an" with no anniversary name.
    QTest::newRow("l'année du mariage")
        << mariage(1984) << 1984 << u"x ARGENT Pierre et DORÉ Anne (0 an)"_s;
}

void TestMoisImprime::ligne()
{
    QFETCH(Anniversaire, anniversaire);
    QFETCH(int, annee);
    QFETCH(QString, attendue);
    QCOMPARE(ligneImprimee(anniversaire, annee), attendue);
}

void TestMoisImprime::place_data()
{
    QTest::addColumn<int>("annee");
    QTest::addColumn<int>("mois");
    QTest::addColumn<std::optional<qint32>>("jour");
    QTest::addColumn<int>("jourAttendu"); // 0: with those of no day
    QTest::addColumn<QString>("suffixe");

    QTest::newRow("un jour") << 2009 << 4 << std::optional<qint32>(12) << 12 << QString();
    // 29 February in a common year is filed under the 28th.
    QTest::newRow("29 février, année commune")
        << 2009 << 2 << std::optional<qint32>(29) << 28 << QString();
    QTest::newRow("29 février, année bissextile")
        << 2012 << 2 << std::optional<qint32>(29) << 29 << QString();
    QTest::newRow("sans jour") << 2009 << 4 << std::optional<qint32>() << 0 << QString();
    // A day the month lacks goes with the dayless lines, the line suffixed with its day number.
    QTest::newRow("jour que le mois n'a pas")
        << 2009 << 4 << std::optional<qint32>(31) << 0 << u" — jour 31"_s;
}

void TestMoisImprime::place()
{
    QFETCH(int, annee);
    QFETCH(int, mois);
    QFETCH(std::optional<qint32>, jour);
    QFETCH(int, jourAttendu);
    QFETCH(QString, suffixe);

    MoisImprime imprime;
    imprime.annee = annee;
    imprime.mois = mois;
    const Anniversaire nee = personne(Genre::Naissance, jour, 1960, u"BISSEXTILE"_s, u"Léa"_s);
    placer(imprime, nee);

    // The expected text is the printed line for that year plus any suffix.
    const QString ligne = ligneImprimee(nee, annee) + suffixe;
    int places = int(imprime.sansJour.size());
    // Walks all 31 day slots, adding up every line and checking that the expected slot holds
    // exactly the line.
    for (int i = 0; i < 31; ++i) {
        places += int(imprime.parJour[std::size_t(i)].size());
        if (i + 1 == jourAttendu)
            QCOMPARE(imprime.parJour[std::size_t(i)], QList<QString>{ligne});
    }
    // Exactly one line in all, so the anniversary was filed once and nowhere else.
    QCOMPARE(places, 1);
    if (jourAttendu == 0)
        QCOMPARE(imprime.sansJour, QList<QString>{ligne});
}

QTEST_GUILESS_MAIN(TestMoisImprime)
#include "tst_moisimprime.moc"
