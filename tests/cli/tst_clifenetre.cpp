/*
 * Builds the main window and runs calendrino-cli in-process on one settings file and one family
 * database, then walks the window's three lists row by row and checks them against the JSON
 * export. The window gets stub services, so its dialogs, waits and file choosers never block. Any
 * message or error it raises is collected and must stay empty, and the modal hook keeps the title
 * and body that a double-click would show. Each row's grid columns plus that title and body are
 * joined with '|' and compared, in order, with the matching JSON objects. The rows of the three
 * lists must add up to the data row's count.
 */
#include "cli/Commande.h"
#include "tests/cli/AideCli.h"
#include "tests/cli/EnvironnementDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "ui/ServicesFenetre.h"
#include "ui/Unit1.h"

#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

namespace {

// Turns a JSON field into the same text that colonne() gives a grid cell. A JSON null gives
// "null", a number goes through toInt (so 30.0 gives "30"), and anything else goes through
// toString.
QString valeur(const QJsonValue& json)
{
    if (json.isNull())
        return u"null"_s;
    return json.isDouble() ? QString::number(json.toInt()) : json.toString();
}

// Renders one grid cell for comparison: "null" when the row holds no value there, otherwise the
// integer in decimal when entier is set, or else the text as stored.
QString colonne(const Ligne& ligne, const QString& nom, bool entier)
{
    if (ligne.estNul(nom))
        return u"null"_s;
    return entier ? QString::number(ligne.entier(nom)) : ligne.texte(nom);
}

} // namespace

// The JSON export of calendrino-cli against the main window on the same
// settings and month: the same rows in the same order, with the grids'
// columns and the titles and bodies that a double-click shows.
class TestCliFenetre : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void commeLaFenetre_data();
    void commeLaFenetre();

private:
    // Holds the database and the settings file shared by every data row; m_base and m_registre are
    // paths inside it.
    QTemporaryDir m_dossier;
    QString m_base;
    QString m_registre;
};

void TestCliFenetre::initTestCase()
{
    // The data rows' counts assume the run's clock reads 9 February 2009, so any other day fails
    // here rather than later on mismatched rows.
    QCOMPARE(QDate::currentDate(), QDate(2009, 2, 9));
    QVERIFY(m_dossier.isValid());
    m_base = m_dossier.filePath(u"famille.fdb"_s);
    m_registre = m_dossier.filePath(u"registre.reg"_s);
    CREER_BASE(m_base, {u"famille.sql"_s});
}

void TestCliFenetre::commeLaFenetre_data()
{
    QTest::addColumn<int>("mois");
    QTest::addColumn<QString>("naissances");
    QTest::addColumn<QString>("mariages");
    QTest::addColumn<QString>("decesDepuis");
    QTest::addColumn<int>("lignes");

    // Each row gives the month shown, three strings written into the settings as they stand, and
    // the total number of rows expected across births, marriages and deaths.
    QTest::newRow("février, tous") << 2 << u"1"_s << u"1"_s << u"0"_s << 14;
    QTest::newRow("février, vivants, décès de moins de 10 ans")
        << 2 << u"0"_s << u"0"_s << u"10"_s << 9;
    QTest::newRow("juin, tous") << 6 << u"1"_s << u"1"_s << u"0"_s << 6;
    QTest::newRow("juin, vivants") << 6 << u"0"_s << u"0"_s << u"0"_s << 4;
    QTest::newRow("mai, tous") << 5 << u"1"_s << u"1"_s << u"0"_s << 1;
}

