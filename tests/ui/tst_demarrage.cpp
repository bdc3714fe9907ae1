#include "tests/support/BaseDeTest.h"
#include "tests/ui/BancFenetre.h"
#include "ui/APropos.h"
#include "ui/ChampFichier.h"
#include "ui/GrilleAnniversaires.h"
#include "ui/GroupeRadio.h"
#include "ui/SpinEdit.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

// The main window's start-up and refresh sequence on real databases whose
// server year is 2009 (the test runs under faketime), with the clock, the
// five-second waits and the registry in the test's hands.
class TestDemarrage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void positionnement_data();
    void positionnement();
    void positionnementLoin_data();
    void positionnementLoin();
    void defilementJusquAuBout();
    void texteAPropos();
    void selections_data();
    void selections();
    void attente_data();
    void attente();
    void connexionALaTroisiemeTentative();
    void premierLancement();
    void repliGardeLesSelectionsChargees();
    void niParametresNiHote();
    void echecSansHoteGardeLesReglages_data();
    void echecSansHoteGardeLesReglages();
    void baseNonGenealogique_data();
    void baseNonGenealogique();
    void cleDossier_data();
    void cleDossier();
    void erreurAuDemarrage_data();
    void erreurAuDemarrage();

private:
    QTemporaryDir m_bases;
    QString m_famille;
    std::unique_ptr<QTemporaryDir> m_dossier;
    std::unique_ptr<BancFenetre> m_banc;
};

void TestDemarrage::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QCOMPARE(QDate::currentDate().year(), 2009);
    QVERIFY(m_bases.isValid());
    m_famille = m_bases.filePath(u"famille.fdb"_s);
    CREER_BASE(m_famille, {u"famille.sql"_s});
}

void TestDemarrage::init()
{
    m_dossier = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dossier->isValid());
    m_banc = std::make_unique<BancFenetre>(m_dossier->filePath(u"registre.reg"_s));
}

void TestDemarrage::cleanup()
{
    m_banc.reset();
    m_dossier.reset();
}

void TestDemarrage::positionnement_data()
{
    QTest::addColumn<QDate>("jour");
    QTest::addColumn<QString>("cejour");
    QTest::addColumn<int>("naissance");
    QTest::addColumn<int>("mariage");
    QTest::addColumn<int>("deces");

    // February: births on the 3rd, 14th, 14th, 20th and one without day;
    // deaths on the 1st, three on the 5th and two without day (read as 0);
    // no marriage. June: marriages on the 12th, 21st, 21st and one without day.
    QTest::newRow("9 février") << QDate(2009, 2, 9) << u"Aujourd'hui: lundi 9 février 2009"_s << 1
                               << -1 << 5;
    QTest::newRow("1er février: premières lignes")
        << QDate(2009, 2, 1) << u"Aujourd'hui: dimanche 1 février 2009"_s << 0 << -1 << 0;
    QTest::newRow("25 février: dernières lignes")
        << QDate(2009, 2, 25) << u"Aujourd'hui: mercredi 25 février 2009"_s << 4 << -1 << 5;
    QTest::newRow("21 juin") << QDate(2009, 6, 21) << u"Aujourd'hui: dimanche 21 juin 2009"_s << -1
                             << 1 << -1;
    QTest::newRow("30 juin: ligne sans jour")
        << QDate(2009, 6, 30) << u"Aujourd'hui: mardi 30 juin 2009"_s << -1 << 3 << -1;
}

