/*
 * Checks the CSV and iCalendar exports of calendrino-cli by reading them back, and tests the two
 * CSV field helpers directly. Helpers in the anonymous namespace parse CSV strictly, wrap
 * libical's parse result in a unique_ptr that frees the tree, and walk events, UIDs, start dates
 * and libical's error properties. initTestCase builds six databases and writes one settings file
 * for each through registre; tests pass those paths to AideCli::lancer with a fixed clock. Several
 * tests run the same arguments twice, once as JSON, and match CSV records or iCalendar events to
 * the JSON entries by position. Both exports must therefore list entries in the same order.
 */
#include "cli/FormatCsv.h"
#include "core/SautsDeLigne.h"
#include "tests/cli/AideCli.h"
#include "tests/support/BaseDeTest.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <libical/ical.h>

#include <limits>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Reads comma-separated values as RFC 4180 writes them: CR LF after every
// record, fields quoted when they hold a separator, quote or line break,
// quotes doubled inside. Sets `conforme` to false at the first departure.
QList<QStringList> lireCsv(const QString& texte, bool& conforme)
{
    // Starts out conforming; only a departure found below clears it.
    conforme = true;
    QList<QStringList> enregistrements;
    QStringList champs;
    qsizetype i = 0;
    while (i < texte.size()) {
        QString champ;
        // A quoted field runs to the next lone quote, taking commas, CR and LF inside it as text.
        if (texte[i] == u'"') {
            ++i;
            for (;;) {
                // Text that ends inside quotes is a malformed record; only the records already
                // completed are returned.
                if (i >= texte.size()) {
                    conforme = false;
                    return enregistrements;
                }
                if (texte[i] == u'"') {
                    // Two quotes in a row give one quote in the value; a single quote closes the
                    // field.
                    if (i + 1 < texte.size() && texte[i + 1] == u'"') {
                        champ += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                champ += texte[i++];
            }
        } else {
            // An unquoted field stops at a comma or CR; a quote or bare LF inside it is kept, but
            // marks the text as not conforming, since RFC 4180 requires such fields to be quoted.
            while (i < texte.size() && texte[i] != u',' && texte[i] != u'\r') {
                if (texte[i] == u'"' || texte[i] == u'\n')
                    conforme = false;
                champ += texte[i++];
            }
        }
        champs << champ;
        // After a field comes a comma for the next field, or CR LF to end the record. Anything
        // else fails here: a bare CR, text after a closing quote, or the end of the text, so the
        // last record must end with CR LF too.
        if (i < texte.size() && texte[i] == u',') {
            ++i;
        } else if (texte.mid(i, 2) == u"\r\n") {
            i += 2;
            enregistrements << champs;
            champs.clear();
        } else {
            conforme = false;
            return enregistrements;
        }
    }
    // Reached when the text ends right after a comma, leaving an unterminated record; an empty
    // text returns no records and stays conforming.
    if (!champs.isEmpty())
        conforme = false;
    return enregistrements;
}

struct LibereComposant
{
    // Lets a Calendrier free the whole parsed component tree when it goes out of scope.
    void operator()(icalcomponent* composant) const { icalcomponent_free(composant); }
};
using Calendrier = std::unique_ptr<icalcomponent, LibereComposant>;

Calendrier lireIcs(const QByteArray& octets)
{
    // Holds null when the parse yields no component; tests check it before using it.
    return Calendrier(icalparser_parse_string(octets.constData()));
}

// Collects the VEVENT children directly under the calendar, in file order; the pointers stay owned
// by the calendar. It uses the component's own internal child iterator, so it must not run inside
// another walk over the same calendar's children.
QList<icalcomponent*> evenements(icalcomponent* calendrier)
{
    QList<icalcomponent*> liste;
    for (icalcomponent* e = icalcomponent_get_first_component(calendrier, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendrier, ICAL_VEVENT_COMPONENT))
        liste << e;
    return liste;
}

// libical's reader drops the blanks that end a content line, and so those
// that end a body (its last line may end with the two after a birth date).
QString sansBlancsFinaux(QString texte)
{
    while (texte.endsWith(u' '))
        texte.chop(1);
    return texte;
}

QString texte(const char* utf8)
{
    // A null pointer gives an empty string instead of being read.
    return QString::fromUtf8(utf8 ? utf8 : "");
}

QStringList uids(const QByteArray& ics)
{
    // An export that does not parse yields an empty list, so callers notice it through the count.
    const Calendrier calendrier = lireIcs(ics);
    QStringList liste;
    if (calendrier) {
        for (icalcomponent* e : evenements(calendrier.get()))
            liste << texte(icalcomponent_get_uid(e));
    }
    return liste;
}

// The event of `uid`, or none.
icalcomponent* evenement(icalcomponent* calendrier, const QString& uid)
{
    for (icalcomponent* e : evenements(calendrier)) {
        if (texte(icalcomponent_get_uid(e)) == uid)
            return e;
    }
    return nullptr;
}

QDate debut(icalcomponent* evenement)
{
    // Only the calendar date is kept; any time or zone in DTSTART is dropped.
    const icaltimetype jour = icalcomponent_get_dtstart(evenement);
    return QDate(jour.year, jour.month, jour.day);
}

// What libical finds wrong in a calendar, itself and each component in it,
// once it has checked it against RFC 5545's restrictions.
QStringList fautes(icalcomponent* calendrier)
{
    QStringList lues;
    // A failed check adds one marker; the details are read from the X-LIC-ERROR properties in the
    // walk below.
    if (!icalrestriction_check(calendrier))
        lues << u"restrictions"_s;
    // A breadth-first walk: the list grows while it is being scanned, so each nested component,
    // events and alarms included, is visited once.
    QList<icalcomponent*> composants{calendrier};
    for (qsizetype i = 0; i < composants.size(); ++i) {
        icalcomponent* composant = composants[i];
        for (icalproperty* p = icalcomponent_get_first_property(composant, ICAL_XLICERROR_PROPERTY);
             p; p = icalcomponent_get_next_property(composant, ICAL_XLICERROR_PROPERTY))
            lues << texte(icalproperty_get_xlicerror(p));
        for (icalcomponent* c = icalcomponent_get_first_component(composant, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(composant, ICAL_ANY_COMPONENT))
            composants << c;
    }
    return lues;
}

// Every entry of a JSON export of the twelve months, in export order.
QList<QJsonObject> entreesJson(const QByteArray& json)
{
    QList<QJsonObject> entrees;
    const QJsonArray calendrier =
        QJsonDocument::fromJson(json).object().value(u"calendrier"_s).toArray();
    // One object per month, in file order; within a month, births come first, then marriages, then
    // deaths.
    for (const QJsonValue& mois : calendrier) {
        for (const QString& liste : {u"naissances"_s, u"mariages"_s, u"deces"_s}) {
            for (const QJsonValue& entree : mois.toObject().value(liste).toArray()) {
                QJsonObject objet = entree.toObject();
                // Each copy is tagged with its list and month so it can be matched to an event
                // later; for example an entry of March's deaths gets liste deces and mois 3.
                objet.insert(u"liste"_s, liste);
                objet.insert(u"mois"_s, mois.toObject().value(u"mois"_s));
                entrees << objet;
            }
        }
    }
    return entrees;
}

} // namespace

// The exports of calendrino-cli read back: the iCalendar file by libical,
// the comma-separated file by an RFC 4180 reader, against the JSON export of
// the same run.
class TestCliExports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void csvGuillemets_data();
    void csvGuillemets();
    void csvCommeJson();
    void champTexteCsv_data();
    void champTexteCsv();
    void champNombreCsv_data();
    void champNombreCsv();
    void csvFormules();
    void icsUnEvenementParEntree_data();
    void icsUnEvenementParEntree();
    void icsIdentifiantsStables();
    void icsIdentifiantsApresCorrections();
    void icsValide_data();
    void icsValide();
    void icsCaracteresDeControle();
    void icsHorodatageUtc();
    void icsVingtNeufFevrier();
    void icsProchainsUneFoisChacun();
    void icsRappel_data();
    void icsRappel();
    void moisVide_data();
    void moisVide();

private:
    QString registre(const QString& base);

    QTemporaryDir m_dossier;
    QString m_famille;
    QString m_noms;
    QString m_prochains;
    QString m_corrigee;
    QString m_controles;
    QString m_formules;
};

void TestCliExports::initTestCase()
{
    QVERIFY(m_dossier.isValid());
    CREER_BASE(m_dossier.filePath(u"famille.fdb"_s), {u"famille.sql"_s});
    CREER_BASE(m_dossier.filePath(u"noms.fdb"_s), {u"cli/noms.sql"_s});
    CREER_BASE(m_dossier.filePath(u"prochains.fdb"_s), {u"cli/prochains.sql"_s});
    // The settings files are written once here and shared by all tests.
    m_famille = registre(u"famille"_s);
    m_noms = registre(u"noms"_s);
    m_prochains = registre(u"prochains"_s);
    // The family data with corrections.sql applied on top, compared in
    // icsIdentifiantsApresCorrections against the uncorrected famille.fdb.
    CREER_BASE(m_dossier.filePath(u"corrigee.fdb"_s), {u"famille.sql"_s, u"cli/corrections.sql"_s});
    CREER_BASE(m_dossier.filePath(u"controles.fdb"_s), {u"cli/controles.sql"_s});
    CREER_BASE(m_dossier.filePath(u"formules.fdb"_s), {u"cli/formules.sql"_s});
    m_corrigee = registre(u"corrigee"_s);
    m_controles = registre(u"controles"_s);
    m_formules = registre(u"formules"_s);
}

QString TestCliExports::registre(const QString& base)
{
    calendrino::ReglagesDeTest reglages;
    reglages.nomBase = m_dossier.filePath(base + u".fdb"_s);
    const QString fichier = m_dossier.filePath(base + u".reg"_s);
    // qFatal stops the whole test binary, since no test can run without this file.
    if (!calendrino::ecrireFichier(fichier, calendrino::texteRegistre(reglages)))
        qFatal("registre de test");
    return fichier;
}

void TestCliExports::csvGuillemets_data()
{
    // Index of the record in the file; 0 is the header, so 1 is the first data record.
    QTest::addColumn<int>("ligne");
    QTest::addColumn<QStringList>("attendus"); // liste, nom, prenom, mari, femme

    // After the header, the March export of noms.fdb holds these three records in this order.
    QTest::newRow("point-virgule, virgule et guillemets")
        << 1 << QStringList{u"naissances"_s, u"DU;PONT"_s, u"Jean, dit \"Jeannot\""_s, {}, {}};
    QTest::newRow("saut de ligne")
        << 2 << QStringList{u"naissances"_s, u"LIGNE\nBRISÉE"_s, u"Anne"_s, {}, {}};
    // The couple's record carries the two full names in mari and femme, built from the same names,
    // while nom and prenom stay empty.
    QTest::newRow("couple") << 3
                            << QStringList{u"mariages"_s,
                                           {},
                                           {},
                                           u"DU;PONT Jean, dit \"Jeannot\""_s,
                                           u"LIGNE\nBRISÉE Anne"_s};
}

void TestCliExports::csvGuillemets()
{
    QFETCH(int, ligne);
    QFETCH(QStringList, attendus);

    const AideCli::Resultat csv = AideCli::lancer({u"--format"_s, u"csv"_s, u"--mois"_s, u"3"_s},
                                                  m_noms, u"2009-03-01 10:00:00"_s);
    QCOMPARE(csv.statut, 0);
    bool conforme = false;
    const QList<QStringList> enregistrements = lireCsv(QString::fromUtf8(csv.sortie), conforme);
    QVERIFY2(conforme, csv.sortie.constData());
    // A header and three records, each with as many fields as the header's twelve columns.
    QCOMPARE(enregistrements.size(), 4);
    for (const QStringList& enregistrement : enregistrements)
        QCOMPARE(enregistrement.size(), 12);

    const QStringList& lu = enregistrements.at(ligne);
    // Columns 0, 3, 4, 5 and 6 are liste, nom, prenom, mari and femme, in header order.
    QCOMPARE((QStringList{lu[0], lu[3], lu[4], lu[5], lu[6]}), attendus);
}

void TestCliExports::csvCommeJson()
{
    const QStringList mars{u"--mois"_s, u"3"_s};
    const AideCli::Resultat csv = AideCli::lancer(mars + QStringList{u"--format"_s, u"csv"_s},
                                                  m_noms, u"2009-03-01 10:00:00"_s);
    const AideCli::Resultat json = AideCli::lancer(mars + QStringList{u"--format"_s, u"json"_s},
                                                   m_noms, u"2009-03-01 10:00:00"_s);
    QCOMPARE(csv.statut, 0);
    QCOMPARE(json.statut, 0);

    // The first line up to and including its LF is the header, which ends with CR LF.
    QCOMPARE(csv.sortie.left(csv.sortie.indexOf('\n') + 1),
             "liste,mois,jour,nom,prenom,mari,femme,annee,age,noce,titre,texte\r\n"_ba);
    // The raw bytes show the quoting: quotes are doubled inside quoted fields, and the text field
    // keeps the CR characters from the database as they are, here two in a row.
    QVERIFY(csv.sortie.contains(
        "\r\nnaissances,3,5,\"DU;PONT\",\"Jean, dit \"\"Jeannot\"\"\",,,1950,59,,"
        "\"DU;PONT Jean, dit \"\"Jeannot\"\"\",\"Naissance: 5 mars 1950 à Saint-Jean-de-Luz\r\r"_ba));

    bool conforme = false;
    const QList<QStringList> enregistrements = lireCsv(QString::fromUtf8(csv.sortie), conforme);
    QVERIFY(conforme);
    QList<QJsonObject> entrees;
    for (const QString& liste : {u"naissances"_s, u"mariages"_s, u"deces"_s}) {
        for (const QJsonValue& entree : AideCli::listeJson(json.sortie, liste))
            entrees << entree.toObject();
    }
    // One CSV record per JSON entry besides the header; the JSON entries are gathered births, then
    // marriages, then deaths, which must also be the CSV order.
    QCOMPARE(enregistrements.size() - 1, entrees.size());
    for (qsizetype i = 0; i < entrees.size(); ++i) {
        // Index i + 1 skips the header; columns 10 and 11 are titre and texte, compared as decoded
        // text.
        QCOMPARE(enregistrements[i + 1][10], entrees[i].value(u"titre"_s).toString());
        QCOMPARE(enregistrements[i + 1][11], entrees[i].value(u"texte"_s).toString());
    }
    // The last entry's text holds CR, quotes, a comma and a semicolon, so the comparison above
    // covered all of them.
    QVERIFY(entrees.last()
                .value(u"texte"_s)
                .toString()
                .contains(u"\rFête \"à la ferme\", puis; bal\r"_s));
    // A backslash, a tab and the control character U+0001 are kept in the decoded text.
    QVERIFY(entrees.last().value(u"texte"_s).toString().contains(u"à Anse\\Bleue\t\x01"_s));
    QVERIFY2(json.sortie.contains(R"(à Anse\\Bleue\t\u0001)"), json.sortie.constData());
}

void TestCliExports::champTexteCsv_data()
{
    QTest::addColumn<QVariant>("texte"); // null: the database has no value
    QTest::addColumn<QString>("champ");

    // A missing value and an empty string both give an empty field.
    QTest::newRow("sans valeur") << QVariant() << QString();
    QTest::newRow("vide") << QVariant(QString()) << QString();
    QTest::newRow("ordinaire") << QVariant(u"MARTIN"_s) << u"MARTIN"_s;
    // A leading =, +, -, @, tab or CR gets an apostrophe put in front, and the whole field is
    // quoted.
    QTest::newRow("égal") << QVariant(u"=1+1"_s) << u"\"'=1+1\""_s;
    QTest::newRow("plus") << QVariant(u"+33 6 12"_s) << u"\"'+33 6 12\""_s;
    QTest::newRow("moins") << QVariant(u"-MOINS"_s) << u"\"'-MOINS\""_s;
    QTest::newRow("arobase") << QVariant(u"@SOMME(A1)"_s) << u"\"'@SOMME(A1)\""_s;
    QTest::newRow("tabulation") << QVariant(u"\tTAB"_s) << u"\"'\tTAB\""_s;
    QTest::newRow("retour chariot") << QVariant(u"\rRETOUR"_s) << u"\"'\rRETOUR\""_s;
    // The apostrophe goes in front, and the inner quotes are doubled as in any quoted field.
    QTest::newRow("formule et guillemets") << QVariant(u"=HYPERLINK(\"http://x\";\"y\")"_s)
                                           << u"\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\""_s;
    // Only the first character counts: an inner hyphen, a blank before =, or an apostrophe already
    // in front leave the value unchanged.
    QTest::newRow("trait d'union dedans") << QVariant(u"Anne-Marie"_s) << u"Anne-Marie"_s;
    QTest::newRow("égal après un blanc") << QVariant(u" =1"_s) << u" =1"_s;
    QTest::newRow("apostrophe") << QVariant(u"'déjà"_s) << u"'déjà"_s;
    // Quotes, commas, semicolons, LF and CR inside the value need quoting but no apostrophe.
    QTest::newRow("guillemets") << QVariant(u"Jean \"Jeannot\""_s) << u"\"Jean \"\"Jeannot\"\"\""_s;
    QTest::newRow("virgule") << QVariant(u"a,b"_s) << u"\"a,b\""_s;
    QTest::newRow("point-virgule") << QVariant(u"a;b"_s) << u"\"a;b\""_s;
    QTest::newRow("saut de ligne") << QVariant(u"a\nb"_s) << u"\"a\nb\""_s;
    QTest::newRow("retour chariot dedans") << QVariant(u"a\rb"_s) << u"\"a\rb\""_s;
}

void TestCliExports::champTexteCsv()
{
    QFETCH(QVariant, texte);
    QFETCH(QString, champ);
    // A null QVariant row becomes std::nullopt; any other row becomes the string it holds.
    const std::optional<QString> valeur =
        texte.isNull() ? std::nullopt : std::optional<QString>(texte.toString());
    QCOMPARE(calendrino::champTexteCsv(valeur), champ);
}

void TestCliExports::champNombreCsv_data()
{
    QTest::addColumn<QVariant>("nombre"); // null: the database has no value
    QTest::addColumn<QString>("champ");

    QTest::newRow("sans valeur") << QVariant() << QString();
    QTest::newRow("zéro") << QVariant(0) << u"0"_s;
    QTest::newRow("année") << QVariant(2009) << u"2009"_s;
    QTest::newRow("âge négatif") << QVariant(-3) << u"-3"_s;
    // The lowest qint32 is written with its minus sign and no apostrophe, like any number, unlike
    // a text that begins with a minus.
    QTest::newRow("le plus petit")
        << QVariant(std::numeric_limits<qint32>::min()) << u"-2147483648"_s;
}

void TestCliExports::champNombreCsv()
{
    QFETCH(QVariant, nombre);
    QFETCH(QString, champ);
    const std::optional<qint32> valeur =
        nombre.isNull() ? std::nullopt : std::optional<qint32>(nombre.toInt());
    QCOMPARE(calendrino::champNombreCsv(valeur), champ);
}

// The names that begin like a formula, from the database to the file: an
// apostrophe before them inside the quotes; a negative age stays a number.
void TestCliExports::csvFormules()
{
    const AideCli::Resultat csv = AideCli::lancer({u"--format"_s, u"csv"_s, u"--mois"_s, u"4"_s},
                                                  m_formules, u"2009-02-09 10:00:00"_s);
    QCOMPARE(csv.statut, 0);
    // Both the surname and the first name begin like formulas, and so does the title built from
    // them; the age 59 is a plain number.
    QVERIFY2(csv.sortie.contains(
                 "\r\nnaissances,4,1,\"'=HYPERLINK(\"\"http://x.invalid\"\";\"\"clic\"\")\","
                 "\"'+33 6 12\",,,1950,59,,\"'=HYPERLINK("_ba),
             csv.sortie.constData());
    // Born in 2012 with the clock in 2009, the age is 2009 − 2012 = −3, written bare, while the
    // text -MOINS gets the apostrophe.
    QVERIFY2(csv.sortie.contains(
                 "\r\nnaissances,4,2,\"'-MOINS\",\"'@SOMME(A1:A2)\",,,2012,-3,,\"'-MOINS "_ba),
             csv.sortie.constData());

    bool conforme = false;
    const QList<QStringList> enregistrements = lireCsv(QString::fromUtf8(csv.sortie), conforme);
    QVERIFY(conforme);
    // A header and four records.
    QCOMPARE(enregistrements.size(), 5);
    // nom, prenom, age, titre
    const auto champs = [&](int ligne) {
        const QStringList& lu = enregistrements.at(ligne);
        return QStringList{lu[3], lu[4], lu[8], lu[10]};
    };
    // A leading tab and a leading CR also take the apostrophe; the title is the surname, a blank
    // and the first name, with the apostrophe only in front of the whole title.
    QCOMPARE(champs(3), (QStringList{u"'\tTAB"_s, u"'\rRETOUR"_s, u"49"_s, u"'\tTAB \rRETOUR"_s}));
    // Accented names and an inner hyphen are left without an apostrophe.
    QCOMPARE(champs(4), (QStringList{u"SÛR"_s, u"Anne-Marie"_s, u"39"_s, u"SÛR Anne-Marie"_s}));
}

void TestCliExports::icsUnEvenementParEntree_data()
{
    QTest::addColumn<QString>("base");
    // placees counts the events; laissees counts the entries without a day or a year, which the
    // export leaves out and reports.
    QTest::addColumn<int>("placees");
    QTest::addColumn<int>("laissees");

    QTest::newRow("famille") << u"famille"_s << 16 << 5;
    QTest::newRow("fin d'année et février") << u"prochains"_s << 12 << 2;
}

void TestCliExports::icsUnEvenementParEntree()
{
    QFETCH(QString, base);
    QFETCH(int, placees);
    QFETCH(int, laissees);

    const QString registre = m_dossier.filePath(base + u".reg"_s);
    const QStringList annee{u"--tous-les-mois"_s, u"--format"_s};
    const AideCli::Resultat ics =
        AideCli::lancer(annee + QStringList{u"ics"_s}, registre, u"2009-02-09 10:00:00"_s);
    const AideCli::Resultat json =
        AideCli::lancer(annee + QStringList{u"json"_s}, registre, u"2009-02-09 10:00:00"_s);
    QCOMPARE(ics.statut, 0);
    QCOMPARE(json.statut, 0);
    // The number left out goes to standard error, while the calendar goes to standard output.
    QCOMPARE(
        ics.erreurs,
        u"%1 anniversaires sans jour ou sans année n'ont pu être placés dans le calendrier.\n"_s
            .arg(laissees));

    QList<QJsonObject> placeables;
    for (const QJsonObject& entree : entreesJson(json.sortie)) {
        // Only the JSON entries with both a day and a year can be placed, and they must match the
        // events in the same order.
        if (!entree.value(u"jour"_s).isNull() && !entree.value(u"annee"_s).isNull())
            placeables << entree;
    }
    const Calendrier calendrier = lireIcs(ics.sortie);
    QVERIFY(calendrier);
    const QList<icalcomponent*> lus = evenements(calendrier.get());
    QCOMPARE(lus.size(), placees);
    // Equal counts show that the filter above agrees with what the export kept.
    QCOMPARE(placeables.size(), placees);

    for (qsizetype i = 0; i < lus.size(); ++i) {
        const QJsonObject& entree = placeables[i];
        const icaltimetype debut = icalcomponent_get_dtstart(lus[i]);
        // Each event is an all-day date, not a date-time.
        QVERIFY(debut.is_date);
        QCOMPARE(QDate(debut.year, debut.month, debut.day),
                 QDate(entree.value(u"annee"_s).toInt(), entree.value(u"mois"_s).toInt(),
                       entree.value(u"jour"_s).toInt()));
        // Each event repeats yearly from the original year of the anniversary.
        icalproperty* regle = icalcomponent_get_first_property(lus[i], ICAL_RRULE_PROPERTY);
        QVERIFY(regle);
        QCOMPARE(icalproperty_get_rrule(regle).freq, ICAL_YEARLY_RECURRENCE);
        // The description is compared after the same line-break conversion the export uses, with
        // trailing blanks removed.
        QCOMPARE(texte(icalcomponent_get_description(lus[i])),
                 sansBlancsFinaux(
                     calendrino::sautsDeLigneAffichables(entree.value(u"texte"_s).toString())));
    }
}

void TestCliExports::icsIdentifiantsStables()
{
    const QStringList ics{u"--format"_s, u"ics"_s};
    const AideCli::Resultat annee = AideCli::lancer(ics + QStringList{u"--tous-les-mois"_s},
                                                    m_famille, u"2009-02-09 10:00:00"_s);
    // A clock more than a year later must not change the identifiers.
    const AideCli::Resultat encore = AideCli::lancer(ics + QStringList{u"--tous-les-mois"_s},
                                                     m_famille, u"2010-07-14 18:30:00"_s);
    const AideCli::Resultat juin = AideCli::lancer(ics + QStringList{u"--mois"_s, u"6"_s},
                                                   m_famille, u"2009-02-09 10:00:00"_s);
    QCOMPARE(annee.statut, 0);
    QCOMPARE(encore.statut, 0);
    QCOMPARE(juin.statut, 0);

    const QStringList premiers = uids(annee.sortie);
    QCOMPARE(premiers.size(), 16);
    // A set of the same size shows that no UID repeats.
    QCOMPARE(QSet<QString>(premiers.cbegin(), premiers.cend()).size(), premiers.size());
    QCOMPARE(uids(encore.sortie), premiers);
    const QStringList deJuin = uids(juin.sortie);
    // A one-month export reuses the full year's identifiers for its five events.
    QCOMPARE(deJuin.size(), 5);
    for (const QString& uid : deJuin)
        QVERIFY2(premiers.contains(uid), qPrintable(uid));
}

// A first name, a surname, the day of a birth, the year of a death and the
// date of a marriage corrected in the database: a new export gives the same
// events the same UIDs, so that importing it updates them.
void TestCliExports::icsIdentifiantsApresCorrections()
{
    const QStringList arguments{u"--format"_s, u"ics"_s, u"--tous-les-mois"_s};
    const AideCli::Resultat avant = AideCli::lancer(arguments, m_famille, u"2009-02-09 10:00:00"_s);
    const AideCli::Resultat apres =
        AideCli::lancer(arguments, m_corrigee, u"2009-02-09 10:00:00"_s);
    QCOMPARE(avant.statut, 0);
    QCOMPARE(apres.statut, 0);
    // The corrected dates move events in the file, not their UIDs.
    QStringList uidsAvant = uids(avant.sortie);
    QStringList uidsApres = uids(apres.sortie);
    QCOMPARE(uidsAvant.size(), 16);
    // Sorting makes the comparison ignore where each event sits in the file.
    uidsAvant.sort();
    uidsApres.sort();
    QCOMPARE(uidsApres, uidsAvant);

    const Calendrier ancien = lireIcs(avant.sortie);
    const Calendrier nouveau = lireIcs(apres.sortie);
    QVERIFY(ancien && nouveau);
    struct Correction
    {
        QString uid;
        QDate debutAvant;
        QDate debutApres;
        QString resumeApres;
    };
    // Two rows keep their date and change only the name; the others move by a day, a year or a
    // week, for example 21 June 1975 becoming 28 June 1975, and the summary shows the new year.
    const QList<Correction> corrections{
        {u"naissances-1-1@calendrino"_s,
         {1950, 2, 14},
         {1950, 2, 15},
         u"Anniversaire de naissance : Jean-Marie MARTIN (1950)"_s},
        {u"naissances-1-30@calendrino"_s,
         {1900, 2, 3},
         {1900, 2, 3},
         u"Anniversaire de naissance : Hélène LEFEBVRE (1900)"_s},
        {u"deces-1-41@calendrino"_s,
         {2000, 2, 5},
         {2001, 2, 5},
         u"Anniversaire de décès : Jacques NOIR (2001)"_s},
        {u"mariages-1-4@calendrino"_s,
         {1925, 6, 12},
         {1925, 6, 12},
         u"Anniversaire de mariage : CHÂTEAU Ernest et LEFEBVRE Hélène (1925)"_s},
        {u"mariages-1-1@calendrino"_s,
         {1975, 6, 21},
         {1975, 6, 28},
         u"Anniversaire de mariage : MARTIN Jean-Marie et DURAND Sophie (1975)"_s},
    };
    for (const Correction& correction : corrections) {
        icalcomponent* ce = evenement(ancien.get(), correction.uid);
        icalcomponent* cela = evenement(nouveau.get(), correction.uid);
        // Each UID must be found in both files.
        QVERIFY2(ce && cela, qPrintable(correction.uid));
        QCOMPARE(debut(ce), correction.debutAvant);
        QCOMPARE(debut(cela), correction.debutApres);
        QCOMPARE(texte(icalcomponent_get_summary(cela)), correction.resumeApres);
    }
}

// Valid for a strict reader: libical's check of RFC 5545's restrictions,
// which an iTIP METHOD would extend to its own (PUBLISH needs an ORGANIZER).
void TestCliExports::icsValide_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QStringList>("arguments");

    // --rappel adds an alarm to each event, so the restrictions on alarms are checked as well.
    QTest::newRow("famille, l'année avec rappel")
        << u"famille"_s << QStringList{u"--tous-les-mois"_s, u"--rappel"_s, u"2"_s};
    QTest::newRow("fin d'année et février, l'année")
        << u"prochains"_s << QStringList{u"--tous-les-mois"_s};
    // A database whose names hold control characters must still give a calendar without faults.
    QTest::newRow("caractères de contrôle") << u"controles"_s << QStringList{u"--mois"_s, u"3"_s};
}

