/*
 * Runs calendrino-cli through AideCli::lancer with a fixed clock and checks each way it fails. Bad
 * options give status 2, with the message and a pointer to --aide on standard error. A database
 * that will not open, or a list it cannot read, gives 1; an unreadable settings file gives 3; a
 * failed write to standard output gives 4. initTestCase builds two databases once, along with the
 * text of a settings file naming the working one. init rewrites that file before each test, so a
 * test can compare it afterwards to show the run left it as it was.
 */
#include "tests/cli/AideCli.h"
#include "tests/support/BaseDeTest.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fixed time handed to each launch, so the run's date, and with it the output compared in
// sortieRemplaceeDUnCoup, does not depend on when the test runs.
const QString kMaintenant = u"2009-02-09 10:00:00"_s;

} // namespace

// How calendrino-cli fails: the exit status, the French message on standard
// error, nothing on standard output, and never a partial output file.
class TestCliErreurs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void mauvaiseOption_data();
    void mauvaiseOption();
    void baseQuiNeSOuvrePas();
    void listeIllisible();
    void registreIllisible();
    void sortieRemplaceeDUnCoup_data();
    void sortieRemplaceeDUnCoup();
    void sortieImpossible_data();
    void sortieImpossible();
    void sortieStandardPleine();
    void aide();

private:
    QTemporaryDir m_dossier;
    QString m_famille;
    // Built from famille.sql plus sans_procedure.sql; listeIllisible expects reading the birthday
    // list from it to fail with a message naming PROC_TROUVE_UNIONS.
    QString m_sansProcedure;
    QString m_registre;
    // Text of the settings file naming m_famille; init writes it out, and tests compare the file
    // against it after a run.
    QByteArray m_reglages;
};

void TestCliErreurs::initTestCase()
{
    QVERIFY(m_dossier.isValid());
    m_famille = m_dossier.filePath(u"famille.fdb"_s);
    m_sansProcedure = m_dossier.filePath(u"sans_procedure.fdb"_s);
    CREER_BASE(m_famille, {u"famille.sql"_s});
    // Both databases share famille.sql and differ only by the second script.
    CREER_BASE(m_sansProcedure, {u"famille.sql"_s, u"sans_procedure.sql"_s});
    m_registre = m_dossier.filePath(u"registre.reg"_s);
    calendrino::ReglagesDeTest reglages;
    reglages.nomBase = m_famille;
    // Only the text is kept here; init writes the file before each test.
    m_reglages = calendrino::texteRegistre(reglages);
}

void TestCliErreurs::init()
{
    // Rewritten before each test rather than once, because registreIllisible replaces the file
    // with bytes that are not settings and later tests compare the file against m_reglages.
    QVERIFY(calendrino::ecrireFichier(m_registre, m_reglages));
}

