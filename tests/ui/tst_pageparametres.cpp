#include "plateforme/LancementOuvertureSession.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/FichiersDeTest.h"
#include "tests/support/Outil.h"
#include "tests/support/Processus.h"
#include "tests/support/VariableTemporaire.h"
#include "tests/ui/BancFenetre.h"
#include "ui/ChampFichier.h"
#include "ui/GrilleAnniversaires.h"
#include "ui/GroupeRadio.h"
#include "ui/SpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

namespace {

const QString kLimiteInvalide = u"Valeur pour sélection décédés invalide"_s;
const QString kErreurBase = u"Erreur BASE : Impossible de se connecter cette base"_s;

// Replaces the text of a line edit as a user does: select all, type.
void saisir(QLineEdit& edition, const QString& texte)
{
    edition.selectAll();
    if (texte.isEmpty())
        QTest::keyClick(&edition, Qt::Key_Delete);
    else
        QTest::keyClicks(&edition, texte);
}

} // namespace

// The parameters page: "Connecter", "Enregistrer", "Annuler" and the browse
// button, on real databases whose server year is 2009, on 9 February 2009.
class TestPageParametres : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void enregistrerLimite_data();
    void enregistrerLimite();
    void enregistrerDossier_data();
    void enregistrerDossier();
    void enregistrerSelections();
    void enregistrerCheminInvalide();
    void enregistrerSurLInvite_data();
    void enregistrerSurLInvite();
    void enregistrementImpossible();
    void connecter_data();
    void connecter();
    void annulerApresConnecter();
    void parcourir_data();
    void parcourir();
    void connecterEffaceLeTexteSaisi_data();
    void connecterEffaceLeTexteSaisi();
    void ouvertureSessionAuDemarrage_data();
    void ouvertureSessionAuDemarrage();
    void enregistrerOuvertureSession();
    void annulerRemontreLOuvertureSession();
    void ouvertureSessionImpossible_data();
    void ouvertureSessionImpossible();
    void ouvertureSessionDuProgramme();

private:
    // The window on the family database, moved to March so that a refresh
    // shows (it brings back February).
    std::unique_ptr<TFMain> ouvrirEnMars();

    QTemporaryDir m_bases;
    QString m_famille;
    std::unique_ptr<QTemporaryDir> m_dossier;
    std::unique_ptr<BancFenetre> m_banc;
};

void TestPageParametres::initTestCase()
{
    QCOMPARE(QDate::currentDate().year(), 2009);
    QVERIFY(m_bases.isValid());
    m_famille = m_bases.filePath(u"famille.fdb"_s);
    CREER_BASE(m_famille, {u"famille.sql"_s});
}

void TestPageParametres::init()
{
    m_dossier = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dossier->isValid());
    m_banc = std::make_unique<BancFenetre>(m_dossier->filePath(u"registre.reg"_s));
}

void TestPageParametres::cleanup()
{
    m_banc.reset();
    m_dossier.reset();
}

std::unique_ptr<TFMain> TestPageParametres::ouvrirEnMars()
{
    m_banc->enregistrer(parametres(m_famille));
    std::unique_ptr<TFMain> fenetre = m_banc->ouvrir();
    if (auto* mois = fenetre->findChild<QComboBox*>(u"ComboBoxMois"_s))
        mois->setCurrentIndex(2);
    return fenetre;
}

void TestPageParametres::enregistrerLimite_data()
{
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<bool>("acceptee");
    QTest::addColumn<QString>("stockee");
    QTest::addColumn<int>("deces");

    QTest::newRow("lettres") << u"dix"_s << false << QString() << 0;
    QTest::newRow("décimale") << u"2.5"_s << false << QString() << 0;
    QTest::newRow("vide") << QString() << false << QString() << 0;
    QTest::newRow("-1") << u"-1"_s << false << QString() << 0;
    // February 2009: six deaths, one without year, one in 1999.
    QTest::newRow("0") << u"0"_s << true << u"0"_s << 6;
    QTest::newRow("10") << u"10"_s << true << u"10"_s << 4;
    QTest::newRow("1500") << u"1500"_s << true << u"1000"_s << 5;
}