// Today's lists, each positioned on its first row of today or later, shown
// as the current row of all three grids at once.
void TestDemarrage::positionnement()
{
    QFETCH(QDate, jour);
    QFETCH(QString, cejour);
    QFETCH(int, naissance);
    QFETCH(int, mariage);
    QFETCH(int, deces);

    m_banc->enregistrer(parametres(m_famille));
    m_banc->maintenant = QDateTime(jour, QTime(7, 30));
    const std::unique_ptr<TFMain> fenetre = m_banc->ouvrir();
    CONTROLES(c, *fenetre);

    QCOMPARE(m_banc->vu.erreurs, QStringList());
    QCOMPARE(c.Cejour->text(), cejour);
    QCOMPARE(c.ComboBoxMois->currentIndex(), jour.month() - 1);
    QCOMPARE(c.PageControl1->currentWidget(), c.TabSheetAnniversaires);
    QCOMPARE(elements(*c.ComboBoxDossier), QStringList{u"1 , Famille"_s});
    QCOMPARE(c.ComboBoxDossier->currentIndex(), 0);
    QCOMPARE(c.FileNameBase->text(), m_famille);

    const QList<std::pair<GrilleAnniversaires*, int>> attendus{
        {c.dbGridNaissances, naissance}, {c.dbGridMariages, mariage}, {c.dbGridDeces, deces}};
    const QList<const ListeAnniversaires*> listes{
        &fenetre->SQLQueryNaissances(), &fenetre->SQLQueryMariages(), &fenetre->SQLQueryDeces()};
    for (qsizetype i = 0; i < attendus.size(); ++i) {
        const auto [grille, ligne] = attendus.at(i);
        QVERIFY(listes.at(i)->estOuverte());
        QCOMPARE(listes.at(i)->indexCourant(), ligne);
        QCOMPARE(ligneCourante(*grille), ligne);
        if (ligne >= 0) {
            QVERIFY(grille->selectionModel()->isRowSelected(ligne));
            QCOMPARE(grille->model()->headerData(ligne, Qt::Vertical).toString(), u"\u25B6"_s);
            QCOMPARE(grille->model()->headerData(ligne == 0 ? 1 : 0, Qt::Vertical).toString(),
                     QString());
        }
    }
    QCOMPARE(m_banc->vu.attentes, QList<int>());
}

void TestDemarrage::positionnementLoin_data()
{
    QTest::addColumn<int>("jour");
    QTest::addColumn<int>("ligne");

    // Twenty births a day from the 1st to the 30th: more than one fetch.
    QTest::newRow("30 mars") << 30 << 580;
    QTest::newRow("31 mars: la dernière") << 31 << 599;
}

// Positioning fetches as it walks, and the grid follows it there.
void TestDemarrage::positionnementLoin()
{
    QFETCH(int, jour);
    QFETCH(int, ligne);

    const QString base = m_dossier->filePath(u"nombreuses.fdb"_s);
    CREER_BASE(base, {u"nombreuses.sql"_s});
    m_banc->enregistrer(parametres(base, "9", "Nombreux"));
    m_banc->maintenant = QDateTime(QDate(2009, 3, jour), QTime(8, 0));
    const std::unique_ptr<TFMain> fenetre = m_banc->ouvrir();
    CONTROLES(c, *fenetre);

    QCOMPARE(m_banc->vu.erreurs, QStringList());
    QCOMPARE(fenetre->SQLQueryNaissances().indexCourant(), ligne);
    QCOMPARE(fenetre->SQLQueryNaissances().ligneCourante().entier(u"JOUR"_s), qMin(jour, 30));
    QCOMPARE(ligneCourante(*c.dbGridNaissances), ligne);
    QVERIFY(c.dbGridNaissances->model()->rowCount() > ligne);
    QVERIFY(c.dbGridNaissances->selectionModel()->isRowSelected(ligne));
    QCOMPARE(c.dbGridNaissances->model()->headerData(ligne, Qt::Vertical).toString(), u"\u25B6"_s);
    QCOMPARE(c.dbGridNaissances->model()->index(ligne, 0).data().toString(),
             QString::number(qMin(jour, 30)));
}

// Scrolling a grid to its bottom fetches the rows the list had not read yet,
// until the last.
void TestDemarrage::defilementJusquAuBout()
{
    const QString base = m_dossier->filePath(u"nombreuses.fdb"_s);
    CREER_BASE(base, {u"nombreuses.sql"_s});
    m_banc->enregistrer(parametres(base, "9", "Nombreux"));
    m_banc->maintenant = QDateTime(QDate(2009, 3, 1), QTime(8, 0));
    const std::unique_ptr<TFMain> fenetre = m_banc->ouvrir();
    CONTROLES(c, *fenetre);
    fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));

    QAbstractItemModel* modele = c.dbGridNaissances->model();
    QCOMPARE(modele->rowCount(), 255);
    QScrollBar* defilement = c.dbGridNaissances->verticalScrollBar();
    for (int essai = 0; essai < 10 && modele->rowCount() < 600; ++essai) {
        defilement->setValue(defilement->maximum());
        QCoreApplication::processEvents();
    }
    QCOMPARE(modele->rowCount(), 600);
    QCOMPARE(fenetre->SQLQueryNaissances().rowCount(), 600);
    QVERIFY(!fenetre->SQLQueryNaissances().canFetchMore());
    QCOMPARE(modele->index(599, 0).data().toString(), u"30"_s);
    QCOMPARE(modele->index(599, 2).data().toString(), u"N599"_s);
    QCOMPARE(fenetre->SQLQueryNaissances().indexCourant(), 0);
    QCOMPARE(m_banc->vu.erreurs, QStringList());
}