void TestCliExports::icsValide()
{
    QFETCH(QString, base);
    QFETCH(QStringList, arguments);

    const AideCli::Resultat ics =
        AideCli::lancer(arguments + QStringList{u"--format"_s, u"ics"_s},
                        m_dossier.filePath(base + u".reg"_s), u"2009-02-09 10:00:00"_s);
    QCOMPARE(ics.statut, 0);
    const Calendrier calendrier = lireIcs(ics.sortie);
    QVERIFY(calendrier);
    QVERIFY(!evenements(calendrier.get()).isEmpty());
    QCOMPARE(fautes(calendrier.get()), QStringList());
    QVERIFY(!icalcomponent_get_first_property(calendrier.get(), ICAL_METHOD_PROPERTY));
}

// Names and towns holding control characters: none reaches the file, each
// is a blank in its value and no text is cut short; the detail body keeps
// its line breaks.
void TestCliExports::icsCaracteresDeControle()
{
    const QStringList mars{u"--mois"_s, u"3"_s, u"--format"_s};
    const AideCli::Resultat ics =
        AideCli::lancer(mars + QStringList{u"ics"_s}, m_controles, u"2009-02-09 10:00:00"_s);
    const AideCli::Resultat json =
        AideCli::lancer(mars + QStringList{u"json"_s}, m_controles, u"2009-02-09 10:00:00"_s);
    QCOMPARE(ics.statut, 0);
    QCOMPARE(json.statut, 0);

    // No control byte but the CR LF that end the lines.
    for (qsizetype i = 0; i < ics.sortie.size(); ++i) {
        const uchar c = uchar(ics.sortie[i]);
        // A CR is allowed only when an LF follows it, and an LF only when a CR comes before it;
        // any other byte below 0x20, or 0x7F, fails with its offset.
        const bool finDeLigne = (c == '\r' && ics.sortie.mid(i, 2) == "\r\n") ||
                                (c == '\n' && i > 0 && ics.sortie[i - 1] == '\r');
        QVERIFY2((c >= 0x20 && c != 0x7f) || finDeLigne, qPrintable(u"octet %1"_s.arg(i)));
    }
    // Unfolds the lines: a CR LF followed by a blank continues the previous line.
    const QString deplie = QString::fromUtf8(ics.sortie).replace(u"\r\n "_s, QString());
    // After unfolding, the only control characters allowed are the line ends.
    for (const QChar c : deplie)
        QVERIFY(c.category() != QChar::Other_Control || c == u'\r' || c == u'\n');
    // Only the escapes of RFC 5545 (libical wrote \r, \t... for some controls).
    static const QRegularExpression echappement(uR"(\\(.))"_s);
    // The character after each backslash must be n, a backslash, a semicolon or a comma; a written
    // \r or \t would fail here.
    for (const QRegularExpressionMatch& lu : echappement.globalMatch(deplie))
        QVERIFY2(u"n\\;,"_s.contains(lu.captured(1)), qPrintable(lu.captured(0)));

    const Calendrier calendrier = lireIcs(ics.sortie);
    QVERIFY(calendrier);
    QCOMPARE(fautes(calendrier.get()), QStringList());
    const QStringList resumes = [&] {
        QStringList liste;
        for (icalcomponent* e : evenements(calendrier.get()))
            liste << texte(icalcomponent_get_summary(e));
        return liste;
    }();
    // Each summary still holds the text that came after its control characters, so nothing was cut
    // short at them.
    QCOMPARE(resumes,
             (QStringList{u"Anniversaire de naissance : Jean Pierre NUL APRÈS (1950)"_s,
                          u"Anniversaire de naissance : Marie DEL (1952)"_s,
                          u"Anniversaire de mariage : NUL APRÈS Jean Pierre et DEL  Marie (1975)"_s,
                          u"Anniversaire de décès : Rouge ÉCHAP [31m (2000)"_s}));

    // The body of each entry: its line breaks (CR, CR LF, LF) made line
    // feeds, every other control character a blank.
    const QList<QJsonObject> entrees = [&] {
        QList<QJsonObject> liste;
        for (const QString& nom : {u"naissances"_s, u"mariages"_s, u"deces"_s}) {
            for (const QJsonValue& entree : AideCli::listeJson(json.sortie, nom))
                liste << entree.toObject();
        }
        return liste;
    }();
    const QList<icalcomponent*> lus = evenements(calendrier.get());
    // Events and JSON entries are matched by position: births, then marriages, then deaths.
    QCOMPARE(lus.size(), entrees.size());
    for (qsizetype i = 0; i < lus.size(); ++i) {
        QString attendu = entrees[i].value(u"texte"_s).toString();
        // CR LF is replaced first so that it becomes one LF; replacing each CR first would turn
        // a\r\nb into a\n\nb.
        attendu.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
        for (QChar& c : attendu) {
            if (c.category() == QChar::Other_Control && c != u'\n')
                c = u' ';
        }
        QCOMPARE(texte(icalcomponent_get_description(lus[i])), sansBlancsFinaux(attendu));
    }
    QVERIFY(texte(icalcomponent_get_description(lus[0])).contains(u"à A B C D E\n"_s));
    QVERIFY(texte(icalcomponent_get_description(lus[2]))
                .contains(u"22 mars 1975\nCivil\npuis\nreligieux\n"_s));
}