// The deaths limit is checked before anything is stored: a text that is no
// whole number, or a negative one, gives the message and changes nothing;
// otherwise it is stored (held to 1000) and the sequence runs again.
void TestPageParametres::enregistrerLimite()
{
    QFETCH(QString, saisie);
    QFETCH(bool, acceptee);
    QFETCH(QString, stockee);
    QFETCH(int, deces);

    const std::unique_ptr<TFMain> fenetre = ouvrirEnMars();
    CONTROLES(c, *fenetre);
    auto* edition = c.DecesDepuis->findChild<QLineEdit*>();
    QVERIFY(edition);
    const QByteArray avant = contenuFichier(m_banc->fichierRegistre());

    saisir(*edition, saisie);
    QCOMPARE(c.DecesDepuis->text(), saisie);
    c.BoutonEnregistrer->click();

    QCOMPARE(m_banc->vu.erreurs, QStringList());
    if (!acceptee) {
        QCOMPARE(m_banc->vu.messages, QStringList{kLimiteInvalide});
        QCOMPARE(contenuFichier(m_banc->fichierRegistre()), avant);
        QCOMPARE(c.ComboBoxMois->currentIndex(), 2);
        QCOMPARE(c.DecesDepuis->text(), saisie);
        return;
    }
    QCOMPARE(m_banc->vu.messages, QStringList());
    QCOMPARE(m_banc->valeurStockee("DecesDepuis"), stockee.toStdString());
    QCOMPARE(c.ComboBoxMois->currentIndex(), 1);
    QCOMPARE(c.DecesDepuis->text(), stockee);
    QCOMPARE(fenetre->SQLQueryDeces().rowCount(), deces);
}

void TestPageParametres::enregistrerDossier_data()
{
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("entree");

    const QString quarante = u"Généalogie des familles de la Haute-Marne"_s.left(40);
    QCOMPARE(quarante.size(), 40);
    QTest::newRow("3 , Martin") << u"3 , Martin"_s << u"3"_s << u"Martin"_s << u"3 , Martin"_s;
    QTest::newRow("12, Dupont") << u"12, Dupont"_s << u"12"_s << u"Dupont"_s << u"12, Dupont"_s;
    QTest::newRow("nom de 40 caractères")
        << u"7 , "_s + quarante << u"7"_s << quarante.left(30) << u"7 , "_s + quarante.left(30);
    QTest::newRow("5") << u"5"_s << u"5"_s << QString() << u"5 , "_s;
    QTest::newRow("vide") << QString() << QString() << QString() << u"1 , "_s;
    QTest::newRow("tabulation devant") << u"\t9, Noël"_s << u"9"_s << u"Noël"_s << u"9 , Noël"_s;
    QTest::newRow("clé de trois chiffres")
        << u"123, Généalogie de Noël"_s << u"123"_s << u"Généalogie de Noël"_s
        << u"123, Généalogie de Noël"_s;
}

// The dossier entry is read back by position: the key in the first two
// characters, trimmed, the name from the fifth, at most 30 characters.
void TestPageParametres::enregistrerDossier()
{
    QFETCH(QString, saisie);
    QFETCH(QString, cle);
    QFETCH(QString, nom);
    QFETCH(QString, entree);

    const std::unique_ptr<TFMain> fenetre = ouvrirEnMars();
    CONTROLES(c, *fenetre);

    c.ComboBoxDossier->setEditText(saisie);
    c.BoutonEnregistrer->click();

    QCOMPARE(m_banc->vu.messages, QStringList());
    QCOMPARE(m_banc->vu.erreurs, QStringList());
    QCOMPARE(m_banc->valeurStockee("NumDossier"), cle.toStdString());
    QCOMPARE(m_banc->valeurStockee("NomDossier"), nom.toStdString());
    QCOMPARE(m_banc->valeurStockee("NomBase"), m_famille.toStdString());
    QCOMPARE(elements(*c.ComboBoxDossier), QStringList{entree});
    QCOMPARE(c.ComboBoxDossier->currentIndex(), 0);
    QCOMPARE(c.ComboBoxMois->currentIndex(), 1);
}