// Seven lines, set at every run, also when the database does not open.
void TestDemarrage::texteAPropos()
{
    const std::unique_ptr<TFMain> fenetre = m_banc->ouvrir();
    CONTROLES(c, *fenetre);

    const QStringList lignes = c.LabelVersion->text().split(u'\n');
    QCOMPARE(lignes.size(), 7);
    QCOMPARE(lignes.at(0), u"Calendrino"_s);
    QCOMPARE(lignes.at(1), u"Extraction des anniversaires d'un dossier"_s);
    QCOMPARE(lignes.at(3), u"Version: 1.48 du 07/02/2009"_s);
    QCOMPARE(lignes.at(6), u"Base version mini b4.052"_s);
    for (const QString& ligne : lignes)
        QVERIFY(!ligne.trimmed().isEmpty() && !ligne.contains(u'\r'));
    QCOMPARE(::texteAPropos().split(u'\r'), lignes);
}

void TestDemarrage::selections_data()
{
    QTest::addColumn<QDate>("jour");
    QTest::addColumn<int>("naissanceTous");
    QTest::addColumn<int>("mariagesTous");
    QTest::addColumn<int>("decesDepuis");
    QTest::addColumn<int>("limiteAffichee");
    QTest::addColumn<int>("naissances");
    QTest::addColumn<int>("mariages");
    QTest::addColumn<int>("deces");

    const QDate fevrier(2009, 2, 9);
    const QDate juin(2009, 6, 21);
    QTest::newRow("vivants") << fevrier << 0 << 0 << 0 << 0 << 5 << 0 << 6;
    QTest::newRow("toutes les naissances") << fevrier << 1 << 0 << 0 << 0 << 8 << 0 << 6;
    QTest::newRow("aucune sélection") << fevrier << -1 << -1 << 0 << 0 << 8 << 0 << 6;
    QTest::newRow("couples vivants") << juin << 0 << 0 << 0 << 0 << 0 << 4 << 0;
    QTest::newRow("tous les couples") << juin << 0 << 1 << 0 << 0 << 0 << 6 << 0;
    // In 2009: deaths after 1999, after 2008; no limit at or beyond the year.
    QTest::newRow("décès depuis 10 ans") << fevrier << 0 << 0 << 10 << 10 << 5 << 0 << 4;
    QTest::newRow("décès depuis 1 an") << fevrier << 0 << 0 << 1 << 1 << 5 << 0 << 1;
    QTest::newRow("décès depuis 2009 ans") << fevrier << 0 << 0 << 2009 << 1000 << 5 << 0 << 6;
    QTest::newRow("décès depuis 5000 ans") << fevrier << 0 << 0 << 5000 << 1000 << 5 << 0 << 6;
    QTest::newRow("limite négative") << fevrier << 0 << 0 << -3 << 0 << 5 << 0 << 6;
}