// The moment of the export in UTC: east of Greenwich, shortly after local
// midnight, it is still the day before.
void TestCliExports::icsHorodatageUtc()
{
    AideCli::Lancement lancement;
    // JST-9 is the POSIX form of a zone nine hours east of UTC.
    lancement.variables = {{u"TZ"_s, u"JST-9"_s}};
    const AideCli::Resultat ics = AideCli::lancer({u"--format"_s, u"ics"_s, u"--mois"_s, u"2"_s},
                                                  m_famille, u"2009-02-09 01:30:00"_s, lancement);
    QCOMPARE(ics.statut, 0);
    const Calendrier calendrier = lireIcs(ics.sortie);
    QVERIFY(calendrier);
    const QList<icalcomponent*> lus = evenements(calendrier.get());
    QCOMPARE(lus.size(), 10);
    // 01:30 on 9 February in that zone is 01:30 − 9 h = 16:30 on 8 February in UTC.
    const QDateTime debut(QDate(2009, 2, 8), QTime(16, 30), Qt::UTC);
    for (icalcomponent* e : lus) {
        const icaltimetype horodatage = icalcomponent_get_dtstamp(e);
        // DTSTAMP must carry the UTC marker, not a local time.
        QVERIFY(icaltime_is_utc(horodatage));
        const QDateTime lu(QDate(horodatage.year, horodatage.month, horodatage.day),
                           QTime(horodatage.hour, horodatage.minute, horodatage.second), Qt::UTC);
        // From the start of the faked clock to the end of the wait for the run.
        QVERIFY2(lu >= debut && lu <= debut.addSecs(120), qPrintable(lu.toString(Qt::ISODate)));
    }
}

