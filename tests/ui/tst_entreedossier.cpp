/*
 * Checks the two free functions behind the dossier selector: entreeDossier writes a key and a name
 * as one entry, and lireEntreeDossier splits an entry or a typed text back into a DossierLu. The
 * round trip at the end writes with one and reads with the other, so the two must agree on the
 * format.
 */
#include "ui/EntreeDossier.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

// The dossier selector's entries: their form, and what is read back from
// them or from a typed text.
class TestEntreeDossier : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void forme_data();
    void forme();
    void lecture_data();
    void lecture();
    void allerRetour_data();
    void allerRetour();
};

void TestEntreeDossier::forme_data()
{
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("entree");

    // A one-digit key gets a space before the comma, so with one or two digits the name starts at
    // the fifth character: 7 , Martin and 42, Dupont.
    QTest::newRow("clé d'un chiffre") << u"7"_s << u"Martin"_s << u"7 , Martin"_s;
    QTest::newRow("clé de deux chiffres") << u"42"_s << u"Dupont"_s << u"42, Dupont"_s;
    QTest::newRow("sans nom") << u"7"_s << QString() << u"7 , "_s;
    QTest::newRow("clé de trois chiffres") << u"123"_s << u"Généalogie"_s << u"123, Généalogie"_s;
}

void TestEntreeDossier::forme()
{
    QFETCH(QString, cle);
    QFETCH(QString, nom);
    QFETCH(QString, entree);
    QCOMPARE(entreeDossier(cle, nom), entree);
}

void TestEntreeDossier::lecture_data()
{
    QTest::addColumn<QString>("entree");
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("nom");

    // A 39-character phrase plus x makes 40 characters.
    const QString quaranteCaracteres = u"Généalogie de la famille Lefèvre-Garçon"_s + u'x';
    QTest::newRow("clé 3") << u"3 , Martin"_s << u"3"_s << u"Martin"_s;
    QTest::newRow("clé 12") << u"12, Dupont"_s << u"12"_s << u"Dupont"_s;
    QTest::newRow("sans nom") << u"7 , "_s << u"7"_s << QString();
    QTest::newRow("chiffre seul tapé") << u"5"_s << u"5"_s << QString();
    QTest::newRow("texte vide") << QString() << QString() << QString();
    // Blanks and control characters around the key are dropped: a tab before 5 reads as key 5.
    QTest::newRow("blancs et contrôles autour de la clé") << u"\t5"_s << u"5"_s << QString();
    // The name is cut to 30 characters, so the 40-character name reads back as its first 30.
    QTest::newRow("nom de 40 caractères")
        << u"12, "_s + quaranteCaracteres << u"12"_s << quaranteCaracteres.left(30);
    // With no comma after the digits the two-character reading applies: key 12, and the name from
    // the fifth character, 5.
    QTest::newRow("cinq caractères sans séparateur") << u"12345"_s << u"12"_s << u"5"_s;
    QTest::newRow("séparateur dans le nom") << u"12, 345, X"_s << u"12"_s << u"345, X"_s;
    QTest::newRow("clé de trois chiffres") << u"123, Généalogie"_s << u"123"_s << u"Généalogie"_s;
    QTest::newRow("clé longue, nom de 40 caractères")
        << u"12345, "_s + quaranteCaracteres << u"12345"_s << quaranteCaracteres.left(30);
    // A long key is a key made of digits only; any other text keeps the
    // two-character reading.
    QTest::newRow("texte tapé de trois lettres") << u"abc, d"_s << u"ab"_s << u" d"_s;
}

void TestEntreeDossier::lecture()
{
    QFETCH(QString, entree);
    QFETCH(QString, cle);
    QFETCH(QString, nom);

    const DossierLu lu = lireEntreeDossier(entree);
    QCOMPARE(lu.cle, cle);
    QCOMPARE(lu.nom, nom);
}

void TestEntreeDossier::allerRetour_data()
{
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("nom");

    // Keys of one to five digits, across the widths where the written form changes.
    for (const int cle : {1, 9, 10, 99, 100, 123, 99999})
        QTest::addRow("clé %d", cle) << QString::number(cle) << u"Famille Noël"_s;
    QTest::newRow("clé 123 sans nom") << u"123"_s << QString();
}

void TestEntreeDossier::allerRetour()
{
    QFETCH(QString, cle);
    QFETCH(QString, nom);

    const DossierLu lu = lireEntreeDossier(entreeDossier(cle, nom));
    QCOMPARE(lu.cle, cle);
    QCOMPARE(lu.nom, nom);
}

QTEST_GUILESS_MAIN(TestEntreeDossier)
#include "tst_entreedossier.moc"
