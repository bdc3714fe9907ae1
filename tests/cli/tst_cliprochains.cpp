/*
 * Runs calendrino-cli --prochains on one database whose settings set both naissanceTous and
 * mariagesTous to "0"; the JSON runs add --naissances tous on the command line. prochains() reads
 * the JSON export and checks its four top-level fields. It then reduces each anniversary to one
 * line of date, list day, list, title and age or years of marriage, and compares the lines in
 * order with the row's expectation. texte() checks the plain-text table for nine days across the
 * new year. horlogeDuServeur() runs twice against one shared engine with clocks a day apart and
 * expects the same CSV.
 */
#include "tests/cli/AideCli.h"
#include "tests/support/BaseDeTest.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

// --prochains: the anniversaries of the next days, read from the lists of the
// months they run through, merged by date, with the age or years of marriage
// reached on the day, across the end of the year and the end of February.
class TestCliProchains : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void prochains_data();
    void prochains();
    void texte();
    void horlogeDuServeur();

private:
    QTemporaryDir m_dossier;
    QString m_registre;
};

void TestCliProchains::initTestCase()
{
    QVERIFY(m_dossier.isValid());
    const QString base = m_dossier.filePath(u"prochains.fdb"_s);
    CREER_BASE(base, {u"cli/prochains.sql"_s});
    calendrino::ReglagesDeTest reglages;
    reglages.nomBase = base;
    reglages.naissanceTous = u"0"_s;
    reglages.mariagesTous = u"0"_s;
    m_registre = m_dossier.filePath(u"prochains.reg"_s);
    QVERIFY(calendrino::ecrireFichier(m_registre, calendrino::texteRegistre(reglages)));
}

void TestCliProchains::prochains_data()
{
    QTest::addColumn<QString>("maintenant");
    QTest::addColumn<QString>("jours");
    // Each entry as "date jJOUR liste titre ans": the day it falls on, the day
    // of the list, and the age or years of marriage reached on that day.
    QTest::addColumn<QStringList>("attendus");

    // From 25 December, 14 days run to 7 January 2010 inclusive, and each age follows the year of
    // its date: NOËL is 39 in 2009 and ÉPIPHANIE is 20 in 2010.
    QTest::newRow("par-dessus le 31 décembre")
        << u"2009-12-25 08:00:00"_s << u"14"_s
        << QStringList{u"2009-12-25 j25 naissances NOËL Éva 39"_s,
                       u"2009-12-30 j30 deces FIN Jules 80"_s,
                       u"2009-12-31 j31 naissances SYLVESTRE Paul 29"_s,
                       u"2010-01-01 j1 naissances NOUVELAN Léa 10"_s,
                       u"2010-01-02 j2 mariages 25 ans de Mariage  Noces d'Argent 25"_s,
                       u"2010-01-03 j3 naissances SANSANNÉE Tom null"_s,
                       u"2010-01-07 j7 naissances ÉPIPHANIE Gaspard 20"_s};
    // A window of one day covers today only.
    QTest::newRow("un seul jour, aujourd'hui")
        << u"2009-12-31 23:00:00"_s << u"1"_s
        << QStringList{u"2009-12-31 j31 naissances SYLVESTRE Paul 29"_s};
    // In 2009 there is no 29 February, so BISSEXTIN's day 29 falls on the 28th while keeping j29,
    // and three days from the 27th reach 1 March.
    QTest::newRow("28 février d'une année commune")
        << u"2009-02-27 10:00:00"_s << u"3"_s
        << QStringList{u"2009-02-27 j27 naissances VINGTSEPT Rose 44"_s,
                       u"2009-02-28 j28 naissances VEILLE Marc 39"_s,
                       u"2009-02-28 j29 naissances BISSEXTIN Théo 29"_s,
                       u"2009-03-01 j1 naissances MARS Clara 34"_s};
    // In 2012 the 29th exists, so the three days end on it and MARS is left out.
    QTest::newRow("28 février d'une année bissextile")
        << u"2012-02-27 10:00:00"_s << u"3"_s
        << QStringList{u"2012-02-27 j27 naissances VINGTSEPT Rose 47"_s,
                       u"2012-02-28 j28 naissances VEILLE Marc 42"_s,
                       u"2012-02-29 j29 naissances BISSEXTIN Théo 32"_s};
    // 2009 is not a leap year, so 366 days from 7 January 2009 end on 7 January 2010, and
    // ÉPIPHANIE appears twice, at 19 and then at 20.
    QTest::newRow("366 jours : le même jour deux fois")
        << u"2009-01-07 10:00:00"_s << u"366"_s
        << QStringList{u"2009-01-07 j7 naissances ÉPIPHANIE Gaspard 19"_s,
                       u"2009-01-08 j8 naissances APRÈS Max 19"_s,
                       u"2009-02-27 j27 naissances VINGTSEPT Rose 44"_s,
                       u"2009-02-28 j28 naissances VEILLE Marc 39"_s,
                       u"2009-02-28 j29 naissances BISSEXTIN Théo 29"_s,
                       u"2009-03-01 j1 naissances MARS Clara 34"_s,
                       u"2009-12-24 j24 naissances AVANT Luc 49"_s,
                       u"2009-12-25 j25 naissances NOËL Éva 39"_s,
                       u"2009-12-30 j30 deces FIN Jules 80"_s,
                       u"2009-12-31 j31 naissances SYLVESTRE Paul 29"_s,
                       u"2010-01-01 j1 naissances NOUVELAN Léa 10"_s,
                       u"2010-01-02 j2 mariages 25 ans de Mariage  Noces d'Argent 25"_s,
                       u"2010-01-03 j3 naissances SANSANNÉE Tom null"_s,
                       u"2010-01-07 j7 naissances ÉPIPHANIE Gaspard 20"_s};
}

