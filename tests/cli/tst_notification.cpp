/*
 * Checks how today's or the coming days' anniversaries become one notification, and which options
 * lireOptions accepts alongside --notifier. composerNotification takes a list of Anniversaire and
 * a date, plus an optional number of days. It gives nothing for an empty list; otherwise it gives
 * a title with the count and one line per entry, in the order given. The three helpers build
 * entries of one kind each, with only the fields that kind shows. options checks acceptance or the
 * exact refusal message.
 */
#include "cli/Notification.h"
#include "cli/Options.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

// The notification of today's anniversaries, composed from the entries that
// the lists give (the captions are the detail windows' own), and the
// options that go with --notifier.
class TestNotification : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void composer_data();
    void composer();
    void aucune();
    void rappels_data();
    void rappels();
    void options_data();
    void options();
};

namespace {

// Only the kind, title and age are set; the date stays unset unless a caller fills it, as rappels
// does.
Anniversaire naissance(const QString& titre, std::optional<qint32> age)
{
    Anniversaire a;
    a.genre = Genre::Naissance;
    a.titre = titre;
    a.age = age;
    return a;
}

// noce is the number of years married; titre is the caption that follows the two names.
Anniversaire mariage(const QString& mari, const QString& femme, std::optional<qint32> noce,
                     const QString& titre)
{
    Anniversaire a;
    a.genre = Genre::Mariage;
    a.mari = mari;
    a.femme = femme;
    a.noce = noce;
    a.titre = titre;
    return a;
}

// annee is the year of death and age the age at death; either may be unknown.
Anniversaire deces(const QString& titre, std::optional<qint32> annee, std::optional<qint32> age)
{
    Anniversaire a;
    a.genre = Genre::Deces;
    a.titre = titre;
    a.annee = annee;
    a.age = age;
    return a;
}

} // namespace

void TestNotification::composer_data()
{
    QTest::addColumn<QList<Anniversaire>>("duJour");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QStringList>("lignes");

    // With one entry the title uses the singular "anniversaire".
    QTest::newRow("une naissance")
        << QList{naissance(u"NOËL Éva"_s, 39)} << u"1 anniversaire aujourd'hui"_s
        << QStringList{u"NOËL Éva : 39 ans"_s};
    // A birth recorded in a later year (a typing slip) gives a negative age: none shown.
    QTest::newRow("1 an, 0 an, sans année, année à venir")
        << QList{naissance(u"BÉBÉ Noé"_s, 1), naissance(u"NOUVEAU Né"_s, 0),
                 naissance(u"SANSANNÉE Tom"_s, std::nullopt), naissance(u"FUTUR Max"_s, -3)}
        << u"4 anniversaires aujourd'hui"_s
        << QStringList{u"BÉBÉ Noé : 1 an"_s, u"NOUVEAU Né : 0 an"_s, u"SANSANNÉE Tom"_s,
                       u"FUTUR Max"_s};
    // The husband's trailing blanks are dropped before " et ". A caption of just "Mariage" (zero
    // years) is left out, so that line holds only the two names. The double space inside "Mariage
    // Noces" is kept.
    QTest::newRow("mariages : noces, temps écoulé, de l'année")
        << QList{mariage(u"ARGENT Pierre  "_s, u"DORÉ Anne"_s, 25,
                         u"25 ans de Mariage  Noces d'Argent"_s),
                 mariage(u"VIEUX Jean"_s, u"VIEILLE Jeanne"_s, 90, u"Il y a 90 ans"_s),
                 mariage(u"JEUNE Luc"_s, u"JEUNE Lou"_s, 0, u"Mariage"_s)}
        << u"3 anniversaires aujourd'hui"_s
        << QStringList{u"ARGENT Pierre et DORÉ Anne : 25 ans de Mariage  Noces d'Argent"_s,
                       u"VIEUX Jean et VIEILLE Jeanne : Il y a 90 ans"_s,
                       u"JEUNE Luc et JEUNE Lou"_s};
    // Both known give "décès en 2000, à 80 ans". Without the age, the ", à" part goes. Without the
    // year, only "décès" is shown, even with an age of 0.
    QTest::newRow("décès : année et âge, ou ce qui en est connu")
        << QList{deces(u"FIN Jules"_s, 2000, 80), deces(u"SANSÂGE Léon"_s, 1950, std::nullopt),
                 deces(u"SANSDATE Rémi"_s, std::nullopt, 0)}
        << u"3 anniversaires aujourd'hui"_s
        << QStringList{u"FIN Jules : décès en 2000, à 80 ans"_s, u"SANSÂGE Léon : décès en 1950"_s,
                       u"SANSDATE Rémi : décès"_s};
    // As on the text export: each control character becomes a blank, so that
    // a name typed over two lines stays on its anniversary's line and an
    // escape sequence shows as text.
    QTest::newRow("caractères de contrôle et sauts de ligne dans les noms")
        << QList{naissance(u"NOËL\nÉva"_s, 39),
                 mariage(u"ARGENT\r\nPierre"_s, u"DORÉ\tAnne\u0007"_s, 25,
                         u"25 ans de Mariage  Noces d'Argent"_s),
                 deces(u"\u001b[31mFIN\u001b[0m Jules"_s, 2000, 80)}
        << u"3 anniversaires aujourd'hui"_s
        << QStringList{u"NOËL Éva : 39 ans"_s,
                       u"ARGENT  Pierre et DORÉ Anne  : 25 ans de Mariage  Noces d'Argent"_s,
                       u" [31mFIN [0m Jules : décès en 2000, à 80 ans"_s};
}

