/*
 * Drives composerMariage with in-memory rows from ligneDeTest and checks four things: the body
 * text, the years and noces flag that TitreMariage turns into the caption, the order in which
 * columns are read, and how a failing children lookup ends the call. Every data function starts
 * from the shared couple map, altered with avec and sans, and its slot fetches the rows. The
 * children come through the callback passed to composerMariage. The tests record whether and with
 * which union keys it is called, and make it return rows built by lignesEnfants, return nothing,
 * or throw.
 */
#include "core/DetailMariage.h"
#include "core/TitreMariage.h"
#include "db/ErreurBase.h"
#include "tests/core/LigneDeTest.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

using Enfants = QList<std::pair<QVariant, QVariant>>;

// The body and the caption's inputs of the marriage detail window, from a row
// of the marriages list and the couple's children.
class TestDetailMariage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void corps_data();
    void corps();
    void titre_data();
    void titre();
    void ordreDesLectures_data();
    void ordreDesLectures();
    void erreurDesEnfants();
};

namespace {

// Every column a marriages row carries; columns a test's map leaves out are null in the row.
// ordreDesLectures removes one of them to find when it is read.
const QStringList colonnesMariages{u"JOUR"_s,
                                   u"ANNEE"_s,
                                   u"UNION_MARI"_s,
                                   u"UNION_FEMME"_s,
                                   u"MARI"_s,
                                   u"FEMME"_s,
                                   u"EV_DATE"_s,
                                   u"EV_VILLE"_s,
                                   u"EV_CP"_s,
                                   u"EV_DESCRIPTION"_s,
                                   u"NOCE"_s,
                                   u"NAISSANCE_MARI"_s,
                                   u"NAISSANCE_FEMME"_s,
                                   u"DECES_MARI"_s,
                                   u"MARI_DECEDE"_s,
                                   u"DECES_FEMME"_s,
                                   u"FEMME_DECEDEE"_s};

// A marriage of 1984 seen in 2009, both spouses living.
const QVariantMap couple{{u"UNION_MARI"_s, 11},
                         {u"UNION_FEMME"_s, 12},
                         {u"MARI"_s, u"LEFÈVRE Jérôme"_s},
                         {u"FEMME"_s, u"GARÇON Hélène"_s},
                         {u"EV_DATE"_s, u"14 février 1984"_s},
                         {u"EV_VILLE"_s, u"Besançon"_s},
                         {u"EV_CP"_s, u"25000"_s},
                         {u"NOCE"_s, 25},
                         {u"NAISSANCE_MARI"_s, u"12 février 1960"_s},
                         {u"NAISSANCE_FEMME"_s, u"1 mai 1962"_s}};

// Copy of valeurs with autres merged in; QMap::insert of a whole map replaces the value of a key
// present in both, so avec overrides.
QVariantMap avec(QVariantMap valeurs, const QVariantMap& autres)
{
    valeurs.insert(autres);
    return valeurs;
}

// Copy of valeurs without the named columns, so they come out null; names not in the map are
// ignored.
QVariantMap sans(QVariantMap valeurs, const QStringList& colonnes)
{
    for (const QString& colonne : colonnes)
        valeurs.remove(colonne);
    return valeurs;
}

// The children statement's rows: NOM and NAISSANCE, null where invalid.
QList<Ligne> lignesEnfants(const Enfants& enfants)
{
    QList<Ligne> lignes;
    // An invalid QVariant for nom or naissance leaves that column null, which the "enfant sans
    // année, enfant sans nom" row relies on.
    for (const auto& [nom, naissance] : enfants)
        lignes << ligneDeTest({u"NOM"_s, u"NAISSANCE"_s},
                              {{u"NOM"_s, nom}, {u"NAISSANCE"_s, naissance}});
    return lignes;
}

// Body fragments for couple: \r breaks lines, birth lines are indented by eight blanks and end
// with two blanks, kept even when a death line follows.
const QString debut = u"Mariage: 14 février 1984 à Besançon 25000"_s;
const QString mari = u"\r\rMari: LEFÈVRE Jérôme\r        naissance: 12 février 1960  "_s;
const QString femme = u"\r\rFemme: GARÇON Hélène\r        naissance: 1 mai 1962  "_s;

} // namespace