// The stored selections go into the controls and into the statements; the
// deaths limit counts from the clock's year as stored, beyond what the spin
// edit can show.
void TestDemarrage::selections()
{
    QFETCH(QDate, jour);
    QFETCH(int, naissanceTous);
    QFETCH(int, mariagesTous);
    QFETCH(int, decesDepuis);
    QFETCH(int, limiteAffichee);
    QFETCH(int, naissances);
    QFETCH(int, mariages);
    QFETCH(int, deces);

    Parametres p = parametres(m_famille);
    p.NaissanceTous = naissanceTous;
    p.MariagesTous = mariagesTous;
    p.DecesDepuis = decesDepuis;
    m_banc->enregistrer(p);
    m_banc->maintenant = QDateTime(jour, QTime(12, 0));
    const std::unique_ptr<TFMain> fenetre = m_banc->ouvrir();
    CONTROLES(c, *fenetre);

    QCOMPARE(m_banc->vu.erreurs, QStringList());
    QCOMPARE(c.ParamNaissances->itemIndex(), naissanceTous);
    QCOMPARE(c.ParamMariages->itemIndex(), mariagesTous);
    QCOMPARE(c.DecesDepuis->value(), limiteAffichee);
    QCOMPARE(c.DecesDepuis->text(), QString::number(limiteAffichee));
    QCOMPARE(fenetre->SQLQueryNaissances().rowCount(), naissances);
    QCOMPARE(fenetre->SQLQueryMariages().rowCount(), mariages);
    QCOMPARE(fenetre->SQLQueryDeces().rowCount(), deces);
    QCOMPARE(m_banc->valeurStockee("DecesDepuis"), std::to_string(decesDepuis));
}

void TestDemarrage::attente_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("attentes");

    const QString programme = u"calendrino"_s;
    QTest::newRow("sans argument") << QStringList{programme} << 0;
    QTest::newRow("abc") << QStringList{programme, u"abc"_s} << 0;
    QTest::newRow("7.5") << QStringList{programme, u"7.5"_s} << 0;
    QTest::newRow("vide") << QStringList{programme, QString()} << 0;
    QTest::newRow("-3") << QStringList{programme, u"-3"_s} << 0;
    QTest::newRow("-12") << QStringList{programme, u"-12"_s} << 0;
    QTest::newRow("4") << QStringList{programme, u"4"_s} << 0;
    QTest::newRow("5") << QStringList{programme, u"5"_s} << 1;
    QTest::newRow("7") << QStringList{programme, u"7"_s} << 1;
    QTest::newRow("7, puis d'autres") << QStringList{programme, u"7"_s, u"60"_s} << 1;
    QTest::newRow("12") << QStringList{programme, u"12"_s} << 2;
    QTest::newRow("14") << QStringList{programme, u"14"_s} << 2;
    QTest::newRow("60") << QStringList{programme, u"60"_s} << 12;
}

// A database that never opens: max(1, N) attempts, each followed by a wait
// when N >= 1, then the host fallback and the prompt. A later "Annuler"
// makes one attempt and never waits.
void TestDemarrage::attente()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, attentes);

    m_banc->enregistrer(parametres(m_dossier->filePath(u"absente.fdb"_s)));
    const std::unique_ptr<TFMain> fenetre = m_banc->ouvrir(arguments);
    CONTROLES(c, *fenetre);

    const int tentatives = qMax(1, attentes);
    QCOMPARE(m_banc->vu.attentes, QList<int>(attentes, 5000));
    QCOMPARE(fenetre->tentative(), 1 + tentatives);
    QCOMPARE(c.FileNameBase->text(), kInvite);
    QCOMPARE(c.PageControl1->currentWidget(), c.TabSheetParametres);
    QVERIFY(!fenetre->IBConnection1().estConnectee());

    c.BoutonAnnuler->click();
    QCOMPARE(m_banc->vu.attentes.size(), attentes);
    QCOMPARE(fenetre->tentative(), 2 + tentatives);
    QCOMPARE(c.FileNameBase->text(), kInvite);
    QCOMPARE(m_banc->vu.erreurs, QStringList());
    QCOMPARE(m_banc->vu.messages, QStringList());
}

// The database appears during the second wait: the third attempt opens it
// and ends the loop; later refreshes never wait, whether they connect or not.
void TestDemarrage::connexionALaTroisiemeTentative()
{
    const QString chemin = m_dossier->filePath(u"tardive.fdb"_s);
    m_banc->enregistrer(parametres(chemin));
    m_banc->apresAttente = [&](int attente) {
        if (attente == 2)
            QFile::copy(m_famille, chemin);
    };
    const std::unique_ptr<TFMain> fenetre = m_banc->ouvrir({u"calendrino"_s, u"60"_s});
    CONTROLES(c, *fenetre);

    QCOMPARE(m_banc->vu.attentes.size(), 2);
    QVERIFY(fenetre->IBConnection1().estConnectee());
    QCOMPARE(fenetre->tentative(), 13);
    QCOMPARE(c.PageControl1->currentWidget(), c.TabSheetAnniversaires);
    QCOMPARE(fenetre->SQLQueryNaissances().rowCount(), 5);

    c.BoutonAnnuler->click();
    QVERIFY(fenetre->IBConnection1().estConnectee());
    QCOMPARE(fenetre->tentative(), 13);

    m_banc->enregistrer(parametres(m_dossier->filePath(u"absente.fdb"_s)));
    c.BoutonAnnuler->click();
    QCOMPARE(c.FileNameBase->text(), kInvite);
    QCOMPARE(fenetre->tentative(), 14);
    QCOMPARE(m_banc->vu.attentes.size(), 2);
    QCOMPARE(m_banc->vu.erreurs, QStringList());
}

