/*
 * Tests LignesCompactes, which stores rows of QVariant against the columns of a QSqlRecord and
 * returns them by row and column index, and Ligne, the view of one row that reads by column name.
 * relecture stores each sample value between two other columns, with a typed null row between two
 * copies. It then checks that the type, the nullness and the value all come back. The other cases
 * check reading by name without regard to case, nulls read as zero, unknown names throwing
 * ErreurChampIntrouvable, and avec giving a changed copy while the row it came from keeps its
 * value.
 */
#include "db/ErreurBase.h"
#include "db/LignesCompactes.h"

#include <QDate>
#include <QSqlField>
#include <QtTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

// The packed rows give back every value as it was stored, whatever the
// values around it, and a null as a null of its column's type.
class TestLignesCompactes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void relecture_data();
    void relecture();
    void nulsParNom();
    void lectureParNom_data();
    void lectureParNom();
    void autreValeur();
};

void TestLignesCompactes::relecture_data()
{
    QTest::addColumn<QVariant>("valeur");

    // Each row is one value, whose type also sets the VALEUR column's type: integer limits of 32
    // and 64 bits, several kinds of text, a date, a double, a 16-bit integer and three typed
    // nulls.
    QTest::newRow("zéro") << QVariant(0);
    QTest::newRow("négatif") << QVariant(-1);
    QTest::newRow("plus petit 32 bits") << QVariant(std::numeric_limits<qint32>::min());
    QTest::newRow("plus grand 32 bits") << QVariant(std::numeric_limits<qint32>::max());
    // A small value held in a 64-bit type (84), so the test checks that the type survives and not
    // only the magnitude.
    QTest::newRow("64 bits") << QVariant(qlonglong(2009) - 1925);
    QTest::newRow("plus petit 64 bits") << QVariant(std::numeric_limits<qlonglong>::min());
    QTest::newRow("plus grand 64 bits") << QVariant(std::numeric_limits<qlonglong>::max());
    QTest::newRow("texte vide") << QVariant(u""_s);
    QTest::newRow("accents") << QVariant(u"Fère-en-Tardenois, GARÇON Zoé, Château"_s);
    // A code point outside the basic plane takes a surrogate pair, that is two UTF-16 units, in
    // QString.
    QTest::newRow("hors du plan de base") << QVariant(u"clé \U0001D11E"_s);
    // An embedded nul character must not cut the text short on reading.
    QTest::newRow("caractère nul") << QVariant(u"a\0b"_s);
    // Its length takes two bytes.
    QTest::newRow("texte long") << QVariant(QString(300, u'é'));
    QTest::newRow("date") << QVariant(QDate(1985, 6, 21));
    QTest::newRow("décimal") << QVariant(2.5);
    QTest::newRow("16 bits") << QVariant::fromValue(qint16(-7));
    // A QVariant built from a meta type alone is a null of that type; it must come back null and
    // with the same type.
    QTest::newRow("entier nul") << QVariant(QMetaType::fromType<qint32>());
    QTest::newRow("texte nul") << QVariant(QMetaType::fromType<QString>());
    QTest::newRow("date nulle") << QVariant(QMetaType::fromType<QDate>());
}

void TestLignesCompactes::relecture()
{
    QFETCH(QVariant, valeur);

    // The tested column sits between an integer and a text column, so a value stored with the
    // wrong size would spoil a neighbour's read.
    QSqlRecord colonnes;
    colonnes.append(QSqlField(u"AVANT"_s, QMetaType::fromType<qint32>()));
    colonnes.append(QSqlField(u"VALEUR"_s, valeur.metaType()));
    colonnes.append(QSqlField(u"APRES"_s, QMetaType::fromType<QString>()));
    LignesCompactes lignes(colonnes);
    const QVariant nulle(valeur.metaType());
    // The middle row holds the null, a negative integer and an empty text; the last row repeats
    // the value beside a 200-character text.
    const QList<QList<QVariant>> stockees{{QVariant(1), valeur, QVariant(u"après"_s)},
                                          {QVariant(-300), nulle, QVariant(u""_s)},
                                          {QVariant(3), valeur, QVariant(QString(200, u'x'))}};
    for (const QList<QVariant>& ligne : stockees)
        lignes.ajouter(ligne);

    QCOMPARE(lignes.nombre(), 3);
    for (int ligne = 0; ligne < stockees.size(); ++ligne) {
        for (int colonne = 0; colonne < colonnes.count(); ++colonne) {
            const QVariant attendue = stockees.at(ligne).at(colonne);
            const QVariant lue = lignes.valeur(ligne, colonne);
            // The meta type and the nullness are checked on their own, because QVariant equality
            // can hold across numeric types.
            QCOMPARE(lue.metaType(), attendue.metaType());
            QCOMPARE(lue.isNull(), attendue.isNull());
            QCOMPARE(lue, attendue);
        }
    }
}