// The two selections are stored as the item indexes and used at once.
void TestPageParametres::enregistrerSelections()
{
    const std::unique_ptr<TFMain> fenetre = ouvrirEnMars();
    CONTROLES(c, *fenetre);
    QCOMPARE(fenetre->SQLQueryNaissances().rowCount(), 0);
    auto* tous = c.ParamNaissances->findChild<QRadioButton*>(u"element1"_s);
    QVERIFY(tous);
    QCOMPARE(tous->text(), u"Tous les individus"_s);

    tous->click();
    c.BoutonEnregistrer->click();

    QCOMPARE(m_banc->valeurStockee("NaissanceTous"), "1");
    QCOMPARE(m_banc->valeurStockee("MariagesTous"), "0");
    QCOMPARE(c.ParamNaissances->itemIndex(), 1);
    QCOMPARE(fenetre->SQLQueryNaissances().rowCount(), 8);
    QCOMPARE(c.PageControl1->currentWidget(), c.TabSheetAnniversaires);
}

// A path that does not open is stored all the same; the sequence then takes
// the host program's path and stores that one in its place.
void TestPageParametres::enregistrerCheminInvalide()
{
    const std::unique_ptr<TFMain> fenetre = ouvrirEnMars();
    CONTROLES(c, *fenetre);
    m_banc->ecrireHote(m_famille.toStdString(), "2");
    auto* edition = c.FileNameBase->findChild<QLineEdit*>();
    QVERIFY(edition);

    saisir(*edition, m_dossier->filePath(u"absente.fdb"_s));
    c.BoutonEnregistrer->click();

    QCOMPARE(m_banc->vu.erreurs, QStringList());
    QVERIFY(fenetre->IBConnection1().estConnectee());
    QCOMPARE(c.FileNameBase->text(), m_famille);
    QCOMPARE(m_banc->valeurStockee("NomBase"), m_famille.toStdString());
    QCOMPARE(m_banc->valeurStockee("NumDossier"), "2");
    QCOMPARE(elements(*c.ComboBoxDossier), QStringList{u"2 , Famille"_s});
}

void TestPageParametres::enregistrerSurLInvite_data()
{
    QTest::addColumn<bool>("avecHote");

    QTest::newRow("sans clés de Genovera") << false;
    QTest::newRow("chemin de Genovera absent aussi") << true;
}

// A stored database that does not open (a share not mounted): the prompt
// stands in the Base field, whose tooltip names each path tried and why it
// did not open. "Enregistrer" then stores the other values and keeps the
// stored path, to be tried again; the prompt is never stored.
void TestPageParametres::enregistrerSurLInvite()
{
    QFETCH(bool, avecHote);

    const QString absente = m_dossier->filePath(u"partage/FAMILLE.FDB"_s);
    const QString hote = m_dossier->filePath(u"genovera/GENO.FDB"_s);
    m_banc->enregistrer(parametres(absente));
    if (avecHote)
        m_banc->ecrireHote(hote.toStdString(), "1");
    const std::unique_ptr<TFMain> fenetre = m_banc->ouvrir();
    CONTROLES(c, *fenetre);
    QCOMPARE(c.FileNameBase->text(), kInvite);
    const QString stocke = avecHote ? hote : absente;
    QCOMPARE(m_banc->valeurStockee("NomBase"), stocke.toStdString());

    const QStringList bulle = c.FileNameBase->edition()->toolTip().split(u'\n');
    QCOMPARE(bulle.size(), avecHote ? 2 : 1);
    QVERIFY2(bulle.at(0).contains(absente), qPrintable(bulle.at(0)));
    if (avecHote)
        QVERIFY2(bulle.at(1).contains(hote), qPrintable(bulle.at(1)));
    for (const QString& ligne : bulle) {
        // The path, then the engine's reason after it.
        const QString raison = ligne.section(u"» : "_s, 1);
        QVERIFY2(!raison.trimmed().isEmpty(), qPrintable(ligne));
    }
    const QRect cadre = c.FileNameBase->geometry();

    c.ParamMariages->setItemIndex(1);
    c.BoutonEnregistrer->click();

    QCOMPARE(m_banc->vu.erreurs, QStringList());
    QCOMPARE(m_banc->vu.messages, QStringList());
    QCOMPARE(m_banc->valeurStockee("NomBase"), stocke.toStdString());
    // Stored, then reset by the host's fallback when it runs.
    QCOMPARE(m_banc->valeurStockee("MariagesTous"), avecHote ? "0" : "1");
    QCOMPARE(c.FileNameBase->text(), kInvite);
    QCOMPARE(c.FileNameBase->geometry(), cadre);

    // Once a database opens, the tooltip goes.
    saisir(*c.FileNameBase->edition(), m_famille);
    c.BoutonEnregistrer->click();
    QCOMPARE(m_banc->valeurStockee("NomBase"), m_famille.toStdString());
    QVERIFY(fenetre->IBConnection1().estConnectee());
    QCOMPARE(c.FileNameBase->edition()->toolTip(), QString());
}

