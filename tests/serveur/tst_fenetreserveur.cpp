#include "tests/serveur/Juin2009.h"
#include "tests/serveur/ReglagesServeur.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/ContenuBase.h"
#include "tests/support/FichiersDeTest.h"
#include "tests/support/ServeurFirebird.h"
#include "tests/support/VariableTemporaire.h"
#include "ui/ChampFichier.h"
#include "ui/Unit1.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

namespace {

const QString kInvite = u"Sélectionnez ou saisissez ici votre base de données"_s;
const QString kErreurBase = u"Erreur BASE : Impossible de se connecter cette base"_s;
const QString kMotDePasse = QString::fromLatin1(ServeurFirebird::motDePasse);
const QDateTime kMaintenant(QDate(2009, 6, 21), QTime(10, 0));
constexpr int kSecondesParAttente = 5;

// Every row of a list, its columns separated by blanks.
QStringList lignes(const ListeAnniversaires& liste, const QStringList& colonnes)
{
    QStringList resultat;
    for (int ligne = 0; ligne < liste.rowCount(); ++ligne) {
        QStringList valeurs;
        for (const QString& colonne : colonnes)
            valeurs << liste.data(liste.index(ligne, liste.record().indexOf(colonne))).toString();
        resultat << valeurs.join(u' ');
    }
    return resultat;
}

enum class Action { ChangerDeMois, DoubleCliquerUnMariage, Connecter };

} // namespace

Q_DECLARE_METATYPE(Action)

// The main window against a real Firebird server that starts late, never
// starts, refuses the login or stops while the window is open.
class TestFenetreServeur : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void demarrage_data();
    void demarrage();
    void connexionRefusee_data();
    void connexionRefusee();
    void serveurArreteFenetreOuverte_data();
    void serveurArreteFenetreOuverte();
    void baseJamaisEcrite();

private:
    // A window made with `arguments`, whose waits, messages and reports the
    // test records.
    std::unique_ptr<TFMain> creerFenetre(const QStringList& arguments);
    template <typename T> T* controle(const char* nom) const
    {
        return m_fenetre->findChild<T*>(QString::fromLatin1(nom));
    }
    QString pageVisible() const
    {
        return controle<QTabWidget>("PageControl1")->currentWidget()->objectName();
    }
    void verifierListesDeJuin();
    void agir(Action action);

    QTemporaryDir m_dossier;
    QString m_fichier;
    QString m_nomBase;
    QString m_nomBaseHote;
    QString m_registre;
    QStringList m_contenuInitial;
    ServeurFirebird m_serveur;

    std::unique_ptr<TFMain> m_fenetre;
    std::function<void()> m_pendantAttente;
    int m_attentes = 0;
    // Each wait's length: always the five seconds between two attempts.
    QList<int> m_dureesAttente;
    QStringList m_erreurs;
    QStringList m_messages;
    QStringList m_fenetresModales;
};

void TestFenetreServeur::initTestCase()
{
    QVERIFY(m_dossier.isValid());
    m_fichier = m_dossier.filePath(u"serveur.fdb"_s);
    CREER_BASE(m_fichier, {QStringLiteral(CALENDRINO_FIXTURE_SERVEUR)});
    VERIFIER_SERVEUR(m_serveur.preparer());
    VERIFIER_SERVEUR(m_serveur.demarrer());
    m_nomBase = m_serveur.nomBase(m_fichier);
    m_nomBaseHote = m_serveur.nomBase(m_dossier.filePath(u"genovera.fdb"_s));
    VERIFIER_SERVEUR(lireContenuBase(m_nomBase, kMotDePasse, m_contenuInitial));
    // The program's own defaults are the server's SYSDBA login.
    qunsetenv("ISC_USER");
    qunsetenv("ISC_PASSWORD");
}

// Each test starts from the program's settings naming the database on the
// server, and host keys naming a file the server does not have.
void TestFenetreServeur::init()
{
    static int compteur = 0;
    m_registre = m_dossier.filePath(u"registre-%1.reg"_s.arg(++compteur));
    ecrireReglages(m_registre, m_nomBase, m_nomBaseHote);

    m_pendantAttente = nullptr;
    m_attentes = 0;
    m_dureesAttente.clear();
    m_erreurs.clear();
    m_messages.clear();
    m_fenetresModales.clear();
}

void TestFenetreServeur::cleanup()
{
    m_fenetre.reset();
    VERIFIER_SERVEUR(m_serveur.demarrer());
}