// No settings of its own: the empty path fails, the host program's path and
// last dossier are taken, stored with zeros for the three numbers, and used.
void TestDemarrage::premierLancement()
{
    m_banc->ecrireHote(m_famille.toStdString(), "2");
    const std::unique_ptr<TFMain> fenetre = m_banc->ouvrir();
    CONTROLES(c, *fenetre);

    QCOMPARE(m_banc->vu.erreurs, QStringList());
    QCOMPARE(m_banc->vu.attentes, QList<int>());
    QVERIFY(fenetre->IBConnection1().estConnectee());
    QCOMPARE(c.PageControl1->currentWidget(), c.TabSheetAnniversaires);
    QCOMPARE(c.FileNameBase->text(), m_famille);
    QCOMPARE(elements(*c.ComboBoxDossier), QStringList{u"2 , "_s});
    QCOMPARE(fenetre->SQLQueryNaissances().ligneCourante().texte(u"NOM"_s), u"DUPONT"_s);

    QCOMPARE(m_banc->valeurStockee("NomBase"), m_famille.toStdString());
    QCOMPARE(m_banc->valeurStockee("NumDossier"), "2");
    QCOMPARE(m_banc->valeurStockee("NomDossier"), std::nullopt);
    for (const char* nombre : {"NaissanceTous", "MariagesTous", "DecesDepuis"})
        QCOMPARE(m_banc->valeurStockee(nombre), "0");
}

// The fallback stores zeros, but this run keeps the selections it loaded.
void TestDemarrage::repliGardeLesSelectionsChargees()
{
    Parametres p = parametres(m_dossier->filePath(u"absente.fdb"_s), "9", "Autre");
    p.NaissanceTous = 1;
    p.MariagesTous = 1;
    p.DecesDepuis = 10;
    m_banc->enregistrer(p);
    m_banc->ecrireHote(m_famille.toStdString(), "1");
    const std::unique_ptr<TFMain> fenetre = m_banc->ouvrir();
    CONTROLES(c, *fenetre);

    QVERIFY(fenetre->IBConnection1().estConnectee());
    QCOMPARE(c.ParamNaissances->itemIndex(), 1);
    QCOMPARE(c.ParamMariages->itemIndex(), 1);
    QCOMPARE(c.DecesDepuis->value(), 10);
    QCOMPARE(fenetre->SQLQueryNaissances().rowCount(), 8);
    QCOMPARE(fenetre->SQLQueryDeces().rowCount(), 4);
    QCOMPARE(elements(*c.ComboBoxDossier), QStringList{u"1 , Autre"_s});
    QCOMPARE(m_banc->valeurStockee("NomBase"), m_famille.toStdString());
    QCOMPARE(m_banc->valeurStockee("NumDossier"), "1");
    QCOMPARE(m_banc->valeurStockee("NomDossier"), "Autre");
    QCOMPARE(m_banc->valeurStockee("DecesDepuis"), "0");
}

// Neither settings nor host keys: the prompt, the parameters page, empty
// grids, and nothing stored for the path and the dossier.
void TestDemarrage::niParametresNiHote()
{
    const std::unique_ptr<TFMain> fenetre = m_banc->ouvrir();
    CONTROLES(c, *fenetre);

    QCOMPARE(m_banc->vu.erreurs, QStringList());
    QCOMPARE(m_banc->vu.messages, QStringList());
    QCOMPARE(c.FileNameBase->text(), kInvite);
    QCOMPARE(c.PageControl1->currentWidget(), c.TabSheetParametres);
    for (GrilleAnniversaires* grille : {c.dbGridNaissances, c.dbGridMariages, c.dbGridDeces}) {
        QCOMPARE(grille->model()->rowCount(), 0);
        QCOMPARE(grille->model()->columnCount(), grille == c.dbGridMariages ? 4 : 5);
    }
    QVERIFY(!fenetre->SQLQueryNaissances().estOuverte());
    QCOMPARE(c.ComboBoxDossier->count(), 0);
    QCOMPARE(m_banc->valeurStockee("NomBase"), std::nullopt);
    QCOMPARE(m_banc->valeurStockee("NumDossier"), std::nullopt);
}

