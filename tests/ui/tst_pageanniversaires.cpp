/*
 * Exercises the anniversaries page of TFMain: the month selector, the births, marriages and deaths
 * grids, their columns and alignments, double-clicks, keys, tooltips and the focus frame. Two
 * databases are built once, a main one and a large one for scrolling. init gives each test
 * function a new temporary folder and BancFenetre, and cleanup destroys the bench before its
 * folder. ouvrir registers the main database unless told not to, sets the bench clock to 9:00 on
 * the given day and opens the window; results are read from the bench's vu record of errors,
 * messages and detail windows.
 */
#include "tests/support/BaseDeTest.h"
#include "tests/ui/BancFenetre.h"
#include "ui/GrilleAnniversaires.h"

#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

namespace {

// The grid's cell texts of one row, left to right.
QStringList ligneAffichee(const QAbstractItemModel& modele, int ligne)
{
    QStringList textes;
    // Uses each column's display role; a row out of range yields empty strings.
    for (int colonne = 0; colonne < modele.columnCount(); ++colonne)
        textes << modele.index(ligne, colonne).data().toString();
    return textes;
}

// True whenever AlignHCenter is set, whatever the vertical part; an empty variant gives no flags,
// so false.
bool centre(const QVariant& alignement)
{
    return (alignement.value<Qt::Alignment>() & Qt::AlignHCenter) != 0;
}

} // namespace

// The anniversaries page: the month selector, the three grids and their
// double-clicks, on real databases whose server year is 2009.
class TestPageAnniversaires : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void changementDeMois_data();
    void changementDeMois();
    void moisSaisi_data();
    void moisSaisi();
    void annulerApresChangementDeMois();
    void changementDeMoisSansBase();
    void grilles_data();
    void grilles();
    void doubleClic_data();
    void doubleClic();
    void doubleClicSansLigne_data();
    void doubleClicSansLigne();
    void doubleClicSurIndicateur_data();
    void doubleClicSurIndicateur();
    void nomsLongs_data();
    void nomsLongs();
    void tabulation_data();
    void tabulation();
    void entree_data();
    void entree();
    void cadreDeFocus();
    void doubleClicLigneEnPartieCachee_data();
    void doubleClicLigneEnPartieCachee();

private:
    std::unique_ptr<TFMain> ouvrir(const QDate& jour, bool avecBase = true);

    // The two databases last the whole run, while m_dossier and m_banc are replaced for each test
    // function.
    QTemporaryDir m_bases;
    QString m_base;
    QString m_nombreuses;
    std::unique_ptr<QTemporaryDir> m_dossier;
    std::unique_ptr<BancFenetre> m_banc;
};

void TestPageAnniversaires::initTestCase()
{
    // French locale, so month names and dates match the French texts in the rows.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QCOMPARE(QDate::currentDate().year(), 2009);
    QVERIFY(m_bases.isValid());
    m_base = m_bases.filePath(u"famille.fdb"_s);
    // The main database is built from three scripts in this order; nombreuses is used only by
    // doubleClicLigneEnPartieCachee.
    CREER_BASE(m_base, {u"famille.sql"_s, u"mars.sql"_s, u"noms_longs.sql"_s});
    m_nombreuses = m_bases.filePath(u"nombreuses.fdb"_s);
    CREER_BASE(m_nombreuses, {u"nombreuses.sql"_s});
}

void TestPageAnniversaires::init()
{
    m_dossier = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dossier->isValid());
    m_banc = std::make_unique<BancFenetre>(m_dossier->filePath(u"registre.reg"_s));
}

void TestPageAnniversaires::cleanup()
{
    // The bench is released before the folder that holds its registry file.
    m_banc.reset();
    m_dossier.reset();
}

std::unique_ptr<TFMain> TestPageAnniversaires::ouvrir(const QDate& jour, bool avecBase)
{
    // Without avecBase nothing is registered, which the tests of a window without a database rely
    // on.
    if (avecBase)
        m_banc->enregistrer(parametres(m_base));
    m_banc->maintenant = QDateTime(jour, QTime(9, 0));
    return m_banc->ouvrir();
}

void TestPageAnniversaires::changementDeMois_data()
{
    QTest::addColumn<QList<int>>("choix");
    QTest::addColumn<int>("naissances");
    QTest::addColumn<int>("mariages");
    QTest::addColumn<int>("deces");
    QTest::addColumn<QString>("premiereNaissance");

    // choix holds selector indexes from 0 in the order they are set, so 2 is March. The counts are
    // those of the last month chosen; Juin puis Mars shows that an earlier change leaves no trace.
    QTest::newRow("Mars") << QList<int>{2} << 2 << 1 << 1 << u"Rose"_s;
    QTest::newRow("Mars puis Février") << QList<int>{2, 1} << 5 << 0 << 6 << u"Hélène"_s;
    QTest::newRow("Janvier") << QList<int>{0} << 0 << 0 << 0 << QString();
    QTest::newRow("Juin puis Mars") << QList<int>{5, 2} << 2 << 1 << 1 << u"Rose"_s;
}