std::unique_ptr<TFMain> TestFenetreServeur::creerFenetre(const QStringList& arguments)
{
    ServicesFenetre services;
    services.maintenant = [] { return kMaintenant; };
    services.attendre = [this](int millisecondes) {
        // 0 only asks whether a stop came.
        if (millisecondes == 0)
            return true;
        m_dureesAttente << millisecondes;
        ++m_attentes;
        if (m_pendantAttente)
            m_pendantAttente();
        return true;
    };
    services.message = [this](QWidget*, const QString& texte) { m_messages << texte; };
    services.erreur = [this](QWidget*, const QString& texte) { m_erreurs << texte; };
    services.choisirBase = [](QWidget*, const QString&) { return QString(); };
    services.montrerModal = [this](QDialog& fenetre) {
        m_fenetresModales << fenetre.windowTitle();
    };
    const std::string registre = m_registre.toStdString();
    services.registre = [registre] { return std::make_unique<RegistreFichier>(registre); };
    const QString entree = m_dossier.filePath(u"autostart/calendrino.desktop"_s);
    services.ouvertureSession = [entree] {
        return LancementOuvertureSession(entree, u"/usr/bin/calendrino"_s);
    };
    return std::make_unique<TFMain>(std::move(services), arguments);
}

void TestFenetreServeur::verifierListesDeJuin()
{
    QVERIFY(m_fenetre->IBConnection1().estConnectee());
    QCOMPARE(pageVisible(), u"TabSheetAnniversaires"_s);
    QCOMPARE(controle<QComboBox>("ComboBoxMois")->currentIndex(), 5);
    QCOMPARE(lignes(m_fenetre->SQLQueryNaissances(),
                    {u"JOUR"_s, u"NOM"_s, u"PRENOM"_s, u"ANNEE"_s, u"AGE"_s}),
             Juin2009::naissances);
    QCOMPARE(lignes(m_fenetre->SQLQueryMariages(), {u"JOUR"_s, u"MARI"_s, u"FEMME"_s, u"ANNEE"_s}),
             Juin2009::mariages);
    QCOMPARE(lignes(m_fenetre->SQLQueryDeces(),
                    {u"JOUR"_s, u"NOM"_s, u"PRENOM"_s, u"ANNEE"_s, u"AGE"_s}),
             Juin2009::deces);
}

void TestFenetreServeur::demarrage_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Seconds of waiting after which the server is up: 0 already at the
    // start, -1 never.
    QTest::addColumn<int>("serveurPretApres");
    QTest::addColumn<int>("attentes");
    QTest::addColumn<int>("tentative");
    QTest::addColumn<bool>("connectee");
    QTest::addColumn<bool>("hote"); // the host program's keys name a file the server lacks

    const QString programme = u"calendrino"_s;
    // 20 s: at most four attempts. Down at 0 and 5 s, up at 10 s: three
    // attempts, two waits, and the counter jumps to N + 1 = 5.
    QTest::newRow("démarrage tardif, 20 s")
        << QStringList{programme, u"20"_s} << 7 << 2 << 5 << true << true;
    QTest::newRow("serveur déjà prêt, 20 s")
        << QStringList{programme, u"20"_s} << 0 << 0 << 5 << true << true;
    // 60 s: twelve attempts at most; up at 25 s, the sixth.
    QTest::newRow("démarrage tardif, 60 s")
        << QStringList{programme, u"60"_s} << 23 << 5 << 13 << true << true;
    // 12 s: two attempts, each followed by a wait, then the host fallback.
    QTest::newRow("jamais démarré, 12 s")
        << QStringList{programme, u"12"_s} << -1 << 2 << 3 << false << true;
    QTest::newRow("jamais démarré, sans argument")
        << QStringList{programme} << -1 << 0 << 2 << false << true;
    QTest::newRow("jamais démarré, 12 s, sans clés de l'hôte")
        << QStringList{programme, u"12"_s} << -1 << 2 << 3 << false << false;
}

