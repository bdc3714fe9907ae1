/*
 * Checks composerNaissance and composerDeces against rows from ligneDeTest, where a births row has
 * the deaths columns plus DECEDE and SEXE. The table-driven cases start from toutConnu, drop or
 * override columns with sans and avec, and compare the title with the \r-separated body.
 * champIntrouvable removes one column, or passes a default Ligne, to show which read raises
 * ErreurChampIntrouvable and whether a column is read at all. The same person composed from the
 * two lists differs in blanks and in which sections appear.
 */
#include "core/DetailPersonne.h"
#include "db/ErreurBase.h"
#include "tests/core/LigneDeTest.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

// The title and body of the person detail window, from rows of the births
// and of the deaths list.
class TestDetailPersonne : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void naissance_data();
    void naissance();
    void deces_data();
    void deces();
    void champIntrouvable_data();
    void champIntrouvable();
};

namespace {

const QStringList colonnesDeces{u"NOM"_s,
                                u"PRENOM"_s,
                                u"ANNEE"_s,
                                u"JOUR"_s,
                                u"AGE"_s,
                                u"DATE_NAISSANCE"_s,
                                u"VILLE_NAISSANCE"_s,
                                u"CP_NAISSANCE"_s,
                                u"DATE_DECES"_s,
                                u"VILLE_DECES"_s,
                                u"CP_DECES"_s,
                                u"NOM_PERE"_s,
                                u"PRENOM_PERE"_s,
                                u"NOM_MERE"_s,
                                u"PRENOM_MERE"_s,
                                u"NOM_CONJOINT"_s,
                                u"PRENOM_CONJOINT"_s};
// Births rows add DECEDE and SEXE; the deaths tests use colonnesDeces so those two columns are
// absent.
const QStringList colonnesNaissances = colonnesDeces + QStringList{u"DECEDE"_s, u"SEXE"_s};

// A person of whom every column the bodies test is known.
const QVariantMap toutConnu{{u"NOM"_s, u"LEFÈVRE"_s},
                            {u"PRENOM"_s, u"Jérôme André"_s},
                            {u"DATE_NAISSANCE"_s, u"12 février 1950"_s},
                            {u"VILLE_NAISSANCE"_s, u"Besançon"_s},
                            {u"CP_NAISSANCE"_s, u"25000"_s},
                            {u"DATE_DECES"_s, u"3 août 2001"_s},
                            {u"VILLE_DECES"_s, u"Orléans"_s},
                            {u"CP_DECES"_s, u"45000"_s},
                            {u"DECEDE"_s, 1},
                            {u"SEXE"_s, 1},
                            {u"NOM_PERE"_s, u"LEFÈVRE"_s},
                            {u"PRENOM_PERE"_s, u"André"_s},
                            {u"NOM_MERE"_s, u"DUPRÉ"_s},
                            {u"PRENOM_MERE"_s, u"Bérénice"_s},
                            {u"NOM_CONJOINT"_s, u"GARÇON"_s},
                            {u"PRENOM_CONJOINT"_s, u"Hélène"_s}};

// Copy of valeurs without the named columns, which then come out null.
QVariantMap sans(QVariantMap valeurs, const QStringList& colonnes)
{
    for (const QString& colonne : colonnes)
        valeurs.remove(colonne);
    return valeurs;
}

// Copy of valeurs merged with autres, whose values win on a shared key.
QVariantMap avec(QVariantMap valeurs, const QVariantMap& autres)
{
    valeurs.insert(autres);
    return valeurs;
}

// Parent and spouse columns, dropped together to isolate the birth and death sections.
const QStringList famille{u"NOM_PERE"_s,    u"PRENOM_PERE"_s,  u"NOM_MERE"_s,
                          u"PRENOM_MERE"_s, u"NOM_CONJOINT"_s, u"PRENOM_CONJOINT"_s};
const QStringList colonnesDuDeces{u"DATE_DECES"_s, u"VILLE_DECES"_s, u"CP_DECES"_s};

} // namespace