void TestDetailMariage::corps_data()
{
    QTest::addColumn<QVariantMap>("valeurs");
    QTest::addColumn<Enfants>("enfants");
    QTest::addColumn<QString>("corps");

    // With no child rows the body stops after the wife's block, with no Enfants heading.
    QTest::newRow("sans enfant: pas d'en-tête") << couple << Enfants() << debut + mari + femme;
    // NAISSANCE carries its own leading blank and parentheses; the body joins name and birth with
    // one more blank, giving "Zoé  (1985)", in the order the rows come.
    QTest::newRow("enfants dans l'ordre donné")
        << couple
        << Enfants{{u"LEFÈVRE Zoé"_s, u" (1985)"_s}, {u"LEFÈVRE Aurélien"_s, u" (1987)"_s}}
        << debut + mari + femme +
               u"\r\rEnfants:\r        LEFÈVRE Zoé  (1985)\r        LEFÈVRE Aurélien  (1987)"_s;
    // Name and birth are still joined by one blank when either is null: "Léa " ends with a blank,
    // and the nameless child gets 8 + 1 + 1 = 10 blanks before "(1990)".
    QTest::newRow("enfant sans année, enfant sans nom")
        << couple << Enfants{{u"LEFÈVRE Léa"_s, QVariant()}, {QVariant(), u" (1990)"_s}}
        << debut + mari + femme + u"\r\rEnfants:\r        LEFÈVRE Léa \r          (1990)"_s;
    // A null EV_VILLE drops the " à " joiner, but the postal code still follows the date after one
    // blank.
    QTest::newRow("ville nulle, code postal") << sans(couple, {u"EV_VILLE"_s}) << Enfants()
                                              << u"Mariage: 14 février 1984 25000"_s + mari + femme;
    // With neither date nor place the line keeps "Mariage: " with its trailing blank.
    QTest::newRow("ni date, ni lieu") << sans(couple, {u"EV_DATE"_s, u"EV_VILLE"_s, u"EV_CP"_s})
                                      << Enfants() << u"Mariage: "_s + mari + femme;
    // The description takes its own line right after the place line.
    QTest::newRow("description") << avec(couple,
                                         {{u"EV_DESCRIPTION"_s, u"À l'église Saint-Étienne"_s}})
                                 << Enfants()
                                 << debut + u"\rÀ l'église Saint-Étienne"_s + mari + femme;
    // A death line goes under that spouse's birth line, before the other spouse's block.
    QTest::newRow("mari décédé avec date")
        << avec(couple, {{u"DECES_MARI"_s, u"3 août 2001"_s}, {u"MARI_DECEDE"_s, 1}}) << Enfants()
        << debut + mari + u"\r        décès: 3 août 2001"_s + femme;
    // Flag 1 without a date prints "décédé"; the wife's case below prints the feminine "décédée".
    QTest::newRow("mari décédé sans date") << avec(couple, {{u"MARI_DECEDE"_s, 1}}) << Enfants()
                                           << debut + mari + u"\r        décédé"_s + femme;
    QTest::newRow("femme décédée sans date") << avec(couple, {{u"FEMME_DECEDEE"_s, 1}}) << Enfants()
                                             << debut + mari + femme + u"\r        décédée"_s;
    // A death date alone, with no flag, is enough to print the décès line.
    QTest::newRow("femme, date de décès sans drapeau")
        << avec(couple, {{u"DECES_FEMME"_s, u"2001"_s}}) << Enfants()
        << debut + mari + femme + u"\r        décès: 2001"_s;
    // A flag of 2 adds nothing, unlike 1.
    QTest::newRow("drapeau 2: pas décédé")
        << avec(couple, {{u"MARI_DECEDE"_s, 2}}) << Enfants() << debut + mari + femme;
    // Unknown births drop the whole birth line, its indent and trailing blanks included.
    QTest::newRow("naissances inconnues")
        << sans(couple, {u"NAISSANCE_MARI"_s, u"NAISSANCE_FEMME"_s}) << Enfants()
        << debut + u"\r\rMari: LEFÈVRE Jérôme\r\rFemme: GARÇON Hélène"_s;
    // Null names leave each label with its blank after the colon.
    QTest::newRow("époux sans nom")
        << sans(couple, {u"MARI"_s, u"FEMME"_s, u"NAISSANCE_MARI"_s, u"NAISSANCE_FEMME"_s})
        << Enfants() << debut + u"\r\rMari: \r\rFemme: "_s;
}