// Choosing a month runs the three lists again for it, from their first
// rows, also for the current month; the rest of the window stays.
void TestPageAnniversaires::changementDeMois()
{
    QFETCH(QList<int>, choix);
    QFETCH(int, naissances);
    QFETCH(int, mariages);
    QFETCH(int, deces);
    QFETCH(QString, premiereNaissance);

    // On 9 February the births list starts on its row 1, today's row.
    const std::unique_ptr<TFMain> fenetre = ouvrir(QDate(2009, 2, 9));
    CONTROLES(c, *fenetre);
    QCOMPARE(fenetre->SQLQueryNaissances().indexCourant(), 1);
    const QString cejour = c.Cejour->text();

    // The Mars puis Février row ends on February, the current month, and still expects row 0
    // rather than today's row 1.
    for (int index : choix)
        c.ComboBoxMois->setCurrentIndex(index);

    QCOMPARE(m_banc->vu.erreurs, QStringList());
    QCOMPARE(c.ComboBoxMois->currentIndex(), choix.last());
    QCOMPARE(c.Cejour->text(), cejour);
    QCOMPARE(c.PageControl1->currentWidget(), c.TabSheetAnniversaires);
    QCOMPARE(fenetre->SQLQueryNaissances().rowCount(), naissances);
    QCOMPARE(fenetre->SQLQueryMariages().rowCount(), mariages);
    QCOMPARE(fenetre->SQLQueryDeces().rowCount(), deces);
    if (naissances > 0)
        QCOMPARE(fenetre->SQLQueryNaissances().ligneCourante().texte(u"PRENOM"_s),
                 premiereNaissance);
    // Each grid must show its list's row count, with row 0 current, or -1 when it is empty.
    const QList<std::pair<GrilleAnniversaires*, int>> grilles{
        {c.dbGridNaissances, naissances}, {c.dbGridMariages, mariages}, {c.dbGridDeces, deces}};
    for (const auto& [grille, lignes] : grilles) {
        QCOMPARE(grille->model()->rowCount(), lignes);
        QCOMPARE(ligneCourante(*grille), lignes > 0 ? 0 : -1);
    }
}

void TestPageAnniversaires::moisSaisi_data()
{
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<bool>("parEntree"); // else by leaving the selector
    QTest::addColumn<int>("index");      // the month selected after, from 0
    QTest::addColumn<int>("naissances");

    // A typed month matches its name in any case, with or without accents, or its number 1 to 12;
    // aout and AOÛT both give index 7.
    QTest::newRow("Mars") << u"Mars"_s << true << 2 << 2;
    QTest::newRow("mars") << u"mars"_s << true << 2 << 2;
    QTest::newRow("MARS en quittant") << u"MARS"_s << false << 2 << 2;
    QTest::newRow("3") << u"3"_s << true << 2 << 2;
    QTest::newRow("3 en quittant") << u"3"_s << false << 2 << 2;
    QTest::newRow("aout") << u"aout"_s << true << 7 << 0;
    QTest::newRow("AOÛT") << u"AOÛT"_s << false << 7 << 0;
    // fevrier names the month already shown, so no index change is signalled and the lists keep
    // today's row 1.
    QTest::newRow("fevrier, le mois montré") << u"fevrier"_s << true << 1 << 5;
    // Other texts: the lists stay as they were, on today's row.
    QTest::newRow("Ma") << u"Ma"_s << true << 1 << 5;
    // 13, 0, the prefix Ma and empty text are refused; the selector shows February again.
    QTest::newRow("13") << u"13"_s << true << 1 << 5;
    QTest::newRow("0 en quittant") << u"0"_s << false << 1 << 5;
    QTest::newRow("rien") << QString() << true << 1 << 5;
}

// A typed month takes effect on Return or when the selector loses the
// focus, as choosing it from the list does: the lists of that month from
// their first rows. Any other text gives way to the month shown, and the
// lists stay as they were. Typing alone runs nothing.
void TestPageAnniversaires::moisSaisi()
{
    QFETCH(QString, saisie);
    QFETCH(bool, parEntree);
    QFETCH(int, index);
    QFETCH(int, naissances);

    const std::unique_ptr<TFMain> fenetre = ouvrir(QDate(2009, 2, 9));
    fenetre->show();
    QVERIFY(QTest::qWaitForWindowActive(fenetre.get()));
    CONTROLES(c, *fenetre);
    c.ComboBoxMois->setFocus();
    QLineEdit* edition = c.ComboBoxMois->lineEdit();
    QVERIFY(edition);
    QCOMPARE(fenetre->SQLQueryNaissances().indexCourant(), 1);
    // Counting index signals tells a real month change apart from text edits.
    QSignalSpy choix(c.ComboBoxMois, &QComboBox::currentIndexChanged);

    // Selecting all first makes the typed text replace the current month name.
    edition->selectAll();
    if (saisie.isEmpty())
        QTest::keyClick(edition, Qt::Key_Delete);
    else
        QTest::keyClicks(edition, saisie);
    // Checked right after the keys: no signal yet and February's five births.
    QCOMPARE(choix.size(), 0);
    QCOMPARE(fenetre->SQLQueryNaissances().rowCount(), 5);
    if (parEntree)
        QTest::keyClick(edition, Qt::Key_Return);
    else
        c.dbGridNaissances->setFocus();

    QCOMPARE(m_banc->vu.erreurs, QStringList());
    QCOMPARE(c.ComboBoxMois->currentIndex(), index);
    QCOMPARE(c.ComboBoxMois->currentText(), c.ComboBoxMois->itemText(index));
    QCOMPARE(fenetre->SQLQueryNaissances().rowCount(), naissances);
    // Exactly one signal for any other month, none when February stays.
    QCOMPARE(choix.size(), index == 1 ? 0 : 1);
    // Without a change the list keeps today's row 1; a new month with rows starts at row 0.
    if (choix.isEmpty())
        QCOMPARE(fenetre->SQLQueryNaissances().indexCourant(), 1);
    else if (naissances > 0)
        QCOMPARE(fenetre->SQLQueryNaissances().indexCourant(), 0);

    // Choosing from the list works as before.
    c.ComboBoxMois->setCurrentIndex(1);
    QCOMPARE(c.ComboBoxMois->currentText(), u"Février"_s);
    QCOMPARE(fenetre->SQLQueryNaissances().rowCount(), 5);
    QCOMPARE(fenetre->SQLQueryDeces().rowCount(), 6);
    QCOMPARE(m_banc->vu.erreurs, QStringList());
}