// Every row is composed for 2009-02-09 with no day count, so each line has no "when" part.
void TestNotification::composer()
{
    QFETCH(QList<Anniversaire>, duJour);
    QFETCH(QString, titre);
    QFETCH(QStringList, lignes);

    const std::optional<Notification> notification =
        composerNotification(duJour, QDate(2009, 2, 9));
    QVERIFY(notification.has_value());
    QCOMPARE(notification->titre, titre);
    QCOMPARE(notification->lignes, lignes);
}

void TestNotification::aucune()
{
    QVERIFY(!composerNotification({}, QDate(2009, 2, 9)).has_value());
    // An empty list gives no notification, whether for today or over 7 days.
    QVERIFY(!composerNotification({}, QDate(2009, 2, 9), 7).has_value());
}

void TestNotification::rappels_data()
{
    QTest::addColumn<QDate>("aujourdhui");
    QTest::addColumn<int>("jours");
    QTest::addColumn<QList<QDate>>("dates");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QStringList>("quand");

    // Starts on 25 December, so the window runs into the next year.
    const QDate noel(2009, 12, 25);
    // Up to six days ahead the lines count days: 25 to 31 December gives "dans 6 jours". From
    // seven days on they show weekday and date: 1 January is seven days after 25 December, hence
    // "vendredi 1 janvier". 7 January is 13 days on, within 14.
    QTest::newRow("par-dessus la fin de l'année")
        << noel << 14
        << QList<QDate>{noel,
                        QDate(2009, 12, 26),
                        QDate(2009, 12, 28),
                        QDate(2009, 12, 31),
                        QDate(2010, 1, 1),
                        QDate(2010, 1, 7)}
        << u"6 anniversaires dans les 14 prochains jours"_s
        << QStringList{u"aujourd'hui"_s,        u"demain"_s,
                       u"dans 3 jours"_s,       u"dans 6 jours"_s,
                       u"vendredi 1 janvier"_s, u"jeudi 7 janvier"_s};
    // 2009 is not a leap year, so 1 March is two days after 27 February. The two 28 February
    // entries each get their own "demain" line.
    QTest::newRow("par-dessus la fin de février, année commune")
        << QDate(2009, 2, 27) << 7
        << QList<QDate>{QDate(2009, 2, 28), QDate(2009, 2, 28), QDate(2009, 3, 1)}
        << u"3 anniversaires dans les 7 prochains jours"_s
        << QStringList{u"demain"_s, u"demain"_s, u"dans 2 jours"_s};
    // From 22 February 2012, the 29th is seven days on, so it already takes the weekday form, and
    // 1 March is eight days on, the last day of an 8-day window.
    QTest::newRow("29 février d'une année bissextile")
        << QDate(2012, 2, 22) << 8 << QList<QDate>{QDate(2012, 2, 29), QDate(2012, 3, 1)}
        << u"2 anniversaires dans les 8 prochains jours"_s
        << QStringList{u"mercredi 29 février"_s, u"jeudi 1 mars"_s};
    // 30 December is five days after the 25th, and one entry gives the singular title.
    QTest::newRow("un seul") << noel << 7 << QList<QDate>{QDate(2009, 12, 30)}
                             << u"1 anniversaire dans les 7 prochains jours"_s
                             << QStringList{u"dans 5 jours"_s};
}