void TestCliProchains::prochains()
{
    QFETCH(QString, maintenant);
    QFETCH(QString, jours);
    QFETCH(QStringList, attendus);

    const AideCli::Resultat json = AideCli::lancer(
        {u"--prochains"_s, jours, u"--format"_s, u"json"_s, u"--naissances"_s, u"tous"_s},
        m_registre, maintenant);
    QCOMPARE(json.erreurs, QString());
    QCOMPARE(json.statut, 0);

    const QJsonObject racine = QJsonDocument::fromJson(json.sortie).object();
    // Exactly four keys: date, jours, dossier and anniversaires.
    QCOMPARE(racine.keys().size(), 4);
    // The date is the first ten characters of the run's clock, for example "2009-12-25".
    QCOMPARE(racine.value(u"date"_s).toString(), maintenant.left(10));
    QCOMPARE(racine.value(u"jours"_s).toInt(), jours.toInt());
    QCOMPARE(racine.value(u"dossier"_s).toInt(), 1);
    QStringList lus;
    for (const QJsonValue& valeur : racine.value(u"anniversaires"_s).toArray()) {
        const QJsonObject entree = valeur.toObject();
        const QString liste = entree.value(u"liste"_s).toString();
        // Marriages carry their years under noce and the other lists carry age; a null value
        // prints "null", as for SANSANNÉE.
        const QJsonValue ans = entree.value(liste == u"mariages" ? u"noce"_s : u"age"_s);
        // jour is the day within the list, which can differ from the date's own day, as with j29
        // on 28 February.
        lus << u"%1 j%2 %3 %4 %5"_s.arg(entree.value(u"date"_s).toString(),
                                        QString::number(entree.value(u"jour"_s).toInt()), liste,
                                        entree.value(u"titre"_s).toString(),
                                        ans.isNull() ? u"null"_s : QString::number(ans.toInt()));
    }
    QCOMPARE(lus, attendus);
}

void TestCliProchains::texte()
{
    const AideCli::Resultat texte =
        AideCli::lancer({u"--prochains"_s, u"9"_s}, m_registre, u"2009-12-25 08:00:00"_s);
    QCOMPARE(texte.statut, 0);
    // The table shows the couple's names where the JSON titre holds the years of marriage, and
    // each date is written day first.
    QCOMPARE(QString::fromUtf8(texte.sortie),
             u"Aujourd'hui: vendredi 25 décembre 2009\n"
             u"\n"
             u"Anniversaires du 25 décembre 2009 au 2 janvier 2010\n"
             u"Date        Liste      Nom                         Année  Ans\n"
             u"25/12/2009  Naissance  NOËL Éva                     1970   39\n"
             u"30/12/2009  Décès      FIN Jules                    2000   80\n"
             u"31/12/2009  Naissance  SYLVESTRE Paul               1980   29\n"
             u"01/01/2010  Naissance  NOUVELAN Léa                 2000   10\n"
             u"02/01/2010  Mariage    ARGENT Pierre et DORÉ Anne   1985   25\n"_s);
}

// The database server's clock and the program's disagree on the day (a
// server elsewhere, at the turn of the year): the days run from the
// server's today, the clock whose year gives the lists' ages.
void TestCliProchains::horlogeDuServeur()
{
    AideCli::Lancement lancement;
    lancement.variables = {{u"CALENDRINO_MOTEUR"_s, m_dossier.filePath(u"moteur-partage"_s)},
                           {u"CALENDRINO_MOTEUR_INACTIVITE"_s, u"60"_s}};
    const QStringList arguments{u"--prochains"_s, u"1"_s, u"--format"_s, u"csv"_s};
    // The first run starts the engine, which keeps its clock.
    const AideCli::Resultat serveur =
        AideCli::lancer(arguments, m_registre, u"2009-12-31 10:00:00"_s, lancement);
    QCOMPARE(serveur.statut, 0);
    QVERIFY2(serveur.sortie.contains("SYLVESTRE"), serveur.sortie.constData());

    const AideCli::Resultat client =
        AideCli::lancer(arguments, m_registre, u"2010-01-01 10:00:00"_s, lancement);
    QCOMPARE(client.statut, 0);
    // With its own date, one day from 1 January would list NOUVELAN instead of SYLVESTRE. The
    // identical output shows that the day came from the engine started by the first run.
    QCOMPARE(client.sortie, serveur.sortie);
}

QTEST_GUILESS_MAIN(TestCliProchains)
#include "tst_cliprochains.moc"