// "Annuler" brings back the current month, positioned on today.
void TestPageAnniversaires::annulerApresChangementDeMois()
{
    const std::unique_ptr<TFMain> fenetre = ouvrir(QDate(2009, 2, 9));
    CONTROLES(c, *fenetre);
    // The March choice and the switch to the settings tab are what Annuler must undo.
    c.ComboBoxMois->setCurrentIndex(2);
    c.PageControl1->setCurrentWidget(c.TabSheetParametres);

    c.BoutonAnnuler->click();

    QCOMPARE(m_banc->vu.erreurs, QStringList());
    QCOMPARE(c.ComboBoxMois->currentIndex(), 1);
    QCOMPARE(c.PageControl1->currentWidget(), c.TabSheetAnniversaires);
    QCOMPARE(fenetre->SQLQueryNaissances().rowCount(), 5);
    // Back on 9 February: births row 1 and deaths row 5 are today's rows, and the births grid
    // follows its list.
    QCOMPARE(fenetre->SQLQueryNaissances().indexCourant(), 1);
    QCOMPARE(ligneCourante(*c.dbGridNaissances), 1);
    QCOMPARE(fenetre->SQLQueryDeces().indexCourant(), 5);
}

// Without a database there is no statement to run: the standard report,
// and the grids stay empty.
void TestPageAnniversaires::changementDeMoisSansBase()
{
    const std::unique_ptr<TFMain> fenetre = ouvrir(QDate(2009, 2, 9), false);
    CONTROLES(c, *fenetre);
    // Opening without a database reports nothing; only the month change does.
    QCOMPARE(m_banc->vu.erreurs, QStringList());

    c.ComboBoxMois->setCurrentIndex(2);

    // One error with some non-empty wording, and no message text.
    QCOMPARE(m_banc->vu.erreurs.size(), 1);
    QVERIFY(!m_banc->vu.erreurs.at(0).isEmpty());
    QCOMPARE(m_banc->vu.messages, QStringList());
    for (GrilleAnniversaires* grille : {c.dbGridNaissances, c.dbGridMariages, c.dbGridDeces})
        QCOMPARE(grille->model()->rowCount(), 0);
}

void TestPageAnniversaires::grilles_data()
{
    QTest::addColumn<QString>("grille");
    QTest::addColumn<QStringList>("titres");
    QTest::addColumn<QList<int>>("largeurs");
    QTest::addColumn<QList<bool>>("cellulesCentrees");
    QTest::addColumn<QList<bool>>("titresCentres");
    QTest::addColumn<QStringList>("premiereLigne");

    // Per column: title, width in pixels, whether cells and titles centre horizontally, and the
    // first row's text. In the deaths grid the age title is the one title not centred, while its
    // cells are.
    QTest::newRow("naissances") << u"dbGridNaissances"_s
                                << QStringList{u"J"_s, u"Nom"_s, u"Prénom"_s, u"Naissance"_s,
                                               u"Age"_s}
                                << QList<int>{20, 115, 125, 63, 34}
                                << QList<bool>{true, false, false, true, true}
                                << QList<bool>{true, false, false, true, true}
                                << QStringList{u"2"_s, u"PRINTEMPS"_s, u"Rose"_s, u"1960"_s,
                                               u"49"_s};
    QTest::newRow("mariages") << u"dbGridMariages"_s
                              << QStringList{u"J"_s, u"Mari"_s, u"Femme"_s, u"Mariage"_s}
                              << QList<int>{20, 144, 144, 50}
                              << QList<bool>{true, false, false, true}
                              << QList<bool>{true, false, false, true}
                              << QStringList{u"15"_s, u"SOLEIL Marc"_s, u"PRINTEMPS Rose"_s,
                                             u"1984"_s};
    QTest::newRow("décès") << u"dbGridDeces"_s
                           << QStringList{u"J"_s, u"Nom"_s, u"Prénom"_s, u"Décès"_s, u"Agé(e)"_s}
                           << QList<int>{20, 125, 125, 46, 42}
                           << QList<bool>{true, false, false, true, true}
                           << QList<bool>{true, false, false, true, false}
                           << QStringList{u"10"_s, u"HIVER"_s, u"Jules"_s, u"2001"_s, u"80"_s};
}