void TestDetailPersonne::naissance_data()
{
    QTest::addColumn<QVariantMap>("valeurs");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("corps");

    // Each relative gets a label block after a blank line, written as name then first name.
    const QString famillePleine = u"\r\rPère: LEFÈVRE André\r\rMère: DUPRÉ Bérénice"
                                  u"\r\rDernier conjoint: GARÇON Hélène"_s;

    // The title is NOM, one blank, then PRENOM.
    QTest::newRow("tout connu")
        << toutConnu << u"LEFÈVRE Jérôme André"_s
        << u"Naissance: 12 février 1950 à Besançon 25000\r\rDécès: 3 août 2001 à Orléans 45000"_s +
               famillePleine;
    // With nothing known the title is a lone blank and the body is just "Naissance: ".
    QTest::newRow("rien de connu") << QVariantMap() << u" "_s << u"Naissance: "_s;
    // A null date still leaves its slot: the "Naissance: " blank plus the blank before "à" make
    // two.
    QTest::newRow("date nulle: deux blancs avant à")
        << sans(toutConnu,
                QStringList{u"DATE_NAISSANCE"_s, u"DECEDE"_s} + colonnesDuDeces + famille)
        << u"LEFÈVRE Jérôme André"_s << u"Naissance:  à Besançon 25000"_s;
    QTest::newRow("code postal seul")
        << QVariantMap{{u"CP_NAISSANCE"_s, u"25000"_s}} << u" "_s << u"Naissance:  25000"_s;
    // Empty but non-null text counts as known and brings the " à " joiner, unlike null.
    QTest::newRow("texte vide mais non nul")
        << QVariantMap{{u"DATE_NAISSANCE"_s, u""_s}, {u"VILLE_NAISSANCE"_s, u""_s}} << u" "_s
        << u"Naissance:  à "_s;
    // Values go in verbatim, with no trimming or markup escaping.
    QTest::newRow("texte gardé tel quel") << QVariantMap{{u"DATE_NAISSANCE"_s, u" vers 1950 "_s},
                                                         {u"VILLE_NAISSANCE"_s, u"<b>Metz</b>"_s}}
                                          << u" "_s << u"Naissance:  vers 1950  à <b>Metz</b>"_s;
    // In the death section a missing date leaves one blank before "à", not two as in the birth
    // section.
    QTest::newRow("décès sans date")
        << sans(toutConnu, QStringList{u"DATE_DECES"_s} + famille) << u"LEFÈVRE Jérôme André"_s
        << u"Naissance: 12 février 1950 à Besançon 25000\r\rDécès: à Orléans 45000"_s;
    QTest::newRow("décès, date seule")
        << sans(toutConnu, famille + QStringList{u"VILLE_DECES"_s, u"CP_DECES"_s, u"DECEDE"_s})
        << u"LEFÈVRE Jérôme André"_s
        << u"Naissance: 12 février 1950 à Besançon 25000\r\rDécès: 3 août 2001"_s;
    // DECEDE 1 with neither date nor city prints "Décédée" for SEXE 2, and CP_DECES is not shown.
    QTest::newRow("décédée: code postal non montré")
        << avec(sans(toutConnu, famille + QStringList{u"DATE_DECES"_s, u"VILLE_DECES"_s}),
                {{u"SEXE"_s, 2}})
        << u"LEFÈVRE Jérôme André"_s << u"Naissance: 12 février 1950 à Besançon 25000\r\rDécédée"_s;
    // SEXE 1, 0 or null all give the masculine "Décédé".
    QTest::newRow("décédé, sexe 1")
        << sans(toutConnu, famille + colonnesDuDeces) << u"LEFÈVRE Jérôme André"_s
        << u"Naissance: 12 février 1950 à Besançon 25000\r\rDécédé"_s;
    QTest::newRow("décédé, sexe 0")
        << avec(sans(toutConnu, famille + colonnesDuDeces), {{u"SEXE"_s, 0}})
        << u"LEFÈVRE Jérôme André"_s << u"Naissance: 12 février 1950 à Besançon 25000\r\rDécédé"_s;
    QTest::newRow("décédé, sexe nul")
        << sans(toutConnu, famille + colonnesDuDeces + QStringList{u"SEXE"_s})
        << u"LEFÈVRE Jérôme André"_s << u"Naissance: 12 février 1950 à Besançon 25000\r\rDécédé"_s;
    // No DECEDE and no death columns: no death section at all.
    QTest::newRow("non décédé: pas de section")
        << sans(toutConnu, colonnesDuDeces + QStringList{u"DECEDE"_s}) << u"LEFÈVRE Jérôme André"_s
        << u"Naissance: 12 février 1950 à Besançon 25000"_s + famillePleine;
    // DECEDE 2 counts as not deceased, even with SEXE 2.
    QTest::newRow("decede 2: pas de section")
        << avec(sans(toutConnu, colonnesDuDeces), {{u"DECEDE"_s, 2}, {u"SEXE"_s, 2}})
        << u"LEFÈVRE Jérôme André"_s
        << u"Naissance: 12 février 1950 à Besançon 25000"_s + famillePleine;
    // A death postal code alone does not open a death section in the births list.
    QTest::newRow("code postal de décès seul: pas de section")
        << QVariantMap{{u"CP_DECES"_s, u"45000"_s}} << u" "_s << u"Naissance: "_s;
    // First names without names have no label: each is joined to the line before after one blank.
    QTest::newRow("prénoms sans noms: joints à la ligne d'avant")
        << sans(toutConnu, colonnesDuDeces + QStringList{u"NOM_PERE"_s, u"NOM_MERE"_s,
                                                         u"NOM_CONJOINT"_s, u"DECEDE"_s})
        << u"LEFÈVRE Jérôme André"_s
        << u"Naissance: 12 février 1950 à Besançon 25000 André Bérénice Hélène"_s;
    // With no father's name, his first name joins the death line.
    QTest::newRow("prénom du père seul après le décès")
        << QVariantMap{{u"VILLE_DECES"_s, u"Orléans"_s}, {u"PRENOM_PERE"_s, u"André"_s}} << u" "_s
        << u"Naissance: \r\rDécès: à Orléans André"_s;
    // Names without first names get no trailing blank.
    QTest::newRow("noms sans prénoms: pas de blanc final")
        << sans(toutConnu, colonnesDuDeces + QStringList{u"PRENOM_PERE"_s, u"PRENOM_MERE"_s,
                                                         u"PRENOM_CONJOINT"_s, u"DECEDE"_s})
        << u"LEFÈVRE Jérôme André"_s
        << u"Naissance: 12 février 1950 à Besançon 25000\r\rPère: LEFÈVRE\r\rMère: DUPRÉ"
           u"\r\rDernier conjoint: GARÇON"_s;
    // A null PRENOM leaves the title's blank after the name.
    QTest::newRow("mère seule") << QVariantMap{{u"NOM"_s, u"MARTIN"_s}, {u"NOM_MERE"_s, u"DUPRÉ"_s}}
                                << u"MARTIN "_s << u"Naissance: \r\rMère: DUPRÉ"_s;
    QTest::newRow("prénom nul") << QVariantMap{{u"NOM"_s, u"MARTIN"_s}} << u"MARTIN "_s
                                << u"Naissance: "_s;
    QTest::newRow("nom nul") << QVariantMap{{u"PRENOM"_s, u"Zoé"_s}} << u" Zoé"_s
                             << u"Naissance: "_s;
}