void TestCliExports::icsVingtNeufFevrier()
{
    const AideCli::Resultat ics = AideCli::lancer({u"--format"_s, u"ics"_s, u"--mois"_s, u"2"_s},
                                                  m_prochains, u"2009-02-09 10:00:00"_s);
    QCOMPARE(ics.statut, 0);
    const Calendrier calendrier = lireIcs(ics.sortie);
    QVERIFY(calendrier);
    icalcomponent* bissextin = nullptr;
    for (icalcomponent* e : evenements(calendrier.get())) {
        if (texte(icalcomponent_get_summary(e)) ==
            u"Anniversaire de naissance : Théo BISSEXTIN (1980)"_s)
            bissextin = e;
    }
    QVERIFY(bissextin);
    const icaltimetype debut = icalcomponent_get_dtstart(bissextin);
    QCOMPARE(QDate(debut.year, debut.month, debut.day), QDate(1980, 2, 29));

    // Where the rule puts it in common and leap years.
    icalproperty* regle = icalcomponent_get_first_property(bissextin, ICAL_RRULE_PROPERTY);
    QVERIFY(regle);
    // libical's own recurrence iterator expands the rule from the 1980 start, as a calendar reader
    // would.
    icalrecur_iterator* iterateur = icalrecur_iterator_new(icalproperty_get_rrule(regle), debut);
    QVERIFY(iterateur);
    QList<QDate> jours;
    for (int i = 0; i < 6; ++i) {
        const icaltimetype jour = icalrecur_iterator_next(iterateur);
        jours << QDate(jour.year, jour.month, jour.day);
    }
    icalrecur_iterator_free(iterateur);
    // Common years fall on 28 February and leap years on 29: 1984 is a leap year, while 1981 to
    // 1983 and 1985 are not.
    QCOMPARE(jours, (QList<QDate>{{1980, 2, 29},
                                  {1981, 2, 28},
                                  {1982, 2, 28},
                                  {1983, 2, 28},
                                  {1984, 2, 29},
                                  {1985, 2, 28}}));
}