// Each grid shows exactly its columns, once its list has been opened: titles,
// fields, widths and alignments; read-only, with its hint, a vertical scroll
// bar only, an indicator column, movable and resizable columns.
void TestPageAnniversaires::grilles()
{
    QFETCH(QString, grille);
    QFETCH(QStringList, titres);
    QFETCH(QList<int>, largeurs);
    QFETCH(QList<bool>, cellulesCentrees);
    QFETCH(QList<bool>, titresCentres);
    QFETCH(QStringList, premiereLigne);

    // 9 March, the day whose lists give the first rows in the data.
    const std::unique_ptr<TFMain> fenetre = ouvrir(QDate(2009, 3, 9));
    auto* vue = fenetre->findChild<GrilleAnniversaires*>(grille);
    QVERIFY(vue);
    const QAbstractItemModel* modele = vue->model();
    QVERIFY(modele);

    QCOMPARE(modele->columnCount(), titres.size());
    for (int colonne = 0; colonne < titres.size(); ++colonne) {
        QCOMPARE(modele->headerData(colonne, Qt::Horizontal).toString(), titres.at(colonne));
        QCOMPARE(vue->columnWidth(colonne), largeurs.at(colonne));
        // Row 0's alignment stands for the whole column.
        QCOMPARE(centre(modele->index(0, colonne).data(Qt::TextAlignmentRole)),
                 cellulesCentrees.at(colonne));
        QCOMPARE(centre(modele->headerData(colonne, Qt::Horizontal, Qt::TextAlignmentRole)),
                 titresCentres.at(colonne));
    }
    QCOMPARE(ligneAffichee(*modele, 0), premiereLigne);

    QCOMPARE(vue->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Column 1 of row 0 stands for the data cells.
    QVERIFY(!(modele->flags(modele->index(0, 1)) & Qt::ItemIsEditable));
    QCOMPARE(vue->toolTip(), u"Double-cliquer pour obtenir des informations"_s);
    // No horizontal bar; the vertical one may use any policy but always off.
    QCOMPARE(vue->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(vue->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
    QVERIFY(!vue->verticalHeader()->isHidden());
    QVERIFY(!vue->horizontalHeader()->isHidden());
    QVERIFY(vue->horizontalHeader()->sectionsMovable());
    QCOMPARE(vue->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    QCOMPARE(vue->selectionBehavior(), QAbstractItemView::SelectRows);
    // The inactive highlight equals the active one, so the current row keeps its colour when
    // another widget has the focus.
    const QPalette palette = vue->palette();
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::Highlight),
             palette.color(QPalette::Active, QPalette::Highlight));
    QVERIFY(!vue->font().bold());
    QVERIFY(vue->horizontalHeader()->font().bold());
}

void TestPageAnniversaires::doubleClic_data()
{
    QTest::addColumn<QDate>("jour");
    QTest::addColumn<QString>("grille");
    QTest::addColumn<int>("ligne");
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("corps");

    // Births and deaths both open TFormNaissance; bodies use \r separators, as the detail window
    // receives them.
    const QString personne = u"calendrino::TFormNaissance"_s;
    const QString jean = u"Naissance: 14 février 1950 à Saint-Étienne 42000\r\rPère: MARTIN Émile"
                         u"\r\rMère: BÉRANGER Louise\r\rDernier conjoint: GARÇON Zoé"_s;
    QTest::newRow("naissance, ligne du jour")
        << QDate(2009, 2, 9) << u"dbGridNaissances"_s << 1 << personne << u"MARTIN Jean"_s << jean;
    // Below the rows: the current row, as positioned.
    QTest::newRow("naissance, sous les lignes")
        << QDate(2009, 2, 9) << u"dbGridNaissances"_s << -1 << personne << u"MARTIN Jean"_s << jean;
    QTest::newRow("décès, autre ligne") << QDate(2009, 2, 9) << u"dbGridDeces"_s << 2 << personne
                                        << u"NOIR Jacques"_s << u"Décès: 5 février 2000"_s;
    // From 21 June 1985 to 21 June 2009 is 24 years, the satin caption; a child with no first name
    // shows as MARTIN followed by two spaces and no year.
    QTest::newRow("mariage, trois enfants")
        << QDate(2009, 6, 21) << u"dbGridMariages"_s << 2 << u"calendrino::TFormMariage"_s
        << u"24 ans de Mariage  Noces de Satin"_s
        << u"Mariage: 21 juin 1985 à Fère-en-Tardenois 02130\rCélébré à l'église Saint-Macre\r\r"
           u"Mari: MARTIN Jean\r        naissance: 14 février 1950  \r\r"
           u"Femme: GARÇON Zoé\r        naissance: 14 février 1960  \r\r"
           u"Enfants:\r        MARTIN  \r        MARTIN Noël  (1986)\r        MARTIN Anaïs  (1987)"_s;
}

// A double-click on a grid opens the detail window of the row it makes
// current, or of the current row when it falls below the rows.
void TestPageAnniversaires::doubleClic()
{
    QFETCH(QDate, jour);
    QFETCH(QString, grille);
    QFETCH(int, ligne);
    QFETCH(QString, classe);
    QFETCH(QString, titre);
    QFETCH(QString, corps);

    const std::unique_ptr<TFMain> fenetre = ouvrir(jour);
    fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));
    auto* vue = fenetre->findChild<GrilleAnniversaires*>(grille);
    QVERIFY(vue);
    // For a real row, the centre of its column-1 cell; for -1, 40 pixels in and 4 above the
    // viewport's bottom, a point that must hit no cell.
    const QPoint point = ligne >= 0 ? vue->visualRect(vue->model()->index(ligne, 1)).center()
                                    : QPoint(40, vue->viewport()->height() - 4);
    QVERIFY(ligne >= 0 || !vue->indexAt(point).isValid());

    // The bench records the detail window; afterwards no QDialog may remain as a child of the main
    // window.
    QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {}, point);

    QCOMPARE(m_banc->vu.erreurs, QStringList());
    QCOMPARE(m_banc->vu.fenetres.size(), 1);
    QCOMPARE(m_banc->vu.fenetres.at(0).classe, classe);
    QCOMPARE(m_banc->vu.fenetres.at(0).titre, titre);
    QCOMPARE(m_banc->vu.fenetres.at(0).texte, corps);
    if (ligne >= 0)
        QCOMPARE(ligneCourante(*vue), ligne);
    QVERIFY(fenetre->findChildren<QDialog*>().isEmpty());
}