// The wait-and-retry loop of the start-up against a server that is not up:
// the window counts its attempts in Tentative and waits 5 s after each
// failure; the waits here pass at once and start the server when its time
// has come.
void TestFenetreServeur::demarrage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, serveurPretApres);
    QFETCH(int, attentes);
    QFETCH(int, tentative);
    QFETCH(bool, connectee);
    QFETCH(bool, hote);

    if (!hote) {
        QVERIFY(QFile::remove(m_registre));
        ecrireReglages(m_registre, m_nomBase, {});
    }
    const QByteArray avant = contenuFichier(m_registre);
    if (serveurPretApres == 0)
        VERIFIER_SERVEUR(m_serveur.demarrer());
    else
        VERIFIER_SERVEUR(m_serveur.arreter());
    QString demarrageRate;
    m_pendantAttente = [&] {
        if (serveurPretApres > 0 && m_attentes * kSecondesParAttente >= serveurPretApres)
            demarrageRate = m_serveur.demarrer();
    };

    m_fenetre = creerFenetre(arguments);

    QVERIFY2(demarrageRate.isEmpty(), qPrintable(demarrageRate));
    QCOMPARE(m_attentes, attentes);
    QCOMPARE(m_dureesAttente, QList<int>(attentes, kSecondesParAttente * 1000));
    QCOMPARE(m_fenetre->tentative(), tentative);
    QCOMPARE(m_erreurs, QStringList());
    QCOMPARE(m_messages, QStringList());
    if (connectee) {
        verifierListesDeJuin();
        QCOMPARE(controle<QComboBox>("ComboBoxDossier")->currentText(), u"1 , Hébert"_s);
        QCOMPARE(nomBaseEnregistre(m_registre), m_nomBase);
    } else {
        QVERIFY(!m_fenetre->IBConnection1().estConnectee());
        QCOMPARE(pageVisible(), u"TabSheetParametres"_s);
        QCOMPARE(controle<ChampFichier>("FileNameBase")->text(), kInvite);
        QCOMPARE(m_fenetre->SQLQueryNaissances().rowCount(), 0);
        QCOMPARE(m_fenetre->SQLQueryMariages().rowCount(), 0);
        QCOMPARE(m_fenetre->SQLQueryDeces().rowCount(), 0);
        if (hote) {
            // The fallback took the host program's path and stored it.
            QCOMPARE(nomBaseEnregistre(m_registre), m_nomBaseHote);
        } else {
            // Nothing to take: the settings stay for the next start.
            QCOMPARE(contenuFichier(m_registre), avant);
        }
    }
}

void TestFenetreServeur::connexionRefusee_data()
{
    QTest::addColumn<std::optional<QString>>("utilisateur");
    QTest::addColumn<std::optional<QString>>("motDePasse");
    QTest::addColumn<bool>("hote");

    QTest::newRow("mauvais mot de passe")
        << std::optional<QString>() << std::optional(u"Sésame-7fQ2"_s) << true;
    QTest::newRow("utilisateur inconnu")
        << std::optional(u"GERMAINE"_s) << std::optional<QString>() << true;
    QTest::newRow("mauvais mot de passe, sans clés de l'hôte")
        << std::optional<QString>() << std::optional(u"Sésame-7fQ2"_s) << false;
}

// A login that the server refuses is a connection failure like any other:
// at start-up the prompt on the parameters page, on "Connecter" the
// program's message; the password shows nowhere and is stored nowhere.
void TestFenetreServeur::connexionRefusee()
{
    QFETCH(std::optional<QString>, utilisateur);
    QFETCH(std::optional<QString>, motDePasse);
    QFETCH(bool, hote);

    if (!hote) {
        QVERIFY(QFile::remove(m_registre));
        ecrireReglages(m_registre, m_nomBase, {});
    }
    const QByteArray avant = contenuFichier(m_registre);
    {
        const VariableTemporaire variableUtilisateur("ISC_USER", utilisateur);
        const VariableTemporaire variableMotDePasse("ISC_PASSWORD", motDePasse);
        m_fenetre = creerFenetre({u"calendrino"_s, u"5"_s});
        QCOMPARE(m_attentes, 1);
        QVERIFY(!m_fenetre->IBConnection1().estConnectee());
        QCOMPARE(pageVisible(), u"TabSheetParametres"_s);
        QCOMPARE(controle<ChampFichier>("FileNameBase")->text(), kInvite);
        QCOMPARE(m_messages, QStringList());
        // Without host keys nothing is stored: the next start tries again.
        if (!hote)
            QCOMPARE(contenuFichier(m_registre), avant);

        controle<ChampFichier>("FileNameBase")->setText(m_nomBase);
        controle<QPushButton>("BoutonBase")->click();
        QCOMPARE(m_messages, QStringList{kErreurBase});
        QCOMPARE(m_erreurs, QStringList());
        QVERIFY(!m_fenetre->IBConnection1().estConnectee());
    }
    if (motDePasse) {
        QFile registre(m_registre);
        QVERIFY(registre.open(QIODevice::ReadOnly));
        QVERIFY(!QString::fromUtf8(registre.readAll()).contains(*motDePasse));
        QVERIFY(!controle<ChampFichier>("FileNameBase")->text().contains(*motDePasse));
    }

    // With the right login the same path opens and lists its dossiers.
    controle<QPushButton>("BoutonBase")->click();
    QCOMPARE(m_messages, QStringList{kErreurBase});
    QCOMPARE(m_erreurs, QStringList());
    QVERIFY(m_fenetre->IBConnection1().estConnectee());
    QComboBox* dossiers = controle<QComboBox>("ComboBoxDossier");
    QCOMPARE(dossiers->count(), 2);
    QCOMPARE(dossiers->itemText(0), u"1 , Hébert"_s);
    QCOMPARE(dossiers->itemText(1), u"2 , Dupré"_s);
}