void TestCliExports::icsProchainsUneFoisChacun()
{
    // From 7 January 2009 to 7 January 2010: ÉPIPHANIE falls twice, SANSANNÉE
    // has no year.
    const QStringList arguments{u"--prochains"_s, u"366"_s, u"--naissances"_s, u"tous"_s,
                                u"--format"_s};
    const AideCli::Resultat json =
        AideCli::lancer(arguments + QStringList{u"json"_s}, m_prochains, u"2009-01-07 10:00:00"_s);
    const AideCli::Resultat ics =
        AideCli::lancer(arguments + QStringList{u"ics"_s}, m_prochains, u"2009-01-07 10:00:00"_s);
    QCOMPARE(json.statut, 0);
    QCOMPARE(ics.statut, 0);
    // The JSON list counts ÉPIPHANIE twice, 14 entries in all.
    QCOMPARE(
        QJsonDocument::fromJson(json.sortie).object().value(u"anniversaires"_s).toArray().size(),
        14);
    // SANSANNÉE is the one entry left out and reported.
    QCOMPARE(ics.erreurs,
             u"1 anniversaire sans jour ou sans année n'a pu être placé dans le calendrier.\n"_s);

    const Calendrier calendrier = lireIcs(ics.sortie);
    QVERIFY(calendrier);
    QStringList resumes;
    for (icalcomponent* e : evenements(calendrier.get()))
        resumes << texte(icalcomponent_get_summary(e));
    // 14 entries, minus the second ÉPIPHANIE and SANSANNÉE, leave 12 events: the yearly rule
    // already covers the repeat.
    QCOMPARE(resumes.size(), 12);
    QCOMPARE(resumes.count(u"Anniversaire de naissance : Gaspard ÉPIPHANIE (1990)"_s), 1);
    const QStringList identifiants = uids(ics.sortie);
    // Twelve distinct UIDs, so no event appears under two identifiers.
    QCOMPARE(QSet<QString>(identifiants.cbegin(), identifiants.cend()).size(), 12);
}