void TestPageAnniversaires::doubleClicSansLigne_data()
{
    QTest::addColumn<QString>("grille");
    QTest::addColumn<bool>("avecBase");
    QTest::addColumn<QStringList>("erreurs");

    // A closed list reports the first field it lacks: nom for births and deaths, NOCE for
    // marriages.
    QTest::newRow("naissances fermées")
        << u"dbGridNaissances"_s << false << QStringList{u"Champ introuvable : nom"_s};
    QTest::newRow("décès fermés") << u"dbGridDeces"_s << false
                                  << QStringList{u"Champ introuvable : nom"_s};
    QTest::newRow("mariages fermés")
        << u"dbGridMariages"_s << false << QStringList{u"Champ introuvable : NOCE"_s};
    QTest::newRow("naissances ouvertes, sans ligne")
        << u"dbGridNaissances"_s << true << QStringList();
    QTest::newRow("décès ouverts, sans ligne") << u"dbGridDeces"_s << true << QStringList();
    QTest::newRow("mariages ouverts, sans ligne") << u"dbGridMariages"_s << true << QStringList();
}

// A double-click on a grid without rows: a closed list fails on the first
// column the detail reads, which the standard report shows; an open empty
// list opens nothing. No window either way.
void TestPageAnniversaires::doubleClicSansLigne()
{
    QFETCH(QString, grille);
    QFETCH(bool, avecBase);
    QFETCH(QStringList, erreurs);

    const std::unique_ptr<TFMain> fenetre = ouvrir(QDate(2009, 2, 9), avecBase);
    CONTROLES(c, *fenetre);
    c.PageControl1->setCurrentWidget(c.TabSheetAnniversaires);
    fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));
    auto* vue = fenetre->findChild<GrilleAnniversaires*>(grille);
    QVERIFY(vue);
    // An open list: the first month in which it has no row.
    for (int mois = 0; avecBase && vue->model()->rowCount() > 0 && mois < 12; ++mois)
        c.ComboBoxMois->setCurrentIndex(mois);
    QCOMPARE(vue->model()->rowCount(), 0);

    // (40, 20) lies in the empty viewport.
    QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {}, QPoint(40, 20));

    QCOMPARE(m_banc->vu.erreurs, erreurs);
    QCOMPARE(m_banc->vu.fenetres.size(), 0);
    QVERIFY(fenetre->findChildren<QDialog*>().isEmpty());
}

void TestPageAnniversaires::doubleClicSurIndicateur_data()
{
    QTest::addColumn<QDate>("jour");
    QTest::addColumn<QString>("grille");
    QTest::addColumn<int>("ligne");

    QTest::newRow("naissances") << QDate(2009, 2, 9) << u"dbGridNaissances"_s << 3;
    QTest::newRow("décès") << QDate(2009, 2, 9) << u"dbGridDeces"_s << 0;
    QTest::newRow("mariages") << QDate(2009, 6, 21) << u"dbGridMariages"_s << 0;
}

// A double-click on a row's indicator cell makes the row current and opens
// its detail, the same window as a double-click on the row's cells.
void TestPageAnniversaires::doubleClicSurIndicateur()
{
    QFETCH(QDate, jour);
    QFETCH(QString, grille);
    QFETCH(int, ligne);

    const std::unique_ptr<TFMain> fenetre = ouvrir(jour);
    fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));
    auto* vue = fenetre->findChild<GrilleAnniversaires*>(grille);
    QVERIFY(vue);
    // The chosen row must not be current already, so only the double-click can move it there.
    QVERIFY(ligneCourante(*vue) != ligne);
    QHeaderView* indicateurs = vue->verticalHeader();
    // The centre of the row's section, in the vertical header's viewport coordinates.
    const QPoint point(indicateurs->width() / 2, indicateurs->sectionViewportPosition(ligne) +
                                                     indicateurs->sectionSize(ligne) / 2);

    QTest::mouseDClick(indicateurs->viewport(), Qt::LeftButton, {}, point);

    QCOMPARE(m_banc->vu.erreurs, QStringList());
    QCOMPARE(ligneCourante(*vue), ligne);
    QCOMPARE(m_banc->vu.fenetres.size(), 1);
    // A double-click on a cell of the same row must record the same title and body.
    QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {},
                       vue->visualRect(vue->model()->index(ligne, 1)).center());
    QCOMPARE(m_banc->vu.fenetres.size(), 2);
    QCOMPARE(m_banc->vu.fenetres.at(0).titre, m_banc->vu.fenetres.at(1).titre);
    QCOMPARE(m_banc->vu.fenetres.at(0).texte, m_banc->vu.fenetres.at(1).texte);
    QVERIFY(!m_banc->vu.fenetres.at(0).texte.isEmpty());
}