// Over several days, each line says when, then what it says over one day.
void TestNotification::rappels()
{
    QFETCH(QDate, aujourdhui);
    QFETCH(int, jours);
    QFETCH(QList<QDate>, dates);
    QFETCH(QString, titre);
    QFETCH(QStringList, quand);

    QList<Anniversaire> anniversaires;
    QStringList attendues;
    // The names are numbered so that a change in the order of the lines shows as a mismatch.
    for (qsizetype i = 0; i < dates.size(); ++i) {
        Anniversaire a = naissance(u"NOM%1 Prénom"_s.arg(i), 30);
        a.date = dates.at(i);
        anniversaires << a;
        // Each expected line is the "when" part, " : ", then the same-day text for a 30-year
        // birth.
        attendues << quand.at(i) + u" : NOM%1 Prénom : 30 ans"_s.arg(i);
    }
    const std::optional<Notification> notification =
        composerNotification(anniversaires, aujourdhui, jours);
    QVERIFY(notification.has_value());
    QCOMPARE(notification->titre, titre);
    QCOMPARE(notification->lignes, attendues);
}

void TestNotification::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("erreur"); // empty when accepted

    // --notifier on its own is enough to be accepted.
    QTest::newRow("seule") << QStringList{u"--notifier"_s} << QString();
    // The reading settings and --attendre go with --notifier without complaint.
    QTest::newRow("avec réglages et attente")
        << QStringList{u"--notifier"_s, u"--attendre"_s, u"60"_s,      u"--base"_s,
                       u"/x.fdb"_s,     u"--dossier"_s,  u"2"_s,       u"--naissances"_s,
                       u"tous"_s,       u"--mariages"_s, u"vivants"_s, u"--deces-depuis"_s,
                       u"10"_s}
        << QString();
    // The same message refuses --mois and --tous-les-mois.
    const QString etendues =
        u"--notifier donne les anniversaires du jour, ou des prochains jours avec --prochains : "
        u"--mois et --tous-les-mois ne s'y emploient pas."_s;
    QTest::newRow("et --prochains")
        << QStringList{u"--notifier"_s, u"--prochains"_s, u"7"_s} << QString();
    QTest::newRow("et --mois") << QStringList{u"--notifier"_s, u"--mois"_s, u"3"_s} << etendues;
    QTest::newRow("et --tous-les-mois")
        << QStringList{u"--notifier"_s, u"--tous-les-mois"_s} << etendues;
    // --format texte and --sortie share this message.
    const QString sortie = u"--notifier n'écrit aucune liste : --format, --rappel et --sortie ne "
                           u"s'y emploient pas."_s;
    QTest::newRow("et --format texte")
        << QStringList{u"--notifier"_s, u"--format"_s, u"texte"_s} << sortie;
    QTest::newRow("et --sortie") << QStringList{u"--notifier"_s, u"--sortie"_s, u"/tmp/x"_s}
                                 << sortie;
}

void TestNotification::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, erreur);

    // The program name is put first, where argv[0] would be.
    const LectureOptions lecture = lireOptions(QStringList{u"calendrino-cli"_s} + arguments);
    if (erreur.isEmpty()) {
        // Accepted means no message, a request to run, and the notifier flag set.
        QCOMPARE(lecture.texte, QString());
        QCOMPARE(lecture.demande, LectureOptions::Demande::Executer);
        QVERIFY(lecture.options.notifier);
    } else {
        // Refused means the Erreur request and exactly the expected message.
        QCOMPARE(lecture.demande, LectureOptions::Demande::Erreur);
        QCOMPARE(lecture.texte, erreur);
    }
}

QTEST_GUILESS_MAIN(TestNotification)
#include "tst_notification.moc"