// The user's own database does not open (a share not mounted, a file moved)
// and the host program's keys are absent, or hold only one of the two
// values: the prompt, and the user's settings kept for the next start but
// for what the host holds.
void TestDemarrage::echecSansHoteGardeLesReglages_data()
{
    QTest::addColumn<std::optional<std::string>>("cheminHote");
    QTest::addColumn<std::optional<std::string>>("dossierHote");

    QTest::newRow("clés de l'hôte absentes")
        << std::optional<std::string>() << std::optional<std::string>();
    QTest::newRow("valeurs de l'hôte vides")
        << std::optional<std::string>("") << std::optional<std::string>("");
    QTest::newRow("dossier de l'hôte seul")
        << std::optional<std::string>() << std::optional<std::string>("3");
}

void TestDemarrage::echecSansHoteGardeLesReglages()
{
    QFETCH(std::optional<std::string>, cheminHote);
    QFETCH(std::optional<std::string>, dossierHote);

    const QString absente = m_dossier->filePath(u"partage/FAMILLE.FDB"_s);
    Parametres p = parametres(absente, "5", "Martin");
    p.NaissanceTous = 1;
    p.MariagesTous = 1;
    p.DecesDepuis = 10;
    m_banc->enregistrer(p);
    m_banc->ecrireHote(cheminHote, dossierHote);
    QFile fichier(m_banc->fichierRegistre());
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    const QByteArray avant = fichier.readAll();
    fichier.close();

    const std::unique_ptr<TFMain> fenetre = m_banc->ouvrir({u"calendrino"_s, u"7"_s});
    CONTROLES(c, *fenetre);

    QCOMPARE(c.FileNameBase->text(), kInvite);
    QCOMPARE(c.PageControl1->currentWidget(), c.TabSheetParametres);
    QCOMPARE(m_banc->vu.attentes, QList<int>{5000});
    if (dossierHote.value_or("").empty()) {
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        QCOMPARE(fichier.readAll(), avant);
        return;
    }
    // What the host holds is taken, with the filters' zeros; the rest stays.
    QCOMPARE(m_banc->valeurStockee("NomBase"), absente.toStdString());
    QCOMPARE(m_banc->valeurStockee("NumDossier"), *dossierHote);
    QCOMPARE(m_banc->valeurStockee("NomDossier"), "Martin");
    QCOMPARE(m_banc->valeurStockee("DecesDepuis"), "0");
}

void TestDemarrage::baseNonGenealogique_data()
{
    QTest::addColumn<QStringList>("scripts");
    QTest::addColumn<bool>("naissances");
    QTest::addColumn<bool>("deces");
    QTest::addColumn<bool>("mariages");

    QTest::newRow("sans procédure")
        << QStringList{u"famille.sql"_s, u"sans_procedure.sql"_s} << false << false << false;
    // Opened in the order births, deaths, marriages: the first two stay open.
    QTest::newRow("mariages illisibles")
        << QStringList{u"famille.sql"_s, u"sans_description_mariage.sql"_s} << true << true
        << false;
}