void TestCliExports::icsRappel_data()
{
    QTest::addColumn<QString>("jours");
    QTest::addColumn<int>("secondesAvant");

    QTest::newRow("le jour même") << u"0"_s << 0;
    // The trigger is a negative duration before the start: 2 days gives −2 × 86400 = −172800
    // seconds.
    QTest::newRow("deux jours avant") << u"2"_s << 2 * 86400;
    QTest::newRow("un mois avant") << u"30"_s << 30 * 86400;
}

void TestCliExports::icsRappel()
{
    QFETCH(QString, jours);
    QFETCH(int, secondesAvant);

    const AideCli::Resultat ics =
        AideCli::lancer({u"--format"_s, u"ics"_s, u"--mois"_s, u"2"_s, u"--rappel"_s, jours},
                        m_famille, u"2009-02-09 10:00:00"_s);
    QCOMPARE(ics.statut, 0);
    const Calendrier calendrier = lireIcs(ics.sortie);
    QVERIFY(calendrier);
    const QList<icalcomponent*> lus = evenements(calendrier.get());
    QCOMPARE(lus.size(), 10);
    for (icalcomponent* e : lus) {
        // Exactly one alarm per event.
        QCOMPARE(icalcomponent_count_components(e, ICAL_VALARM_COMPONENT), 1);
        icalcomponent* alarme = icalcomponent_get_first_component(e, ICAL_VALARM_COMPONENT);
        const icaltriggertype declencheur = icalproperty_get_trigger(
            icalcomponent_get_first_property(alarme, ICAL_TRIGGER_PROPERTY));
        QCOMPARE(icaldurationtype_as_int(declencheur.duration), -secondesAvant);
        QCOMPARE(
            icalproperty_get_action(icalcomponent_get_first_property(alarme, ICAL_ACTION_PROPERTY)),
            ICAL_ACTION_DISPLAY);
        // The alarm's text repeats the event summary.
        QCOMPARE(texte(icalproperty_get_description(
                     icalcomponent_get_first_property(alarme, ICAL_DESCRIPTION_PROPERTY))),
                 texte(icalcomponent_get_summary(e)));
    }
    const QStringList resumes = [&] {
        QStringList liste;
        for (icalcomponent* e : lus)
            liste << texte(icalcomponent_get_summary(e));
        return liste;
    }();
    // A birth from 1900 and a death in the export's own year also get their alarms.
    QVERIFY(resumes.contains(u"Anniversaire de naissance : Hélène LEFÈVRE (1900)"_s));
    QVERIFY(resumes.contains(u"Anniversaire de décès : Émile MARTIN (2009)"_s));
    QVERIFY(resumes.contains(u"Anniversaire de naissance : Zoé GARÇON (1960)"_s));
}