void TestPageAnniversaires::nomsLongs_data()
{
    QTest::addColumn<QString>("grille");
    QTest::addColumn<int>("colonne");
    QTest::addColumn<QString>("texte");

    QTest::newRow("mari") << u"dbGridMariages"_s << 1 << u"BOURBON-PARME Louis-Ferdinand"_s;
    QTest::newRow("nom du défunt") << u"dbGridDeces"_s << 1 << u"DE LA ROCHEFOUCAULD-LIANCOURT"_s;
}

// A value wider than its column shows on the row's one line, from its
// beginning, and is cut at the cell's edge: its letters reach the edge,
// where a wrapped value would stop at the end of its first word. The cell's
// tooltip holds it whole; a cell whose value fits shows the grid's hint.
void TestPageAnniversaires::nomsLongs()
{
    QFETCH(QString, grille);
    QFETCH(int, colonne);
    QFETCH(QString, texte);

    // 14 April, the day whose first marriage and death rows carry the long names.
    const std::unique_ptr<TFMain> fenetre = ouvrir(QDate(2009, 4, 14));
    fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));
    auto* vue = fenetre->findChild<GrilleAnniversaires*>(grille);
    QVERIFY(vue);
    const QModelIndex cellule = vue->model()->index(0, colonne);
    QCOMPARE(cellule.data().toString(), texte);
    const QRect rectangle = vue->visualRect(cellule);
    // Checks the premise: in the view's font, the text is wider than its cell.
    QVERIFY(vue->fontMetrics().horizontalAdvance(texte) > rectangle.width());

    // The cell as drawn: its background at its left edge, the ink of the
    // letters along its right edge, on the row's middle lines.
    const QImage image = vue->viewport()->grab(rectangle).toImage();
    const qreal echelle = image.devicePixelRatio();
    // The background is sampled at x = 1, mid-height, scaled to device pixels.
    const QColor fond = image.pixelColor(QPoint(1, rectangle.height() / 2) * echelle);
    int encre = 0;
    // Scans a strip from 8 to 2 pixels left of the right edge, over 7 lines around the middle; a
    // lightness more than 60 away from the background counts as ink. For a 144-pixel cell, x runs
    // from 136 to 142.
    for (int x = rectangle.width() - 8; x < rectangle.width() - 1; ++x) {
        for (int y = rectangle.height() / 2 - 3; y <= rectangle.height() / 2 + 3; ++y) {
            const QColor pixel = image.pixelColor(QPoint(x, y) * echelle);
            if (std::abs(pixel.lightness() - fond.lightness()) > 60)
                ++encre;
        }
    }
    QVERIFY2(encre > 0, "rien d'écrit au bord droit de la cellule");

    // Sends a ToolTip help event at the cell's centre and returns the tooltip text then shown; the
    // previous tip is hidden first so its text cannot carry over.
    const auto bulle = [&](const QModelIndex& index) {
        QToolTip::hideText();
        const QPoint point = vue->visualRect(index).center();
        QHelpEvent evenement(QEvent::ToolTip, point, vue->viewport()->mapToGlobal(point));
        QApplication::sendEvent(vue->viewport(), &evenement);
        return QToolTip::text();
    };
    QCOMPARE(bulle(cellule), texte);
    // Column 0's short value fits, so its tooltip is the grid's hint.
    QCOMPARE(bulle(vue->model()->index(0, 0)), u"Double-cliquer pour obtenir des informations"_s);
}

void TestPageAnniversaires::tabulation_data()
{
    QTest::addColumn<QString>("depart");
    QTest::addColumn<int>("touche");
    QTest::addColumn<int>("modificateurs");
    QTest::addColumn<QString>("arrivee");

    // qt_tabwidget_tabbar is the object name QTabWidget gives its tab bar.
    const QString onglets = u"qt_tabwidget_tabbar"_s;
    // Keys and modifiers are stored as int columns and turned back into Qt types in tabulation.
    const int ctrl = Qt::ControlModifier;
    const int ctrlMaj = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("Tab du mois aux onglets")
        << u"ComboBoxMois"_s << int(Qt::Key_Tab) << 0 << onglets;
    QTest::newRow("Tab des onglets aux naissances")
        << onglets << int(Qt::Key_Tab) << 0 << u"dbGridNaissances"_s;
    QTest::newRow("Tab dans les naissances")
        << u"dbGridNaissances"_s << int(Qt::Key_Tab) << 0 << u"dbGridNaissances"_s;
    QTest::newRow("Maj+Tab dans les décès")
        << u"dbGridDeces"_s << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << u"dbGridDeces"_s;
    QTest::newRow("Ctrl+Tab des naissances aux mariages")
        << u"dbGridNaissances"_s << int(Qt::Key_Tab) << ctrl << u"dbGridMariages"_s;
    QTest::newRow("Ctrl+Tab des mariages aux décès")
        << u"dbGridMariages"_s << int(Qt::Key_Tab) << ctrl << u"dbGridDeces"_s;
    QTest::newRow("Ctrl+Tab des décès au mois")
        << u"dbGridDeces"_s << int(Qt::Key_Tab) << ctrl << u"ComboBoxMois"_s;
    // Ctrl+Shift+Tab is given both as Key_Tab here and as Key_Backtab in the next two rows.
    QTest::newRow("Ctrl+Maj+Tab des mariages aux naissances")
        << u"dbGridMariages"_s << int(Qt::Key_Tab) << ctrlMaj << u"dbGridNaissances"_s;
    QTest::newRow("Ctrl+Maj+Tab (Backtab) des décès aux mariages")
        << u"dbGridDeces"_s << int(Qt::Key_Backtab) << ctrlMaj << u"dbGridMariages"_s;
    QTest::newRow("Ctrl+Maj+Tab des naissances aux onglets")
        << u"dbGridNaissances"_s << int(Qt::Key_Backtab) << ctrlMaj << onglets;
    // From the selector, Shift+Tab goes back round to the deaths grid.
    QTest::newRow("Maj+Tab du mois aux décès")
        << u"ComboBoxMois"_s << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << u"dbGridDeces"_s;
}

