/*
 * Tests the .reg text reader lireFormatReg and writer ecrireFormatReg. allerRetour reads a fixture
 * and writes it back, comparing the bytes with an expected file; valeursLues looks single values
 * up by key and name in the Ruche read from canonique.reg; texteEcrit writes a one-value Ruche,
 * checks the exact file text and reads it back; fichierEndommage feeds broken texts and expects
 * ErreurFormatReg to name the line and give a reason containing an excerpt.
 */
#include "settings/FormatReg.h"
#include "tests/settings/AideRegistre.h"

#include <QtTest>

using namespace calendrino;
using namespace Qt::Literals::StringLiterals;

// The registry file's text format: what is read from it, what is written
// back, and the damaged files that must be refused with their line.
class TestFormatReg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void allerRetour_data();
    void allerRetour();
    void valeursLues_data();
    void valeursLues();
    void texteEcrit_data();
    void texteEcrit();
    void fichierEndommage_data();
    void fichierEndommage();
};

void TestFormatReg::allerRetour_data()
{
    QTest::addColumn<QString>("entree");
    QTest::addColumn<QString>("attendu");

    // A file already in the program's form, with LF or CRLF line ends, must come back byte for
    // byte; a hand-written one comes back as libre-attendu.reg.
    QTest::newRow("forme du programme, LF") << u"canonique.reg"_s << u"canonique.reg"_s;
    QTest::newRow("CRLF gardés") << u"crlf.reg"_s << u"crlf.reg"_s;
    QTest::newRow("écrit à la main") << u"libre.reg"_s << u"libre-attendu.reg"_s;
}

void TestFormatReg::allerRetour()
{
    QFETCH(QString, entree);
    QFETCH(QString, attendu);

    const std::optional<std::string> texte = aide::lire(aide::fixture(qPrintable(entree)));
    const std::optional<std::string> reference = aide::lire(aide::fixture(qPrintable(attendu)));
    QVERIFY(texte && reference);
    // Comparing QByteArrays rather than strings lets QtTest print both texts on a mismatch.
    QCOMPARE(aide::octets(ecrireFormatReg(lireFormatReg(*texte))), aide::octets(*reference));
}

void TestFormatReg::valeursLues_data()
{
    QTest::addColumn<QByteArray>("cle");
    QTest::addColumn<QByteArray>("nom");
    // type is the stored TypeValeur as an int; hex(2) gives 2 and hex(b) gives 11, the N of hex(N)
    // read in base 16.
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("donnees"); // the text of a string, else the bytes

    const QByteArray calendrino("Software\\Calendrino");
    const QByteArray last("Software\\Genovera\\Last");
    QTest::newRow("barres obliques inverses") << calendrino << QByteArray("NomBase") << 1
                                              << QByteArray("C:\\Généalogie\\Famille Dupré.fdb");
    QTest::newRow("chaîne vide") << calendrino << QByteArray("NomDossier") << 1 << QByteArray();
    QTest::newRow("guillemets dans le nom") << calendrino << QByteArray("Nom \"entre guillemets\"")
                                            << 1 << QByteArray("à l'œuvre \\ « ç »");
    // An empty name selects the key's default value.
    QTest::newRow("valeur par défaut")
        << calendrino << QByteArray() << 1 << QByteArray("valeur par défaut");
    // Values other than strings are compared as their raw stored bytes, four for a dword.
    QTest::newRow("dword") << last << QByteArray("LastNumDossier") << 4
                           << QByteArray("\x2a\0\0\0", 4);
    QTest::newRow("hex sur trois lignes")
        << last << QByteArray("Octets") << 3
        << QByteArray::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718"
                               "191a1b1c1d1e1f202122232425262728292a2b2c2d2e2f3031");
    QTest::newRow("hex vide") << last << QByteArray("Vide") << 3 << QByteArray();
    QTest::newRow("hex(2)") << last << QByteArray("Chemin") << 2
                            << QByteArray::fromHex("2500410025000000");
    QTest::newRow("hex(b)") << last << QByteArray("Nombre64") << 11
                            << QByteArray::fromHex("0100000000000000");
    // hex(1) data come back as a Texte value, compared by text with its line break.
    QTest::newRow("hex(1) est une chaîne")
        << last << QByteArray("Multiligne") << 1 << QByteArray("l1\nl2");
    // Key path and value name are both looked up without regard to case.
    QTest::newRow("casse du nom ignorée")
        << QByteArray("SOFTWARE\\calendrino") << QByteArray("nombase") << 1
        << QByteArray("C:\\Généalogie\\Famille Dupré.fdb");
}