void TestDetailMariage::corps()
{
    QFETCH(QVariantMap, valeurs);
    QFETCH(Enfants, enfants);
    QFETCH(QString, corps);

    // Records each callback call, so the last check proves it runs exactly once with UNION_MARI
    // then UNION_FEMME, 11 and 12 for couple.
    QList<std::pair<qint32, qint32>> cles;
    const DetailMariage detail =
        composerMariage(ligneDeTest(colonnesMariages, valeurs), [&](qint32 mari, qint32 femme) {
            cles.append({mari, femme});
            return lignesEnfants(enfants);
        });
    QCOMPARE(detail.corps, corps);
    QCOMPARE(cles, (QList<std::pair<qint32, qint32>>{{valeurs.value(u"UNION_MARI"_s).toInt(),
                                                      valeurs.value(u"UNION_FEMME"_s).toInt()}}));
}

void TestDetailMariage::titre_data()
{
    QTest::addColumn<QVariantMap>("valeurs");
    QTest::addColumn<qint32>("ans");
    QTest::addColumn<qint32>("avecNoces");
    QTest::addColumn<QString>("titre");

    // Sets NOCE to the given years, then lays any extra columns over it.
    const auto noce = [](const QVariant& ans, const QVariantMap& autres = {}) {
        return avec(avec(couple, {{u"NOCE"_s, ans}}), autres);
    };
    const QVariantMap mariDecede{{u"MARI_DECEDE"_s, 1}};
    const QVariantMap femmeDecedee{{u"FEMME_DECEDEE"_s, 1}};

    // NOCE gives the years; with both spouses living and 25 years, avecNoces is 1 and TitreMariage
    // appends the anniversary name.
    QTest::newRow("25 ans, vivants")
        << noce(25) << 25 << 1 << u"25 ans de Mariage  Noces d'Argent"_s;
    // A deceased flag turns avecNoces to 0 and the caption to "Il y a N ans".
    QTest::newRow("25 ans, mari décédé") << noce(25, mariDecede) << 25 << 0 << u"Il y a 25 ans"_s;
    QTest::newRow("25 ans, femme décédée")
        << noce(25, femmeDecedee) << 25 << 0 << u"Il y a 25 ans"_s;
    // Only the flag counts here: a death date alone keeps avecNoces at 1.
    QTest::newRow("25 ans, date de décès sans drapeau")
        << noce(25, {{u"DECES_MARI"_s, u"2001"_s}}) << 25 << 1
        << u"25 ans de Mariage  Noces d'Argent"_s;
    // The expected caption for 50 years ends with a blank, as TitreMariage returns it.
    QTest::newRow("50 ans") << noce(50) << 50 << 1 << u"50 ans de Mariage  Noces d'Or "_s;
    QTest::newRow("85 ans, vivants")
        << noce(85) << 85 << 1 << u"85 ans de Mariage  Noces d'Uranium"_s;
    QTest::newRow("85 ans, mari décédé") << noce(85, mariDecede) << 85 << 0 << u"Il y a 85 ans"_s;
    // 86 years gives avecNoces 0 even with both living, while 85 still gives 1.
    QTest::newRow("86 ans, vivants") << noce(86) << 86 << 0 << u"Il y a 86 ans"_s;
    // Zero or negative years give the plain "Mariage" caption whatever avecNoces is.
    QTest::newRow("0 an") << noce(0) << 0 << 1 << u"Mariage"_s;
    QTest::newRow("0 an, mari décédé") << noce(0, mariDecede) << 0 << 0 << u"Mariage"_s;
    QTest::newRow("année à venir") << noce(-2) << -2 << 1 << u"Mariage"_s;
    // A null NOCE comes out as 0 years with avecNoces 1.
    QTest::newRow("année inconnue") << noce(QVariant()) << 0 << 1 << u"Mariage"_s;
}

void TestDetailMariage::titre()
{
    QFETCH(QVariantMap, valeurs);
    QFETCH(qint32, ans);
    QFETCH(qint32, avecNoces);
    QFETCH(QString, titre);

    // The callback returns no children, since only ans, avecNoces and the caption are checked.
    const DetailMariage detail = composerMariage(ligneDeTest(colonnesMariages, valeurs),
                                                 [](qint32, qint32) { return QList<Ligne>(); });
    QCOMPARE(detail.ans, ans);
    QCOMPARE(detail.avecNoces, avecNoces);
    QCOMPARE(TitreMariage(detail.ans, detail.avecNoces), titre);
}