void TestLignesCompactes::nulsParNom()
{
    QSqlRecord colonnes;
    colonnes.append(QSqlField(u"JOUR"_s, QMetaType::fromType<qint32>()));
    colonnes.append(QSqlField(u"NOM"_s, QMetaType::fromType<QString>()));
    LignesCompactes lignes(colonnes);
    lignes.ajouter(QList<QVariant>{QVariant(14), QVariant(u"MARTIN"_s)});
    // The second row's JOUR is a null of type qint32.
    lignes.ajouter(QList<QVariant>{QVariant(QMetaType::fromType<qint32>()), QVariant(u"É"_s)});

    const Ligne premiere = lignes.ligne(0);
    // The name is written in lower case but finds the column declared JOUR.
    QCOMPARE(premiere.entier(u"jour"_s), 14);
    QVERIFY(!premiere.estNul(u"JOUR"_s));
    QCOMPARE(premiere.texte(u"NOM"_s), u"MARTIN"_s);
    const Ligne seconde = lignes.ligne(1);
    QVERIFY(seconde.estNul(u"JOUR"_s));
    // A null integer column reads as 0 through entier, while estNul still tells it apart.
    QCOMPARE(seconde.entier(u"JOUR"_s), 0);
    QCOMPARE(seconde.texte(u"nom"_s), u"É"_s);
    // The column record carries no row values, so NOM in it reads as null after rows are added.
    QVERIFY(lignes.colonnes().isNull(u"NOM"_s));
}

void TestLignesCompactes::lectureParNom_data()
{
    QTest::addColumn<QString>("colonne");
    QTest::addColumn<QString>("attendu"); // empty: no such column

    QTest::newRow("comme écrite") << u"NOM"_s << u"premier"_s;
    QTest::newRow("minuscules") << u"nom"_s << u"premier"_s;
    QTest::newRow("mêlées") << u"Nom"_s << u"premier"_s;
    // The column was declared nom_pere in lower case; an upper-case lookup still finds it.
    QTest::newRow("écrite en minuscules") << u"NOM_PERE"_s << u"père"_s;
    QTest::newRow("écrite mêlée") << u"PRENOM"_s << u"prénom"_s;
    QTest::newRow("absente") << u"NOM_MERE"_s << QString();
}

// Names are read without regard to case; of two columns whose names differ
// only in case, the first answers, however the name is written.
void TestLignesCompactes::lectureParNom()
{
    QFETCH(QString, colonne);
    QFETCH(QString, attendu);

    QSqlRecord colonnes;
    // NOM and nom differ only in case; NOM comes first, so it answers to every spelling.
    for (const QString& nom : {u"NOM"_s, u"nom_pere"_s, u"Prenom"_s, u"nom"_s})
        colonnes.append(QSqlField(nom, QMetaType::fromType<QString>()));
    LignesCompactes lignes(colonnes);
    lignes.ajouter(QList<QVariant>{QVariant(u"premier"_s), QVariant(u"père"_s),
                                   QVariant(u"prénom"_s), QVariant(u"second"_s)});

    const Ligne ligne = lignes.ligne(0);
    if (attendu.isEmpty()) {
        // An absent name throws rather than returning empty text.
        QVERIFY_THROWS_EXCEPTION(ErreurChampIntrouvable, ligne.texte(colonne));
        return;
    }
    QCOMPARE(ligne.texte(colonne), attendu);
}

void TestLignesCompactes::autreValeur()
{
    QSqlRecord colonnes;
    colonnes.append(QSqlField(u"ANNEE"_s, QMetaType::fromType<qint32>()));
    colonnes.append(QSqlField(u"AGE"_s, QMetaType::fromType<qlonglong>()));
    LignesCompactes lignes(colonnes);
    lignes.ajouter(QList<QVariant>{QVariant(1950), QVariant(qlonglong(59))});

    const Ligne ligne = lignes.ligne(0);
    // avec returns a new Ligne with AGE replaced; the name is matched without regard to case.
    const Ligne autre = ligne.avec(u"age"_s, QVariant(qlonglong(60)));
    QCOMPARE(autre.entier(u"AGE"_s), 60);
    QCOMPARE(autre.entier(u"ANNEE"_s), 1950);
    // The original row still reads 59, so the change reaches only the copy.
    QCOMPARE(ligne.entier(u"AGE"_s), 59);
    // An unknown name throws instead of adding a column.
    QVERIFY_THROWS_EXCEPTION(ErreurChampIntrouvable, ligne.avec(u"NOCE"_s, QVariant(1)));
}

QTEST_GUILESS_MAIN(TestLignesCompactes)
#include "tst_lignescompactes.moc"