// The keyboard on the anniversaries page: Tab goes from the month selector
// to the page tabs and into the births grid, where it moves between cells;
// Ctrl+Tab and Ctrl+Shift+Tab leave a grid for the next or previous control,
// so that each grid is reached in its order on the screen.
void TestPageAnniversaires::tabulation()
{
    QFETCH(QString, depart);
    QFETCH(int, touche);
    QFETCH(int, modificateurs);
    QFETCH(QString, arrivee);

    const std::unique_ptr<TFMain> fenetre = ouvrir(QDate(2009, 2, 9));
    fenetre->show();
    QVERIFY(QTest::qWaitForWindowActive(fenetre.get()));
    auto* premier = fenetre->findChild<QWidget*>(depart);
    QVERIFY(premier);
    // The focus is set directly, then confirmed, so the key starts from a known widget.
    premier->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), premier);
    auto* grille = qobject_cast<GrilleAnniversaires*>(premier);
    // The grid's current cell before the key, to show that a plain Tab moved inside the grid.
    const QModelIndex cellule = grille ? grille->currentIndex() : QModelIndex();

    QTest::keyClick(premier, Qt::Key(touche), Qt::KeyboardModifiers(modificateurs));

    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), arrivee);
    if (grille && depart == arrivee) {
        // Tab moved to the next or previous cell.
        QVERIFY(cellule.isValid());
        QVERIFY(grille->currentIndex() != cellule);
    }
    // No key here may open a detail window.
    QCOMPARE(m_banc->vu.fenetres.size(), 0);
}

void TestPageAnniversaires::entree_data()
{
    QTest::addColumn<QDate>("jour");
    QTest::addColumn<QString>("grille");
    QTest::addColumn<int>("touche");
    QTest::addColumn<int>("modificateurs");
    QTest::addColumn<int>("descentes"); // Down keys before

    QTest::newRow("naissances, Entrée")
        << QDate(2009, 2, 9) << u"dbGridNaissances"_s << int(Qt::Key_Return) << 0 << 0;
    // Keypad Enter carries KeypadModifier; one Down key first makes the opened row differ from the
    // starting one.
    QTest::newRow("naissances, Entrée du pavé")
        << QDate(2009, 2, 9) << u"dbGridNaissances"_s << int(Qt::Key_Enter)
        << int(Qt::KeypadModifier) << 1;
    QTest::newRow("décès, ligne suivante")
        << QDate(2009, 2, 9) << u"dbGridDeces"_s << int(Qt::Key_Return) << 0 << 0;
    QTest::newRow("mariages") << QDate(2009, 6, 21) << u"dbGridMariages"_s << int(Qt::Key_Return)
                              << 0 << 1;
}

// Return, or Enter on the keypad, on a grid opens the detail of its current
// row: the window that a double-click on that row opens.
void TestPageAnniversaires::entree()
{
    QFETCH(QDate, jour);
    QFETCH(QString, grille);
    QFETCH(int, touche);
    QFETCH(int, modificateurs);
    QFETCH(int, descentes);

    const std::unique_ptr<TFMain> fenetre = ouvrir(jour);
    fenetre->show();
    QVERIFY(QTest::qWaitForWindowActive(fenetre.get()));
    auto* vue = fenetre->findChild<GrilleAnniversaires*>(grille);
    QVERIFY(vue);
    vue->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < descentes; ++i)
        QTest::keyClick(vue, Qt::Key_Down);
    // The row reached, which the key must open without moving away from it.
    const int ligne = ligneCourante(*vue);
    QVERIFY(ligne >= 0);

    QTest::keyClick(vue, Qt::Key(touche), Qt::KeyboardModifiers(modificateurs));

    QCOMPARE(m_banc->vu.erreurs, QStringList());
    QCOMPARE(m_banc->vu.fenetres.size(), 1);
    QCOMPARE(ligneCourante(*vue), ligne);
    // A double-click on the same row gives the window to compare with.
    QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {},
                       vue->visualRect(vue->model()->index(ligne, 1)).center());
    QCOMPARE(m_banc->vu.fenetres.size(), 2);
    QCOMPARE(m_banc->vu.fenetres.at(0).classe, m_banc->vu.fenetres.at(1).classe);
    QCOMPARE(m_banc->vu.fenetres.at(0).titre, m_banc->vu.fenetres.at(1).titre);
    QCOMPARE(m_banc->vu.fenetres.at(0).texte, m_banc->vu.fenetres.at(1).texte);
    QVERIFY(!m_banc->vu.fenetres.at(0).texte.isEmpty());
}