void TestCliExports::moisVide_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("attendu");

    // January has no entries in famille.fdb, so each format shows its empty form: empty arrays,
    // the header alone, or (aucun) under each heading.
    QTest::newRow("json")
        << u"json"_s
        << "{\n    \"date\": \"2009-02-09\",\n    \"mois\": 1,\n    \"dossier\": 1,\n"
           "    \"naissances\": [],\n    \"mariages\": [],\n    \"deces\": []\n}\n"_ba;
    QTest::newRow("csv")
        << u"csv"_s << "liste,mois,jour,nom,prenom,mari,femme,annee,age,noce,titre,texte\r\n"_ba;
    QTest::newRow("texte")
        << u"texte"_s
        << "Aujourd'hui: lundi 9 février 2009\n\nNaissances en janvier\n(aucun)\n\n"
           "Mariages en janvier\n(aucun)\n\nDécès en janvier\n(aucun)\n"_ba;
}

void TestCliExports::moisVide()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, attendu);

    const AideCli::Resultat vide = AideCli::lancer({u"--format"_s, format, u"--mois"_s, u"1"_s},
                                                   m_famille, u"2009-02-09 10:00:00"_s);
    // An empty month is not an error: nothing on standard error and status 0.
    QCOMPARE(vide.erreurs, QString());
    QCOMPARE(vide.statut, 0);
    QCOMPARE(vide.sortie, attendu);
}

QTEST_GUILESS_MAIN(TestCliExports)
#include "tst_cliexports.moc"