void TestFormatReg::valeursLues()
{
    QFETCH(QByteArray, cle);
    QFETCH(QByteArray, nom);
    QFETCH(int, type);
    QFETCH(QByteArray, donnees);

    const std::optional<std::string> texte = aide::lire(aide::fixture("canonique.reg"));
    QVERIFY(texte);
    const Ruche ruche = lireFormatReg(*texte);
    const ValeurStockee* valeur = ruche.valeur(aide::texte(cle), aide::texte(nom));
    QVERIFY(valeur);
    QCOMPARE(static_cast<int>(valeur->type), type);
    if (valeur->type == TypeValeur::Texte) {
        // A Texte value holds its data in texte alone, with octets left empty.
        QVERIFY(valeur->octets.empty());
        QCOMPARE(aide::octets(valeur->texte), donnees);
    } else {
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(valeur->octets.data()),
                            static_cast<qsizetype>(valeur->octets.size())),
                 donnees);
    }
}

void TestFormatReg::texteEcrit_data()
{
    QTest::addColumn<QByteArray>("texte");
    QTest::addColumn<QByteArray>("ligne");

    QTest::newRow("chemin Windows")
        << QByteArray("C:\\Données\\base.fdb") << QByteArray("\"N\"=\"C:\\\\Données\\\\base.fdb\"");
    QTest::newRow("guillemet") << QByteArray("dit \"Jo\"")
                               << QByteArray("\"N\"=\"dit \\\"Jo\\\"\"");
    QTest::newRow("vide") << QByteArray() << QByteArray("\"N\"=\"\"");
    QTest::newRow("accents") << QByteArray("é à ç Ÿ") << QByteArray("\"N\"=\"é à ç Ÿ\"");
    QTest::newRow("barre finale") << QByteArray("fin\\") << QByteArray("\"N\"=\"fin\\\\\"");
    // A tab stays raw on the line, unlike a CR or LF.
    QTest::newRow("tabulation gardée telle quelle")
        << QByteArray("a\tb") << QByteArray("\"N\"=\"a\tb\"");
    // A line break would cut the value's line: the string goes in its binary form.
    QTest::newRow("saut de ligne")
        << QByteArray("a\nb") << QByteArray("\"N\"=hex(1):61,00,0a,00,62,00,00,00");
    QTest::newRow("retour chariot")
        << QByteArray("a\rb") << QByteArray("\"N\"=hex(1):61,00,0d,00,62,00,00,00");
    QTest::newRow("hors du plan de base")
        << QByteArray("\xf0\x9f\x8c\xb3\n") << QByteArray("\"N\"=hex(1):3c,d8,33,df,0a,00,00,00");
}

// Each text is written on the expected line and reads back the same.
void TestFormatReg::texteEcrit()
{
    QFETCH(QByteArray, texte);
    QFETCH(QByteArray, ligne);

    Ruche ruche;
    ruche.ecrireTexte("Software\\Calendrino", "N", aide::texte(texte));
    const std::string fichier = ecrireFormatReg(ruche);
    // The whole file is compared: header, empty line, the key under HKEY_CURRENT_USER, the value
    // line, and one empty line closing the key's block.
    QCOMPARE(aide::octets(fichier),
             "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Calendrino]\n" +
                 ligne + "\n\n");

    // Reading back checks that either written form, plain or hex(1), gives the same text.
    const Ruche relu = lireFormatReg(fichier);
    const ValeurStockee* relue = relu.valeur("Software\\Calendrino", "N");
    QVERIFY(relue);
    QVERIFY(relue->type == TypeValeur::Texte);
    QCOMPARE(aide::octets(relue->texte), texte);
}