// Which column is missing shows when it is read: NOCE first, the body's
// columns before the children are asked for, the deceased flags after, and
// not at all beyond 85 years when both death dates are known.
void TestDetailMariage::ordreDesLectures_data()
{
    QTest::addColumn<bool>("liste");
    QTest::addColumn<QString>("absente");
    QTest::addColumn<QVariantMap>("valeurs");
    QTest::addColumn<QString>("champ");
    QTest::addColumn<bool>("enfantsDemandes");

    const QVariantMap morts =
        avec(couple, {{u"DECES_MARI"_s, u"2001"_s}, {u"DECES_FEMME"_s, u"2002"_s}});

    // liste false passes a default Ligne, which fails on NOCE before any other read and before the
    // callback.
    QTest::newRow("liste fermée") << false << QString() << QVariantMap() << u"NOCE"_s << false;
    // FEMME and UNION_FEMME are read before the children are asked for, so the callback never
    // runs.
    QTest::newRow("sans FEMME") << true << u"FEMME"_s << couple << u"FEMME"_s << false;
    QTest::newRow("sans UNION_FEMME")
        << true << u"UNION_FEMME"_s << couple << u"UNION_FEMME"_s << false;
    // At 85 years with both death dates, MARI_DECEDE is read only after the callback, so the error
    // comes with demandes true.
    QTest::newRow("drapeau lu après les enfants, 85 ans")
        << true << u"MARI_DECEDE"_s << avec(morts, {{u"NOCE"_s, 85}}) << u"MARI_DECEDE"_s << true;
    // At 86 years with both death dates known, no flag is read and composition ends without error.
    QTest::newRow("drapeaux non lus, 86 ans")
        << true << u"MARI_DECEDE"_s << avec(morts, {{u"NOCE"_s, 86}}) << QString() << true;
    // Without death dates, FEMME_DECEDEE is read while the body is composed, before the callback.
    QTest::newRow("drapeau lu pour le corps sans date de décès")
        << true << u"FEMME_DECEDEE"_s << avec(couple, {{u"NOCE"_s, 86}}) << u"FEMME_DECEDEE"_s
        << false;
}

void TestDetailMariage::ordreDesLectures()
{
    QFETCH(bool, liste);
    QFETCH(QString, absente);
    QFETCH(QVariantMap, valeurs);
    QFETCH(QString, champ);
    QFETCH(bool, enfantsDemandes);

    QStringList colonnes = colonnesMariages;
    // removeOne of an empty name removes nothing, so rows with no absent column keep the full
    // list.
    colonnes.removeOne(absente);
    const Ligne ligne = liste ? ligneDeTest(colonnes, valeurs) : Ligne();

    bool demandes = false;
    QString erreur;
    try {
        composerMariage(ligne, [&](qint32, qint32) {
            demandes = true;
            return QList<Ligne>();
        });
    } catch (const ErreurChampIntrouvable& e) {
        erreur = e.message();
    }
    // An empty champ means composition must end without ErreurChampIntrouvable; otherwise its
    // message must equal the one built for that upper-case field name.
    QCOMPARE(erreur, champ.isEmpty() ? QString() : ErreurChampIntrouvable(champ).message());
    QCOMPARE(demandes, enfantsDemandes);
}

// A failing children statement ends the composition with its own error.
void TestDetailMariage::erreurDesEnfants()
{
    QString erreur;
    try {
        // The ErreurBase thrown in the callback leaves composerMariage with its message as thrown.
        composerMariage(ligneDeTest(colonnesMariages, couple), [](qint32, qint32) -> QList<Ligne> {
            throw ErreurBase(u"Table unknown INDIVIDU"_s);
        });
    } catch (const ErreurBase& e) {
        erreur = e.message();
    }
    QCOMPARE(erreur, u"Table unknown INDIVIDU"_s);
}

// Runs each private slot under a QCoreApplication; the moc include supplies the Q_OBJECT code for
// a class declared in this .cpp.
QTEST_GUILESS_MAIN(TestDetailMariage)
#include "tst_detailmariage.moc"