// A store that cannot be written: the standard report, and no refresh.
void TestPageParametres::enregistrementImpossible()
{
    const std::unique_ptr<TFMain> fenetre = ouvrirEnMars();
    CONTROLES(c, *fenetre);
    {
        QFile fichier(m_banc->fichierRegistre());
        QVERIFY(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        fichier.write("pas un registre\n");
    }

    c.BoutonEnregistrer->click();

    QCOMPARE(m_banc->vu.erreurs.size(), 1);
    QVERIFY2(m_banc->vu.erreurs.at(0).contains(u"registre.reg"_s),
             qPrintable(m_banc->vu.erreurs.at(0)));
    QCOMPARE(m_banc->vu.messages, QStringList());
    QCOMPARE(c.ComboBoxMois->currentIndex(), 2);
    QCOMPARE(contenuFichier(m_banc->fichierRegistre()), QByteArray("pas un registre\n"));
}

void TestPageParametres::connecter_data()
{
    QTest::addColumn<QStringList>("scripts"); // empty: a path without database
    QTest::addColumn<QStringList>("entrees");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("erreur");
    QTest::addColumn<bool>("connectee");

    const QStringList avant{u"1 , Famille"_s};
    QTest::newRow("chemin invalide")
        << QStringList() << avant << avant.at(0) << QStringList{kErreurBase} << false << false;
    QTest::newRow("tous les dossiers")
        << QStringList{u"famille.sql"_s}
        << QStringList{u"1 , Famille"_s, u"2 , Dupont"_s, u"7 , "_s, u"12, Lefèvre et Garçon"_s,
                       u"123, Généalogie de Noël"_s}
        << u"1 , Famille"_s << QStringList() << false << true;
    QTest::newRow("sans table des dossiers") << QStringList{u"sans_dossier.sql"_s} << avant
                                             << avant.at(0) << QStringList() << true << true;
}

// "Connecter" drops the connection, opens the typed path and lists every
// dossier with the first selected; a path that does not open gives the
// message, a database without dossiers the standard report, and the selector
// then keeps its items. The lists stay empty until the next refresh.
void TestPageParametres::connecter()
{
    QFETCH(QStringList, scripts);
    QFETCH(QStringList, entrees);
    QFETCH(QString, texte);
    QFETCH(QStringList, messages);
    QFETCH(bool, erreur);
    QFETCH(bool, connectee);

    const QString chemin = m_dossier->filePath(u"autre.fdb"_s);
    if (!scripts.isEmpty())
        CREER_BASE(chemin, (scripts));
    m_banc->enregistrer(parametres(m_famille));
    const std::unique_ptr<TFMain> fenetre = m_banc->ouvrir();
    CONTROLES(c, *fenetre);
    QCOMPARE(fenetre->SQLQueryNaissances().rowCount(), 5);
    auto* edition = c.FileNameBase->findChild<QLineEdit*>();
    QVERIFY(edition);
    saisir(*edition, chemin);

    c.BoutonBase->click();

    QCOMPARE(m_banc->vu.messages, messages);
    QCOMPARE(m_banc->vu.erreurs.size(), erreur ? 1 : 0);
    QCOMPARE(elements(*c.ComboBoxDossier), entrees);
    QCOMPARE(c.ComboBoxDossier->currentText(), texte);
    QCOMPARE(fenetre->IBConnection1().estConnectee(), connectee);
    QCOMPARE(fenetre->IBConnection1().nomBase(), chemin);
    QCOMPARE(c.FileNameBase->text(), chemin);
    for (GrilleAnniversaires* grille : {c.dbGridNaissances, c.dbGridMariages, c.dbGridDeces})
        QCOMPARE(grille->model()->rowCount(), 0);
    QCOMPARE(m_banc->valeurStockee("NomBase"), m_famille.toStdString());
}

// A database whose table of dossiers is empty: no item, and an empty text.
// "Annuler" then discards what was typed and listed: the stored path, the
// single entry of the stored dossier, the lists again.
void TestPageParametres::annulerApresConnecter()
{
    const QString vide = m_dossier->filePath(u"vide.fdb"_s);
    CREER_BASE(vide, {});
    m_banc->enregistrer(parametres(m_famille));
    const std::unique_ptr<TFMain> fenetre = m_banc->ouvrir();
    CONTROLES(c, *fenetre);
    auto* edition = c.FileNameBase->findChild<QLineEdit*>();
    QVERIFY(edition);

    saisir(*edition, m_famille);
    c.BoutonBase->click();
    QCOMPARE(c.ComboBoxDossier->count(), 5);
    saisir(*edition, vide);
    c.BoutonBase->click();
    QCOMPARE(c.ComboBoxDossier->count(), 0);
    QCOMPARE(c.ComboBoxDossier->currentText(), QString());
    c.DecesDepuis->setValue(10);
    c.ParamMariages->setItemIndex(1);

    c.BoutonAnnuler->click();

    QCOMPARE(m_banc->vu.messages, QStringList());
    QCOMPARE(m_banc->vu.erreurs, QStringList());
    QCOMPARE(c.FileNameBase->text(), m_famille);
    QCOMPARE(elements(*c.ComboBoxDossier), QStringList{u"1 , Famille"_s});
    QCOMPARE(c.DecesDepuis->value(), 0);
    QCOMPARE(c.ParamMariages->itemIndex(), 0);
    QCOMPARE(fenetre->SQLQueryNaissances().rowCount(), 5);
    QCOMPARE(fenetre->SQLQueryNaissances().indexCourant(), 1);
}

void TestPageParametres::parcourir_data()
{
    QTest::addColumn<QString>("choisie");
    QTest::addColumn<QString>("attendu");

    QTest::newRow("fichier choisi") << u"/données/Arbre Noël.fdb"_s << u"/données/Arbre Noël.fdb"_s;
    QTest::newRow("annulé") << QString() << u"/ancien/chemin.gdb"_s;
}

// The browse button opens the file dialog on the current path; the chosen
// file replaces the text, a cancelled dialog leaves it.
void TestPageParametres::parcourir()
{
    QFETCH(QString, choisie);
    QFETCH(QString, attendu);

    const std::unique_ptr<TFMain> fenetre = m_banc->ouvrir();
    CONTROLES(c, *fenetre);
    c.FileNameBase->setText(u"/ancien/chemin.gdb"_s);
    m_banc->baseChoisie = choisie;
    auto* bouton = c.FileNameBase->findChild<QToolButton*>();
    QVERIFY(bouton);

    bouton->click();

    QCOMPARE(m_banc->vu.dialoguesFichier, QStringList{u"/ancien/chemin.gdb"_s});
    QCOMPARE(c.FileNameBase->text(), attendu);
    QCOMPARE(m_banc->vu.erreurs, QStringList());
}

void TestPageParametres::connecterEffaceLeTexteSaisi_data()
{
    QTest::addColumn<bool>("avecElements");

    // A failed start leaves the selector without items.
    QTest::newRow("sans éléments") << false;
    QTest::newRow("avec l'élément du dossier enregistré") << true;
}

// "Connecter" on a database without dossiers clears the selector's items
// and its text, also a text typed over none of them; "Enregistrer" then
// stores no dossier key, and the next start falls back to dossier 1.
void TestPageParametres::connecterEffaceLeTexteSaisi()
{
    QFETCH(bool, avecElements);

    const QString vide = m_dossier->filePath(u"vide.fdb"_s);
    CREER_BASE(vide, {});
    if (avecElements)
        m_banc->enregistrer(parametres(m_famille));
    const std::unique_ptr<TFMain> fenetre = m_banc->ouvrir();
    CONTROLES(c, *fenetre);
    QCOMPARE(c.ComboBoxDossier->count(), avecElements ? 1 : 0);
    auto* champ = c.FileNameBase->findChild<QLineEdit*>();
    QVERIFY(champ);
    saisir(*champ, vide);
    QLineEdit* dossier = c.ComboBoxDossier->lineEdit();
    QVERIFY(dossier);
    saisir(*dossier, u"5 , Saisi"_s);
    QCOMPARE(c.ComboBoxDossier->currentText(), u"5 , Saisi"_s);

    c.BoutonBase->click();

    QCOMPARE(m_banc->vu.messages, QStringList());
    QCOMPARE(m_banc->vu.erreurs, QStringList());
    QCOMPARE(c.ComboBoxDossier->count(), 0);
    QCOMPARE(c.ComboBoxDossier->currentText(), QString());

    c.BoutonEnregistrer->click();

    QCOMPARE(m_banc->vu.erreurs, QStringList());
    QCOMPARE(m_banc->valeurStockee("NumDossier"), "");
    QCOMPARE(m_banc->valeurStockee("NomDossier"), "");
    QCOMPARE(elements(*c.ComboBoxDossier), QStringList{u"1 , "_s});
}

void TestPageParametres::ouvertureSessionAuDemarrage_data()
{
    QTest::addColumn<bool>("entree");
    QTest::addColumn<bool>("avecBase");

    QTest::newRow("entrée, base ouverte") << true << true;
    QTest::newRow("entrée, sans base") << true << false;
    QTest::newRow("pas d'entrée, base ouverte") << false << true;
    QTest::newRow("pas d'entrée, sans base") << false << false;
}

// The checkbox shows whether the log-on entry exists, whatever the start-up
// made of the database.
void TestPageParametres::ouvertureSessionAuDemarrage()
{
    QFETCH(bool, entree);
    QFETCH(bool, avecBase);

    if (entree)
        LancementOuvertureSession(m_banc->entreeOuvertureSession(), m_banc->programmeLance).creer();
    if (avecBase)
        m_banc->enregistrer(parametres(m_famille));
    const std::unique_ptr<TFMain> fenetre = m_banc->ouvrir();
    CONTROLES(c, *fenetre);

    QCOMPARE(fenetre->IBConnection1().estConnectee(), avecBase);
    QCOMPARE(c.CheckBoxOuvertureSession->isChecked(), entree);
    QCOMPARE(c.CheckBoxOuvertureSession->text(), u"Lancer Calendrino à l'ouverture de session"_s);
    QCOMPARE(m_banc->vu.erreurs, QStringList());
}

// Ticked, "Enregistrer" writes the entry, whose Exec line a desktop's
// launcher runs: this program with a wait of 60 seconds. A new window reads
// it back; unticked, "Enregistrer" removes it. The six settings are stored
// as they would be without it.
void TestPageParametres::enregistrerOuvertureSession()
{
    const QString programme = m_dossier->filePath(u"calendrino"_s);
    QVERIFY(ecrireProgrammeTemoin(programme));
    m_banc->programmeLance = programme;
    const std::unique_ptr<TFMain> fenetre = ouvrirEnMars();
    CONTROLES(c, *fenetre);
    QVERIFY(!c.CheckBoxOuvertureSession->isChecked());
    c.BoutonEnregistrer->click();
    const QByteArray sansEntree = contenuFichier(m_banc->fichierRegistre());
    QVERIFY(!QFileInfo::exists(m_banc->entreeOuvertureSession()));

    c.CheckBoxOuvertureSession->click();
    c.BoutonEnregistrer->click();

    QCOMPARE(m_banc->vu.erreurs, QStringList());
    QCOMPARE(contenuFichier(m_banc->fichierRegistre()), sansEntree);
    QVERIFY(QFileInfo(m_banc->entreeOuvertureSession()).isFile());
    QVERIFY(c.CheckBoxOuvertureSession->isChecked());
    const QString texte = QString::fromUtf8(contenuFichier(m_banc->entreeOuvertureSession()));
    QVERIFY2(texte.contains(u"\nExec="_s + programme + u" 60\n"_s), qPrintable(texte));

    EXIGER_OUTIL(CALENDRINO_GIO, "libglib2.0-bin");
    const QString marque = m_dossier->filePath(u"lance.txt"_s);
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(u"MARQUE"_s, marque);
    QProcess gio;
    gio.setProcessEnvironment(environnement);
    gio.setProcessChannelMode(QProcess::MergedChannels);
    gio.start(QStringLiteral(CALENDRINO_GIO), {u"launch"_s, m_banc->entreeOuvertureSession()});
    QVERIFY(gio.waitForFinished());
    QVERIFY2(gio.exitCode() == 0, gio.readAll().constData());
    QTRY_VERIFY_WITH_TIMEOUT(contenuFichier(marque).endsWith("\n60\n"), 30000);
    QCOMPARE(QString::fromUtf8(contenuFichier(marque)), programme + u"\n60\n"_s);

    {
        const std::unique_ptr<TFMain> relue = m_banc->ouvrir();
        CONTROLES(r, *relue);
        QVERIFY(r.CheckBoxOuvertureSession->isChecked());
    }

    c.CheckBoxOuvertureSession->click();
    c.BoutonEnregistrer->click();

    QCOMPARE(m_banc->vu.erreurs, QStringList());
    QVERIFY(!QFileInfo::exists(m_banc->entreeOuvertureSession()));
    QVERIFY(!c.CheckBoxOuvertureSession->isChecked());
    QCOMPARE(contenuFichier(m_banc->fichierRegistre()), sansEntree);
}

// "Annuler" shows again whether the entry exists, whatever was ticked.
void TestPageParametres::annulerRemontreLOuvertureSession()
{
    const std::unique_ptr<TFMain> fenetre = ouvrirEnMars();
    CONTROLES(c, *fenetre);
    const LancementOuvertureSession lancement(m_banc->entreeOuvertureSession(),
                                              m_banc->programmeLance);

    c.CheckBoxOuvertureSession->setChecked(true);
    c.BoutonAnnuler->click();
    QVERIFY(!c.CheckBoxOuvertureSession->isChecked());
    QVERIFY(!lancement.existe());

    lancement.creer();
    c.CheckBoxOuvertureSession->setChecked(false);
    c.BoutonAnnuler->click();
    QVERIFY(c.CheckBoxOuvertureSession->isChecked());
    QVERIFY(lancement.existe());
    QCOMPARE(m_banc->vu.erreurs, QStringList());
}

void TestPageParametres::ouvertureSessionImpossible_data()
{
    QTest::addColumn<bool>("cocher");
    QTest::addColumn<QString>("debut");

    QTest::newRow("écriture") << true << u"Impossible d'écrire "_s;
    QTest::newRow("suppression") << false << u"Impossible de supprimer "_s;
}

// An entry that cannot be written or removed (a folder stands at its name)
// is reported as any failure; the settings are stored all the same, and the
// page stays as the user left it, so that "Enregistrer" can be tried again.
void TestPageParametres::ouvertureSessionImpossible()
{
    QFETCH(bool, cocher);
    QFETCH(QString, debut);

    const std::unique_ptr<TFMain> fenetre = ouvrirEnMars();
    CONTROLES(c, *fenetre);
    const QString occupe = m_banc->entreeOuvertureSession() + u"/occupe"_s;
    QVERIFY(QDir().mkpath(occupe));
    c.CheckBoxOuvertureSession->setChecked(cocher);
    c.DecesDepuis->setValue(10);

    c.BoutonEnregistrer->click();

    QCOMPARE(m_banc->vu.erreurs.size(), 1);
    QVERIFY2(m_banc->vu.erreurs.at(0).startsWith(debut + m_banc->entreeOuvertureSession()),
             qPrintable(m_banc->vu.erreurs.at(0)));
    QCOMPARE(m_banc->valeurStockee("DecesDepuis"), "10");
    QCOMPARE(c.CheckBoxOuvertureSession->isChecked(), cocher);
    QCOMPARE(c.ComboBoxMois->currentIndex(), 2);

    QVERIFY(QDir(m_banc->entreeOuvertureSession()).removeRecursively());
    c.BoutonEnregistrer->click();

    QCOMPARE(m_banc->vu.erreurs.size(), 1);
    QCOMPARE(QFileInfo(m_banc->entreeOuvertureSession()).isFile(), cocher);
    QCOMPARE(c.CheckBoxOuvertureSession->isChecked(), cocher);
    QCOMPARE(c.ComboBoxMois->currentIndex(), 1);
}

// The program's own entry is the current user's autostart entry, and starts
// this very program.
void TestPageParametres::ouvertureSessionDuProgramme()
{
    const VariableTemporaire configuration("XDG_CONFIG_HOME", m_dossier->filePath(u"config"_s));
    const LancementOuvertureSession lancement = ServicesFenetre().ouvertureSession();
    QCOMPARE(lancement.fichier(), m_dossier->filePath(u"config/autostart/calendrino.desktop"_s));
    QCOMPARE(lancement.commande(), QCoreApplication::applicationFilePath() + u" 60"_s);
}

QTEST_MAIN(TestPageParametres)
#include "tst_pageparametres.moc"