void TestCliErreurs::mauvaiseOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // Builds the common form of a rejected value: the option without dashes, the text as given,
    // and what the option accepts; for example --mois 13 gives « 13 » (un entier de 1 à 12).
    const auto valeur = [](const QString& option, const QString& texte, const QString& attendu) {
        return u"Valeur incorrecte pour --%1 : « %2 » (%3)."_s.arg(option, texte, attendu);
    };
    const QString mois = u"un entier de 1 à 12"_s;
    const QString jours = u"un nombre de jours de 1 à 366"_s;
    const QString selection = u"vivants ou tous"_s;
    QTest::newRow("mois 0") << QStringList{u"--mois"_s, u"0"_s} << valeur(u"mois"_s, u"0"_s, mois);
    QTest::newRow("mois 13") << QStringList{u"--mois"_s, u"13"_s}
                             << valeur(u"mois"_s, u"13"_s, mois);
    QTest::newRow("mois en lettres")
        << QStringList{u"--mois"_s, u"mars"_s} << valeur(u"mois"_s, u"mars"_s, mois);
    // A leading blank is refused too, so the value must be the digits alone.
    QTest::newRow("mois avec un blanc")
        << QStringList{u"--mois"_s, u" 3"_s} << valeur(u"mois"_s, u" 3"_s, mois);
    // With no value at all, the message is the missing-value one rather than the valeur form.
    QTest::newRow("mois sans valeur")
        << QStringList{u"--mois"_s} << u"Valeur manquante après « --mois »."_s;
    QTest::newRow("prochains 0") << QStringList{u"--prochains"_s, u"0"_s}
                                 << valeur(u"prochains"_s, u"0"_s, jours);
    QTest::newRow("prochains 367")
        << QStringList{u"--prochains"_s, u"367"_s} << valeur(u"prochains"_s, u"367"_s, jours);
    QTest::newRow("naissances") << QStringList{u"--naissances"_s, u"morts"_s}
                                << valeur(u"naissances"_s, u"morts"_s, selection);
    QTest::newRow("mariages") << QStringList{u"--mariages"_s, u"Tous"_s}
                              << valeur(u"mariages"_s, u"Tous"_s, selection);
    QTest::newRow("décès depuis négatif")
        << QStringList{u"--deces-depuis"_s, u"-1"_s}
        << valeur(u"deces-depuis"_s, u"-1"_s, u"un nombre d'années, entier positif ou nul"_s);
    // 2147483648 is one past the largest signed 32-bit integer, so an out-of-range count is
    // refused rather than wrapped to a negative.
    QTest::newRow("décès depuis trop grand")
        << QStringList{u"--deces-depuis"_s, u"2147483648"_s}
        << valeur(u"deces-depuis"_s, u"2147483648"_s,
                  u"un nombre d'années, entier positif ou nul"_s);
    QTest::newRow("attendre") << QStringList{u"--attendre"_s, u"5s"_s}
                              << valeur(u"attendre"_s, u"5s"_s,
                                        u"un nombre de secondes, entier positif ou nul"_s);
    QTest::newRow("dossier") << QStringList{u"--dossier"_s, u"Famille"_s}
                             << valeur(u"dossier"_s, u"Famille"_s,
                                       u"un numéro de dossier, entier positif ou nul"_s);
    QTest::newRow("format") << QStringList{u"--format"_s, u"xml"_s}
                            << valeur(u"format"_s, u"xml"_s, u"texte, csv, json, ics ou pdf"_s);
    // With --format ics given, --rappel is in an allowed combination, so the error reported is its
    // out-of-range value.
    QTest::newRow("rappel négatif")
        << QStringList{u"--format"_s, u"ics"_s, u"--rappel"_s, u"-1"_s}
        << valeur(u"rappel"_s, u"-1"_s, u"un nombre de jours de 0 à 365"_s);
    // The same option without ics: here the combination rule is what gets reported.
    QTest::newRow("rappel sans ics")
        << QStringList{u"--rappel"_s, u"2"_s} << u"--rappel ne s'emploie qu'avec --format ics."_s;
    QTest::newRow("tous les mois en texte")
        << QStringList{u"--tous-les-mois"_s}
        << u"--tous-les-mois ne s'emploie qu'avec --format csv, json, ics ou pdf."_s;
    // Any two of the three period options give this one message, whichever pair it is.
    QTest::newRow("mois et prochains") << QStringList{u"--mois"_s, u"3"_s, u"--prochains"_s, u"5"_s}
                                       << u"--mois, --tous-les-mois et --prochains s'excluent."_s;
    QTest::newRow("mois et tous les mois")
        << QStringList{u"--format"_s, u"csv"_s, u"--mois"_s, u"3"_s, u"--tous-les-mois"_s}
        << u"--mois, --tous-les-mois et --prochains s'excluent."_s;
    QTest::newRow("famille sans degrés")
        << QStringList{u"--famille"_s, u"3"_s}
        << u"--famille demande --degres N, le nombre de pas de 1 à 10."_s;
    QTest::newRow("degrés sans famille")
        << QStringList{u"--degres"_s, u"2"_s} << u"--degres ne s'emploie qu'avec --famille."_s;
    QTest::newRow("degrés 0") << QStringList{u"--famille"_s, u"3"_s, u"--degres"_s, u"0"_s}
                              << valeur(u"degres"_s, u"0"_s, u"un nombre de pas de 1 à 10"_s);
    QTest::newRow("degrés 11") << QStringList{u"--famille"_s, u"3"_s, u"--degres"_s, u"11"_s}
                               << valeur(u"degres"_s, u"11"_s, u"un nombre de pas de 1 à 10"_s);
    QTest::newRow("famille en lettres")
        << QStringList{u"--famille"_s, u"Paul"_s, u"--degres"_s, u"2"_s}
        << valeur(u"famille"_s, u"Paul"_s, u"la clé d'une fiche, entier positif ou nul"_s);
    // A repeated option is refused even though each value alone is valid.
    QTest::newRow("option deux fois") << QStringList{u"--mois"_s, u"3"_s, u"--mois"_s, u"4"_s}
                                      << u"L'option --mois est donnée plus d'une fois."_s;
    QTest::newRow("option inconnue")
        << QStringList{u"--an"_s, u"2009"_s} << u"Option inconnue : « an »."_s;
    QTest::newRow("argument en trop") << QStringList{u"60"_s} << u"Argument inattendu : « 60 »."_s;
    // --sortie= with nothing after the equals sign reaches the value check as an empty text, so
    // the quotes in the message enclose nothing.
    QTest::newRow("sortie vide") << QStringList{u"--sortie="_s}
                                 << valeur(u"sortie"_s, QString(), u"un nom de fichier"_s);
    const QString calendrier = u"http://127.0.0.1:1/marie/famille/"_s;
    // One message covers the three options that cannot be used with --publier.
    const QString publication =
        u"--publier envoie les événements du format ics au calendrier : --notifier, --format et "
        u"--sortie ne s'y emploient pas."_s;
    QTest::newRow("publier en json")
        << QStringList{u"--publier"_s, calendrier, u"--format"_s, u"json"_s} << publication;
    QTest::newRow("publier et sortie")
        << QStringList{u"--publier"_s, calendrier, u"--sortie"_s, u"a.ics"_s} << publication;
    QTest::newRow("publier et notifier")
        << QStringList{u"--publier"_s, calendrier, u"--notifier"_s} << publication;
    QTest::newRow("utilisateur sans publier")
        << QStringList{u"--utilisateur"_s, u"marie"_s}
        << u"--utilisateur, --ca et --enregistrer-mot-de-passe ne s'emploient qu'avec "
           u"--publier."_s;
    QTest::newRow("mot de passe sans compte")
        << QStringList{u"--publier"_s, calendrier, u"--enregistrer-mot-de-passe"_s}
        << u"--enregistrer-mot-de-passe enregistre le mot de passe du compte que nomme "
           u"--utilisateur."_s;
    // A --ca path that cannot be read is refused as a bad value, in the same form as the other
    // options.
    QTest::newRow("ca illisible") << QStringList{u"--publier"_s, u"https://127.0.0.1:1/marie/"_s,
                                                 u"--ca"_s, u"/nulle/part.pem"_s}
                                  << valeur(u"ca"_s, u"/nulle/part.pem"_s,
                                            u"un fichier lisible de certificats PEM"_s);
}