void TestCliFenetre::commeLaFenetre()
{
    QFETCH(int, mois);
    QFETCH(QString, naissances);
    QFETCH(QString, mariages);
    QFETCH(QString, decesDepuis);
    QFETCH(int, lignes);

    ReglagesDeTest reglages;
    reglages.nomBase = m_base;
    reglages.naissanceTous = naissances;
    reglages.mariagesTous = mariages;
    reglages.decesDepuis = decesDepuis;
    // One settings file serves both sides: the window through services.registre and the CLI
    // through EnvironnementDeTest, so they see the same configuration.
    QVERIFY(ecrireFichier(m_registre, texteRegistre(reglages)));

    QStringList erreursFenetre;
    QString titre;
    QString corps;
    ServicesFenetre services;
    // Nothing here waits or asks: attendre returns true at once, choisirBase returns no path, and
    // both message and erreur append to erreursFenetre.
    services.maintenant = [] { return QDateTime::currentDateTime(); };
    services.attendre = [](int) { return true; };
    services.message = [&](QWidget*, const QString& texte) { erreursFenetre << texte; };
    services.erreur = [&](QWidget*, const QString& texte) { erreursFenetre << texte; };
    services.choisirBase = [](QWidget*, const QString&) { return QString(); };
    // Instead of showing the dialog, keeps its title and its "texte" property for the row being
    // compared.
    services.montrerModal = [&](QDialog& fenetre) {
        titre = fenetre.windowTitle();
        corps = fenetre.property("texte").toString();
    };
    const QString fichier = m_registre;
    services.registre = [fichier] {
        return std::make_unique<RegistreFichier>(fichier.toStdString());
    };
    // The session-start entry is a path inside the temporary folder, as is everything else this
    // test hands the window.
    const QString entree = m_dossier.filePath(u"autostart/calendrino.desktop"_s);
    services.ouvertureSession = [entree] {
        return LancementOuvertureSession(entree, u"/usr/bin/calendrino"_s);
    };

    TFMain fenetre(services, {u"calendrino"_s});
    // The window opens on the current month; any other month is picked through the combo box at
    // index mois - 1, so June (6) is index 5.
    if (mois != QDate::currentDate().month()) {
        auto* selecteur = fenetre.findChild<QComboBox*>(u"ComboBoxMois"_s);
        QVERIFY(selecteur);
        selecteur->setCurrentIndex(mois - 1);
    }
    // Catches errors raised while the window opened or switched month, before the comparison
    // starts.
    QCOMPARE(erreursFenetre, QStringList());

    // executerCommande runs in this process with the test environment; its output lands in
    // cli.sortie and its error lines in cli.erreurs.
    EnvironnementDeTest cli(m_registre);
    QCOMPARE(executerCommande({u"calendrino-cli"_s, u"--format"_s, u"json"_s, u"--mois"_s,
                               QString::number(mois)},
                              cli.environnement),
             0);
    QCOMPARE(cli.erreurs, QStringList());

    // One list of the window: its JSON key, its model, its double-click handler, and the grid
    // columns with the JSON keys in the same order, so position i of colonnes matches position i
    // of cles.
    struct Grille
    {
        QString cle;
        ListeAnniversaires& liste;
        void (TFMain::*doubleClic)();
        QStringList colonnes;
        QStringList cles;
    };
    const QStringList personne{u"JOUR"_s, u"NOM"_s, u"PRENOM"_s, u"ANNEE"_s, u"AGE"_s};
    const QStringList clesPersonne{u"jour"_s, u"nom"_s, u"prenom"_s, u"annee"_s, u"age"_s};
    const QList<Grille> grilles{
        {u"naissances"_s, fenetre.session().naissances(), &TFMain::dbGridNaissancesDblClick,
         personne, clesPersonne},
        {u"mariages"_s,
         fenetre.session().mariages(),
         &TFMain::dbGridMariagesDblClick,
         {u"JOUR"_s, u"MARI"_s, u"FEMME"_s, u"ANNEE"_s, u"NOCE"_s},
         {u"jour"_s, u"mari"_s, u"femme"_s, u"annee"_s, u"noce"_s}},
        {u"deces"_s, fenetre.session().deces(), &TFMain::dbGridDecesDblClick, personne,
         clesPersonne},
    };
    int comparees = 0;
    for (const Grille& grille : grilles) {
        QStringList vues;
        // rowCount() only counts rows already fetched, so everything is fetched before the loop.
        while (grille.liste.canFetchMore())
            grille.liste.fetchMore();
        for (int i = 0; i < grille.liste.rowCount(); ++i) {
            // Moves the current row so that ligneCourante() and the double-click handler both act
            // on row i.
            grille.liste.definirIndexCourant(i);
            const Ligne ligne = grille.liste.ligneCourante();
            QStringList valeurs;
            // The four name columns are read as text; JOUR, ANNEE, AGE and NOCE are read as
            // integers.
            for (const QString& nom : grille.colonnes)
                valeurs << colonne(ligne, nom,
                                   nom != u"NOM" && nom != u"PRENOM" && nom != u"MARI" &&
                                       nom != u"FEMME");
            // Cleared first, so a row whose double-click shows no dialog compares with an empty
            // title and body rather than the previous row's.
            titre.clear();
            corps.clear();
            (fenetre.*grille.doubleClic)();
            vues << (valeurs + QStringList{titre, corps}).join(u'|');
        }
        QStringList exportees;
        for (const QJsonValue& entree : AideCli::listeJson(cli.sortie, grille.cle)) {
            const QJsonObject objet = entree.toObject();
            // Five list fields plus titre and texte, so an extra or missing key in the export
            // fails here.
            QCOMPARE(objet.keys().size(), 7);
            QStringList valeurs;
            // The keys are cles followed by titre and texte, mirroring valeurs + {titre, corps}
            // above so the joined strings line up.
            for (const QString& cle : grille.cles + QStringList{u"titre"_s, u"texte"_s})
                valeurs << valeur(objet.value(cle));
            exportees << valeurs.join(u'|');
        }
        // Comparing the lists checks count, content and order at once.
        QCOMPARE(exportees, vues);
        comparees += int(vues.size());
    }
    QCOMPARE(erreursFenetre, QStringList());
    // For example, 14 for "février, tous" is the sum over the births, marriages and deaths grids.
    QCOMPARE(comparees, lignes);
}

QTEST_MAIN(TestCliFenetre)
#include "tst_clifenetre.moc"