void TestFormatReg::fichierEndommage_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<int>("ligne");
    QTest::addColumn<QString>("raison");

    const QByteArray entete("Windows Registry Editor Version 5.00\n\n");
    const QByteArray cle("[HKEY_CURRENT_USER\\Software\\Calendrino]\n");
    QTest::newRow("fichier vide") << QByteArray() << 1 << u"en-tête"_s;
    QTest::newRow("ancien format REGEDIT4")
        << QByteArray("REGEDIT4\n\n") + cle << 1 << u"en-tête"_s;
    QTest::newRow("en-tête coupé") << QByteArray("Windows Registry Ed") << 1 << u"en-tête"_s;
    QTest::newRow("chaîne coupée")
        << entete + cle + "\"NomBase\"=\"C:\\\\Donn" << 4 << u"guillemet fermant"_s;
    // A CR with no LF after it ends no line, so it is read as text after the value.
    QTest::newRow("retour chariot sans saut de ligne")
        << entete + cle + "\"A\"=\"1\"\r" << 4 << u"après la valeur"_s;
    QTest::newRow("nom coupé") << entete + cle + "\"NomB" << 4 << u"guillemet fermant"_s;
    QTest::newRow("dword coupé") << entete + cle + "\"N\"=dword:0000" << 4 << u"huit chiffres"_s;
    QTest::newRow("hex coupé après la suite") << entete + cle + "\"N\"=hex:01,02,\\\n"
                                              << 4 << u"interrompue"_s;
    QTest::newRow("hex coupé après une virgule")
        << entete + cle + "\"N\"=hex:01,02," << 4 << u"inachevée"_s;
    QTest::newRow("hex suivi d'une ligne blanche") << entete + cle + "\"N\"=hex:01,\\\n\n  02\n"
                                                   << 4 << u"interrompue"_s;
    QTest::newRow("octet invalide en 2e ligne") << entete + cle + "\"N\"=hex:01,\\\n  0g\n"
                                                << 5 << u"« 0g »"_s;
    QTest::newRow("type inconnu") << entete + cle + "\"N\"=qword:01\n"
                                  << 4 << u"type de valeur inconnu"_s;
    QTest::newRow("hex(N) illisible") << entete + cle + "\"N\"=hex(z):01\n" << 4 << u"hex(N)"_s;
    QTest::newRow("hex(1) de longueur impaire") << entete + cle + "\"N\"=hex(1):41,00,00\n"
                                                << 4 << u"UTF-16LE"_s;
    // \n is no escape here, and an unescaped Windows path fails the same way on its backslash
    // before G.
    QTest::newRow("échappement inconnu") << entete + cle + "\"N\"=\"a\\nb\"\n"
                                         << 4 << u"barre oblique"_s;
    QTest::newRow("chemin non échappé") << entete + cle + "\"N\"=\"C:\\Genovera\"\n"
                                        << 4 << u"barre oblique"_s;
    QTest::newRow("texte après la valeur") << entete + cle + "\"N\"=\"a\" \"b\"\n"
                                           << 4 << u"après la valeur"_s;
    QTest::newRow("sans signe égal") << entete + cle + "\"N\" \"a\"\n" << 4 << u"signe ="_s;
    QTest::newRow("UTF-8 invalide") << entete + cle + "\"N\"=\"caf\xe9\"\n" << 4 << u"UTF-8"_s;
    QTest::newRow("surrogat en UTF-8") << entete + cle + "\"N\"=\"\xed\xa0\x80\"\n"
                                       << 4 << u"UTF-8"_s;
    QTest::newRow("bloc de nuls") << entete + cle + QByteArray(16, '\0') << 4 << u"caractère nul"_s;
    QTest::newRow("valeur avant toute clé") << entete + "\"N\"=\"a\"\n"
                                            << 3 << u"avant la première clé"_s;
    QTest::newRow("commentaire") << entete + cle + "; note\n" << 4 << u"ni une clé"_s;
    QTest::newRow("autre racine") << entete + "[HKEY_LOCAL_MACHINE\\Software]\n"
                                  << 3 << u"hors de HKEY_CURRENT_USER"_s;
    // The root must end where HKEY_CURRENT_USER ends; a longer name sharing it as a prefix is
    // another root.
    QTest::newRow("racine prolongée") << entete + "[HKEY_CURRENT_USERS\\x]\n"
                                      << 3 << u"hors de HKEY_CURRENT_USER"_s;
    QTest::newRow("suppression de clé") << entete + "[-HKEY_CURRENT_USER\\Software]\n"
                                        << 3 << u"suppression"_s;
    QTest::newRow("suppression de valeur") << entete + cle + "\"N\"=-\n" << 4 << u"suppression"_s;
    QTest::newRow("crochet manquant") << entete + "[HKEY_CURRENT_USER\\Software\n"
                                      << 3 << u"crochet"_s;
    QTest::newRow("nom de clé vide") << entete + "[HKEY_CURRENT_USER\\Software\\\\x]\n"
                                     << 3 << u"nom vide"_s;
    QTest::newRow("clé décrite deux fois")
        << entete + cle + "\n[HKEY_CURRENT_USER\\SOFTWARE\\calendrino]\n"
        << 5 << u"deux fois"_s;
    QTest::newRow("valeur décrite deux fois")
        << entete + cle + "\"NomBase\"=\"a\"\n\"NOMBASE\"=hex:01,\\\n  02\n"
        << 5 << u"« NOMBASE » décrite deux fois"_s;
}

void TestFormatReg::fichierEndommage()
{
    QFETCH(QByteArray, contenu);
    QFETCH(int, ligne);
    QFETCH(QString, raison);

    try {
        lireFormatReg(aide::texte(contenu));
        // Reaching this line means lireFormatReg accepted the text.
        QFAIL("texte accepté");
    } catch (const ErreurFormatReg& e) {
        // Both the line and an excerpt of the reason must match; e.what() is printed when the
        // excerpt is missing.
        QCOMPARE(e.ligne(), ligne);
        QVERIFY2(QString::fromStdString(e.raison()).contains(raison), e.what());
    }
}

QTEST_GUILESS_MAIN(TestFormatReg)
#include "tst_formatreg.moc"