void TestCliErreurs::mauvaiseOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    const AideCli::Resultat resultat = AideCli::lancer(arguments, m_registre, kMaintenant);
    // Each argument error ends with the same hint line after its own message.
    QCOMPARE(resultat.erreurs, message + u"\nVoir calendrino-cli --aide.\n"_s);
    // Status 2 marks a command-line error, apart from 1 for the database, 3 for the settings and 4
    // for standard output in the tests below.
    QCOMPARE(resultat.statut, 2);
    QCOMPARE(resultat.sortie, QByteArray());
    // A refused command line leaves the settings file byte for byte as init wrote it.
    QCOMPARE(calendrino::contenuFichier(m_registre), m_reglages);
}

void TestCliErreurs::baseQuiNeSOuvrePas()
{
    // Never created, so the connection must fail.
    const QString absente = m_dossier.filePath(u"absente.fdb"_s);
    const AideCli::Resultat resultat =
        AideCli::lancer({u"--base"_s, absente, u"--format"_s, u"json"_s}, m_registre, kMaintenant);
    QCOMPARE(resultat.statut, 1);
    QCOMPARE(resultat.sortie, QByteArray());
    const QString debut =
        u"Erreur BASE : Impossible de se connecter cette base « %1 » : "_s.arg(absente);
    // Only the start is fixed; the rest is the database driver's own wording.
    QVERIFY2(resultat.erreurs.startsWith(debut), qPrintable(resultat.erreurs));
    // The driver's reason follows: the engine could not open the file.
    const QString raison = resultat.erreurs.mid(debut.size());
    // The driver's wording varies, so only the path and the word open are required in it.
    QVERIFY2(raison.contains(absente) && raison.contains(u"open"_s), qPrintable(raison));
    // The path given alone is tried: no fallback is stored.
    QCOMPARE(calendrino::contenuFichier(m_registre), m_reglages);
}