void TestFenetreServeur::agir(Action action)
{
    switch (action) {
    case Action::ChangerDeMois: {
        QComboBox* mois = controle<QComboBox>("ComboBoxMois");
        mois->setCurrentIndex((mois->currentIndex() + 1) % mois->count());
        break;
    }
    case Action::DoubleCliquerUnMariage: {
        auto* grille = controle<QAbstractItemView>("dbGridMariages");
        const QRect cellule = grille->visualRect(grille->model()->index(0, 1));
        QVERIFY(cellule.isValid());
        QTest::mouseDClick(grille->viewport(), Qt::LeftButton, {}, cellule.center());
        break;
    }
    case Action::Connecter:
        controle<QPushButton>("BoutonBase")->click();
        break;
    }
}

void TestFenetreServeur::serveurArreteFenetreOuverte_data()
{
    QTest::addColumn<Action>("action");
    // The standard report with the driver's text of a lost connection, or
    // the program's own message.
    QTest::addColumn<bool>("rapportStandard");

    QTest::newRow("changement de mois") << Action::ChangerDeMois << true;
    QTest::newRow("double-clic sur un mariage") << Action::DoubleCliquerUnMariage << true;
    QTest::newRow("Connecter") << Action::Connecter << false;
}

// The server stops under an open window: each action that needs it fails
// with a report, the window goes on, and once the server is back "Annuler"
// brings the lists back.
void TestFenetreServeur::serveurArreteFenetreOuverte()
{
    QFETCH(Action, action);
    QFETCH(bool, rapportStandard);

    m_fenetre = creerFenetre({u"calendrino"_s});
    m_fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fenetre.get()));
    verifierListesDeJuin();
    if (QTest::currentTestFailed())
        return;

    VERIFIER_SERVEUR(m_serveur.arreter());
    // Twice: the first failure leaves the window able to take the next one.
    for (int fois = 1; fois <= 2; ++fois) {
        agir(action);
        if (rapportStandard) {
            QCOMPARE(m_erreurs.size(), fois);
            QVERIFY2(m_erreurs.last().contains(u"connection"_s, Qt::CaseInsensitive),
                     qPrintable(m_erreurs.last()));
            QCOMPARE(m_messages, QStringList());
        } else {
            QCOMPARE(m_messages, QStringList(fois, kErreurBase));
            QCOMPARE(m_erreurs, QStringList());
        }
    }
    QCOMPARE(m_fenetresModales, QStringList());
    QVERIFY(m_fenetre->isVisible());

    VERIFIER_SERVEUR(m_serveur.demarrer());
    const qsizetype erreurs = m_erreurs.size();
    const qsizetype messages = m_messages.size();
    controle<QPushButton>("BoutonAnnuler")->click();
    QCOMPARE(m_erreurs.size(), erreurs);
    QCOMPARE(m_messages.size(), messages);
    QCOMPARE(m_attentes, 0);
    verifierListesDeJuin();
}

// After all of the above, the database holds what it held at the start.
void TestFenetreServeur::baseJamaisEcrite()
{
    QStringList contenu;
    VERIFIER_SERVEUR(lireContenuBase(m_nomBase, kMotDePasse, contenu));
    QCOMPARE(contenu, m_contenuInitial);
}

QTEST_MAIN(TestFenetreServeur)
#include "tst_fenetreserveur.moc"