void TestDetailPersonne::naissance()
{
    QFETCH(QVariantMap, valeurs);
    QFETCH(QString, titre);
    QFETCH(QString, corps);

    const DetailPersonne detail = composerNaissance(ligneDeTest(colonnesNaissances, valeurs));
    QCOMPARE(detail.titre, titre);
    QCOMPARE(detail.corps, corps);
}

void TestDetailPersonne::deces_data()
{
    QTest::addColumn<QVariantMap>("valeurs");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("corps");

    const QString famillePleine = u"\r\rPère: LEFÈVRE André\r\rMère: DUPRÉ Bérénice"
                                  u"\r\rDernier conjoint: GARÇON Hélène"_s;
    // A deaths row has no DECEDE or SEXE, so they are dropped from the person too.
    const QVariantMap personne = sans(toutConnu, {u"DECEDE"_s, u"SEXE"_s});

    QTest::newRow("tout connu")
        << personne << u"LEFÈVRE Jérôme André"_s
        << u"Naissance: 12 février 1950 à Besançon 25000\r\rDécès: 3 août 2001 à Orléans 45000"_s +
               famillePleine;
    // With nothing known the deaths body is "Décès:" with no trailing blank and no birth section.
    QTest::newRow("rien de connu: Décès: seul") << QVariantMap() << u" "_s << u"Décès:"_s;
    // Unlike the births list, a null birth date leaves one blank before "à", and the empty death
    // section still prints "Décès:".
    QTest::newRow("date de naissance nulle: un blanc avant à")
        << sans(personne, QStringList{u"DATE_NAISSANCE"_s} + colonnesDuDeces + famille)
        << u"LEFÈVRE Jérôme André"_s << u"Naissance: à Besançon 25000\r\rDécès:"_s;
    // A birth postal code without date or city drops the whole birth section here.
    QTest::newRow("code postal de naissance seul: pas de naissance")
        << sans(personne, {u"DATE_NAISSANCE"_s, u"VILLE_NAISSANCE"_s}) << u"LEFÈVRE Jérôme André"_s
        << u"Décès: 3 août 2001 à Orléans 45000"_s + famillePleine;
    QTest::newRow("date de naissance seule")
        << QVariantMap{{u"DATE_NAISSANCE"_s, u"1950"_s}, {u"DATE_DECES"_s, u"2001"_s}} << u" "_s
        << u"Naissance: 1950\r\rDécès: 2001"_s;
    QTest::newRow("décès sans date")
        << QVariantMap{{u"VILLE_DECES"_s, u"Orléans"_s}, {u"CP_DECES"_s, u"45000"_s}} << u" "_s
        << u"Décès: à Orléans 45000"_s;
    // The deaths list shows a death postal code alone, which the births list does not.
    QTest::newRow("code postal de décès seul")
        << QVariantMap{{u"CP_DECES"_s, u"45000"_s}} << u" "_s << u"Décès: 45000"_s;
    // Nameless first names again attach to the line before: André to "Décès:", Hélène to the
    // mother's line.
    QTest::newRow("prénoms sans noms: joints à la ligne d'avant")
        << QVariantMap{{u"PRENOM_PERE"_s, u"André"_s},
                       {u"NOM_MERE"_s, u"DUPRÉ"_s},
                       {u"PRENOM_CONJOINT"_s, u"Hélène"_s}}
        << u" "_s << u"Décès: André\r\rMère: DUPRÉ Hélène"_s;
}