void TestCliErreurs::listeIllisible()
{
    // The database opens here, so the failure comes from reading the list; the status is still 1,
    // as for a connection failure.
    const AideCli::Resultat resultat =
        AideCli::lancer({u"--base"_s, m_sansProcedure}, m_registre, kMaintenant);
    QCOMPARE(resultat.statut, 1);
    QCOMPARE(resultat.sortie, QByteArray());
    QVERIFY2(
        resultat.erreurs.startsWith(u"Erreur BASE : Impossible de lire les anniversaires : "_s),
        qPrintable(resultat.erreurs));
    // Compared without regard to case, so the check holds whichever case the message uses for the
    // name.
    QVERIFY2(resultat.erreurs.contains(u"PROC_TROUVE_UNIONS"_s, Qt::CaseInsensitive),
             qPrintable(resultat.erreurs));
}

void TestCliErreurs::registreIllisible()
{
    // Bytes that do not form a settings file; the run must stop with status 3 and name this file
    // in its message.
    const QByteArray abime = "Ceci n'est pas un registre\r\n"_ba;
    QVERIFY(calendrino::ecrireFichier(m_registre, abime));
    const AideCli::Resultat resultat =
        AideCli::lancer({u"--base"_s, m_famille}, m_registre, kMaintenant);
    QCOMPARE(resultat.statut, 3);
    QCOMPARE(resultat.sortie, QByteArray());
    QVERIFY2(resultat.erreurs.contains(m_registre), qPrintable(resultat.erreurs));
    // The damaged file is left as it was, neither repaired nor replaced.
    QCOMPARE(calendrino::contenuFichier(m_registre), abime);
}

void TestCliErreurs::sortieRemplaceeDUnCoup_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("statut");

    // One success and two failures at different stages: the connection, then reading the list.
    QTest::newRow("réussite") << u"famille.fdb"_s << 0;
    QTest::newRow("base absente") << u"absente.fdb"_s << 1;
    QTest::newRow("liste illisible") << u"sans_procedure.fdb"_s << 1;
}