// A database that opens but whose lists do not: the prompt and the
// parameters page, no message box, the dossier selector left as it was.
void TestDemarrage::baseNonGenealogique()
{
    QFETCH(QStringList, scripts);
    QFETCH(bool, naissances);
    QFETCH(bool, deces);
    QFETCH(bool, mariages);

    const QString base = m_dossier->filePath(u"autre.fdb"_s);
    CREER_BASE(base, (scripts));
    m_banc->enregistrer(parametres(m_famille));
    const std::unique_ptr<TFMain> fenetre = m_banc->ouvrir();
    CONTROLES(c, *fenetre);
    QCOMPARE(elements(*c.ComboBoxDossier), QStringList{u"1 , Famille"_s});

    m_banc->enregistrer(parametres(base, "2", "Dupont"));
    c.BoutonAnnuler->click();

    QCOMPARE(m_banc->vu.erreurs, QStringList());
    QCOMPARE(m_banc->vu.messages, QStringList());
    QCOMPARE(c.FileNameBase->text(), kInvite);
    QCOMPARE(c.PageControl1->currentWidget(), c.TabSheetParametres);
    QCOMPARE(fenetre->SQLQueryNaissances().estOuverte(), naissances);
    QCOMPARE(fenetre->SQLQueryDeces().estOuverte(), deces);
    QCOMPARE(fenetre->SQLQueryMariages().estOuverte(), mariages);
    QCOMPARE(elements(*c.ComboBoxDossier), QStringList{u"1 , Famille"_s});
    QCOMPARE(m_banc->valeurStockee("NomBase"), base.toStdString());
}

void TestDemarrage::cleDossier_data()
{
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("entree");
    QTest::addColumn<QString>("premiereNaissance");

    QTest::newRow("lettres") << u"abc"_s << u"1 , Famille"_s << u"LEFÈVRE"_s;
    QTest::newRow("vide") << QString() << u"1 , Famille"_s << u"LEFÈVRE"_s;
    QTest::newRow("2") << u"2"_s << u"2 , Famille"_s << u"DUPONT"_s;
    QTest::newRow("123") << u"123"_s << u"123, Famille"_s << u"HÉBERT"_s;
}

// A stored key that is no integer: dossier 1, shown as key 1 with the stored
// name; the stored key itself is left as it is.
void TestDemarrage::cleDossier()
{
    QFETCH(QString, cle);
    QFETCH(QString, entree);
    QFETCH(QString, premiereNaissance);

    m_banc->maintenant = QDateTime(QDate(2009, 2, 1), QTime(8, 0));
    m_banc->enregistrer(parametres(m_famille, cle.toStdString()));
    const std::unique_ptr<TFMain> fenetre = m_banc->ouvrir();
    CONTROLES(c, *fenetre);

    QCOMPARE(m_banc->vu.erreurs, QStringList());
    QCOMPARE(elements(*c.ComboBoxDossier), QStringList{entree});
    QCOMPARE(c.ComboBoxDossier->currentText(), entree);
    QCOMPARE(fenetre->SQLQueryNaissances().ligneCourante().texte(u"NOM"_s), premiereNaissance);
    QCOMPARE(m_banc->valeurStockee("NumDossier"), cle.toStdString());
}

void TestDemarrage::erreurAuDemarrage_data()
{
    QTest::addColumn<bool>("fichierIllisible");
    QTest::addColumn<QString>("extrait");

    QTest::newRow("fichier de registre illisible") << true << u"registre.reg"_s;
    QTest::newRow("registre introuvable") << false << u"pas de registre"_s;
}

// A failure that the sequence does not handle reaches the standard report;
// the window is made all the same and goes on, here through "Annuler".
void TestDemarrage::erreurAuDemarrage()
{
    QFETCH(bool, fichierIllisible);
    QFETCH(QString, extrait);

    if (fichierIllisible) {
        QFile fichier(m_banc->fichierRegistre());
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        fichier.write("ceci n'est pas un registre\n");
    } else {
        m_banc->registreIndisponible = "pas de registre";
    }
    const std::unique_ptr<TFMain> fenetre = m_banc->ouvrir();
    CONTROLES(c, *fenetre);

    QCOMPARE(m_banc->vu.erreurs.size(), 1);
    QVERIFY2(m_banc->vu.erreurs.at(0).contains(extrait), qPrintable(m_banc->vu.erreurs.at(0)));
    QVERIFY(c.Cejour->text().startsWith(u"Aujourd'hui: "_s));
    QVERIFY(!fenetre->IBConnection1().estConnectee());

    c.BoutonAnnuler->click();
    QCOMPARE(m_banc->vu.erreurs.size(), 2);
    QCOMPARE(m_banc->vu.erreurs.at(1), m_banc->vu.erreurs.at(0));
    QCOMPARE(m_banc->vu.messages, QStringList());
}

QTEST_MAIN(TestDemarrage)
#include "tst_demarrage.moc"