void TestDetailPersonne::deces()
{
    QFETCH(QVariantMap, valeurs);
    QFETCH(QString, titre);
    QFETCH(QString, corps);

    // A deaths row has no DECEDE nor SEXE: reading them would fail.
    const DetailPersonne detail = composerDeces(ligneDeTest(colonnesDeces, valeurs));
    QCOMPARE(detail.titre, titre);
    QCOMPARE(detail.corps, corps);
}

// A column that the row lacks fails at its first read, and only if read:
// a closed list fails on the title's first column.
void TestDetailPersonne::champIntrouvable_data()
{
    QTest::addColumn<bool>("liste");
    QTest::addColumn<QStringList>("colonnes");
    QTest::addColumn<QVariantMap>("valeurs");
    QTest::addColumn<QString>("champ");

    // A living person: no death columns and no DECEDE.
    const QVariantMap vivant = sans(toutConnu, colonnesDuDeces + QStringList{u"DECEDE"_s});
    const auto moins = [](const QString& colonne) {
        QStringList colonnes = colonnesNaissances;
        colonnes.removeOne(colonne);
        return colonnes;
    };

    // liste picks composerNaissance when true, composerDeces when false; both fail on "nom" for a
    // default Ligne, with the field name in lower case.
    QTest::newRow("naissances, liste fermée") << true << QStringList() << QVariantMap() << u"nom"_s;
    QTest::newRow("décès, liste fermée") << false << QStringList() << QVariantMap() << u"nom"_s;
    QTest::newRow("sans prenom") << true << moins(u"PRENOM"_s) << toutConnu << u"prenom"_s;
    // SEXE is read for a deceased person, DECEDE 1 without death columns, so its absence fails.
    QTest::newRow("sexe lu pour un décédé")
        << true << moins(u"SEXE"_s) << sans(toutConnu, colonnesDuDeces) << u"sexe"_s;
    // For a living person SEXE is never read, so its absence raises nothing.
    QTest::newRow("sexe non lu pour un vivant") << true << moins(u"SEXE"_s) << vivant << QString();
    // CP_DECES is read when the death city is known.
    QTest::newRow("cp_deces lu avec la ville")
        << true << moins(u"CP_DECES"_s) << toutConnu << u"cp_deces"_s;
    // Without death date or city CP_DECES is not read.
    QTest::newRow("cp_deces non lu sans date ni ville")
        << true << moins(u"CP_DECES"_s) << vivant << QString();
    // composerDeces reads up to PRENOM_CONJOINT; the extra DECEDE and SEXE columns do not stop it.
    QTest::newRow("sans prenom_conjoint")
        << false << moins(u"PRENOM_CONJOINT"_s) << toutConnu << u"prenom_conjoint"_s;
}

void TestDetailPersonne::champIntrouvable()
{
    QFETCH(bool, liste);
    QFETCH(QStringList, colonnes);
    QFETCH(QVariantMap, valeurs);
    QFETCH(QString, champ);

    // An empty column list stands for the closed list: a default Ligne.
    const Ligne ligne = colonnes.isEmpty() ? Ligne() : ligneDeTest(colonnes, valeurs);
    QString erreur;
    try {
        // The result is dropped: only whether the chosen composer throws matters.
        liste ? composerNaissance(ligne) : composerDeces(ligne);
    } catch (const ErreurChampIntrouvable& e) {
        erreur = e.message();
    }
    // An empty champ means no error; otherwise the message must equal the one built for that
    // lower-case field name.
    QCOMPARE(erreur, champ.isEmpty() ? QString() : ErreurChampIntrouvable(champ).message());
}

QTEST_GUILESS_MAIN(TestDetailPersonne)
#include "tst_detailpersonne.moc"