void TestCliErreurs::sortieRemplaceeDUnCoup()
{
    QFETCH(QString, base);
    QFETCH(int, statut);

    // A fresh folder, so its only entries can be the output file and anything the run leaves
    // beside it.
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString fichier = dossier.filePath(u"anniversaires.json"_s);
    // The old content lets the test tell whether the file was replaced.
    QVERIFY(calendrino::ecrireFichier(fichier, "ancien contenu"_ba));
    const QStringList arguments{u"--base"_s, m_dossier.filePath(base), u"--format"_s, u"json"_s};

    const AideCli::Resultat resultat =
        AideCli::lancer(arguments + QStringList{u"--sortie"_s, fichier}, m_registre, kMaintenant);
    QCOMPARE(resultat.statut, statut);
    QCOMPARE(resultat.sortie, QByteArray());
    // Exactly one file in the folder, hidden and system ones included, so no temporary or partial
    // file is left beside the output, whatever the run's outcome.
    QCOMPARE(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{u"anniversaires.json"_s});
    if (statut != 0) {
        // On failure the previous content is still there, untouched.
        QCOMPARE(calendrino::contenuFichier(fichier), "ancien contenu"_ba);
        return;
    }
    // A second run without --sortie gives the reference output, which the file must match byte for
    // byte.
    const AideCli::Resultat surLaSortie = AideCli::lancer(arguments, m_registre, kMaintenant);
    QCOMPARE(surLaSortie.statut, 0);
    // Starts with the date of the fixed clock, which shows the run used kMaintenant.
    QVERIFY(surLaSortie.sortie.startsWith("{\n    \"date\": \"2009-02-09\""));
    QCOMPARE(calendrino::contenuFichier(fichier), surLaSortie.sortie);
}

void TestCliErreurs::sortieImpossible_data()
{
    QTest::addColumn<QString>("fichier");

    QTest::newRow("dossier absent") << u"absent/anniversaires.txt"_s;
    // An empty name makes the path point at the temporary folder itself, which cannot be written
    // as a file.
    QTest::newRow("un dossier") << QString();
}

void TestCliErreurs::sortieImpossible()
{
    QFETCH(QString, fichier);

    const QString chemin = m_dossier.filePath(fichier);
    const AideCli::Resultat resultat =
        AideCli::lancer({u"--sortie"_s, chemin}, m_registre, kMaintenant);
    // An output path that cannot be written is refused as a bad --sortie value with status 2; the
    // reason in parentheses is not checked.
    QCOMPARE(resultat.statut, 2);
    QCOMPARE(resultat.sortie, QByteArray());
    QVERIFY2(
        resultat.erreurs.startsWith(u"Valeur incorrecte pour --sortie : « %1 » ("_s.arg(chemin)),
        qPrintable(resultat.erreurs));
    QCOMPARE(calendrino::contenuFichier(m_registre), m_reglages);
}

void TestCliErreurs::sortieStandardPleine()
{
    const AideCli::Resultat resultat =
        AideCli::lancer({u"--base"_s, m_famille}, m_registre, kMaintenant, u"/dev/full"_s);
    QCOMPARE(resultat.erreurs, u"Impossible d'écrire sur la sortie standard.\n"_s);
    // Status 4 is the one used here for a failed write to standard output.
    QCOMPARE(resultat.statut, 4);
}

void TestCliErreurs::aide()
{
    // Help counts as a success: status 0, the text on standard output and nothing on standard
    // error.
    const AideCli::Resultat resultat = AideCli::lancer({u"--aide"_s}, m_registre, kMaintenant);
    QCOMPARE(resultat.statut, 0);
    QCOMPARE(resultat.erreurs, QString());
    const QString texte = QString::fromUtf8(resultat.sortie);
    QVERIFY2(texte.startsWith(u"Utilisation : calendrino-cli [options]\n"_s), qPrintable(texte));
    // Each option line and the note on 29 February must appear; their order and the rest of the
    // text are free.
    for (const QString& option :
         {u"--attendre <S>"_s, u"--base <CHEMIN>"_s, u"--dossier <N>"_s, u"--mois <M>"_s,
          u"--tous-les-mois"_s, u"--prochains <J>"_s, u"--naissances <vivants|tous>"_s,
          u"--mariages <vivants|tous>"_s, u"--deces-depuis <N>"_s,
          u"--format <texte|csv|json|ics|pdf>"_s, u"--annee <A>"_s, u"--papier <a4|letter>"_s,
          u"--rappel <J>"_s, u"--sortie <FICHIER>"_s,
          u"Un 29 février tombe le 28 février les années communes"_s})
        QVERIFY2(texte.contains(option), qPrintable(option));
}

QTEST_GUILESS_MAIN(TestCliErreurs)
#include "tst_clierreurs.moc"