// The grid with the focus has a frame in the highlight colour; the others
// have none, and every grid keeps its current row highlighted.
void TestPageAnniversaires::cadreDeFocus()
{
    const std::unique_ptr<TFMain> fenetre = ouvrir(QDate(2009, 2, 9));
    fenetre->show();
    QVERIFY(QTest::qWaitForWindowActive(fenetre.get()));
    CONTROLES(c, *fenetre);
    const QList<GrilleAnniversaires*> grilles{c.dbGridNaissances, c.dbGridMariages, c.dbGridDeces};
    // A frame is judged from three border pixels, left and right at mid-height and top at
    // mid-width, each equal to the active highlight colour.
    const auto bordEnSurbrillance = [](GrilleAnniversaires* grille) {
        const QImage image = grille->grab().toImage();
        const QColor surbrillance = grille->palette().color(QPalette::Active, QPalette::Highlight);
        const int milieu = image.height() / 2;
        return image.pixelColor(0, milieu) == surbrillance &&
               image.pixelColor(image.width() - 1, milieu) == surbrillance &&
               image.pixelColor(image.width() / 2, 0) == surbrillance;
    };
    for (GrilleAnniversaires* focalisee : grilles) {
        focalisee->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), focalisee);
        for (GrilleAnniversaires* grille : grilles) {
            // Only the grid holding the focus has the frame.
            QCOMPARE(bordEnSurbrillance(grille), grille == focalisee);
            if (grille->model()->rowCount() > 0) {
                // The current row stays selected in grids without the focus too.
                QVERIFY(grille->selectionModel()->isRowSelected(ligneCourante(*grille)));
            }
        }
    }
    // With the focus on the selector, no grid has a frame.
    c.ComboBoxMois->setFocus(Qt::TabFocusReason);
    for (GrilleAnniversaires* grille : grilles)
        QVERIFY(!bordEnSurbrillance(grille));
}

void TestPageAnniversaires::doubleClicLigneEnPartieCachee_data()
{
    QTest::addColumn<bool>("surIndicateur");

    QTest::newRow("cellule") << false;
    QTest::newRow("indicateur") << true;
}

// The last row in view shows only its top: the first click of a
// double-click on it must not bring it into view before the second, or the
// second would land on the next row; a press on its indicator cell does
// scroll at once. The window opens for the row clicked either way.
void TestPageAnniversaires::doubleClicLigneEnPartieCachee()
{
    QFETCH(bool, surIndicateur);

    // The large database fills the births grid past its viewport.
    m_banc->enregistrer(parametres(m_nombreuses, "9", "Nombreux"));
    m_banc->maintenant = QDateTime(QDate(2009, 3, 1), QTime(9, 0));
    const std::unique_ptr<TFMain> fenetre = m_banc->ouvrir();
    fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));
    CONTROLES(c, *fenetre);
    GrilleAnniversaires* vue = c.dbGridNaissances;
    QCOMPARE(ligneCourante(*vue), 0);
    const int hauteur = vue->viewport()->height();
    // Finds the first row whose bottom reaches the viewport's bottom, the row cut off at the edge.
    int ligne = 0;
    while (vue->visualRect(vue->model()->index(ligne, 1)).bottom() < hauteur)
        ++ligne;
    const QRect rangee = vue->visualRect(vue->model()->index(ligne, 1));
    // The row's top must be more than 3 pixels above the bottom, so the click at hauteur - 2 lands
    // inside it.
    QVERIFY2(rangee.top() < hauteur - 3, "no row partly in view");
    // The expected title joins columns 1 and 2, the Nom and Prénom columns of the births grid,
    // with a space.
    const QString attendu = vue->model()->index(ligne, 1).data().toString() + u' ' +
                            vue->model()->index(ligne, 2).data().toString();
    QWidget* cible = surIndicateur ? vue->verticalHeader()->viewport() : vue->viewport();
    // Either target is clicked 2 pixels above the viewport's bottom, inside the cut row.
    const QPoint point(surIndicateur ? vue->verticalHeader()->width() / 2 : rangee.center().x(),
                       hauteur - 2);

    // The first click is sent on its own; the row must already be current before the double-click.
    QTest::mousePress(cible, Qt::LeftButton, {}, point);
    QTest::mouseRelease(cible, Qt::LeftButton, {}, point);
    QCOMPARE(ligneCourante(*vue), ligne);
    QTest::mouseDClick(cible, Qt::LeftButton, {}, point);

    QCOMPARE(m_banc->vu.erreurs, QStringList());
    QCOMPARE(m_banc->vu.fenetres.size(), 1);
    QCOMPARE(m_banc->vu.fenetres.at(0).titre, attendu);
    // The current row is still the clicked one, so nothing scrolled a different row under the
    // second click.
    QCOMPARE(ligneCourante(*vue), ligne);
}

// Generates main with a QApplication for the widgets.
QTEST_MAIN(TestPageAnniversaires)
#include "tst_pageanniversaires.moc"
