#include "tests/serveur/Juin2009.h"
#include "tests/serveur/ReglagesServeur.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/ContenuBase.h"
#include "tests/support/FichiersDeTest.h"
#include "tests/support/ServeurFirebird.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

namespace {

const QString kMotDePasse = QString::fromLatin1(ServeurFirebird::motDePasse);
const QString kErreurBase = u"Erreur BASE : Impossible de se connecter cette base"_s;
// Far more than any run below needs; only a hung program reaches it.
constexpr int kDelaiMaximal = 120000;
// After the launch, in the late-start case.
constexpr int kDemarrageTardif = 7000;

struct Resultat
{
    int statut = -1;
    QByteArray sortie;
    QString erreurs;
};

// Every row of a list of a one-month JSON export, its `champs` separated by
// blanks.
QStringList lignes(const QByteArray& json, const QString& liste, const QStringList& champs)
{
    QStringList resultat;
    const QJsonArray entrees = QJsonDocument::fromJson(json).object().value(liste).toArray();
    for (const QJsonValue& entree : entrees) {
        QStringList valeurs;
        for (const QString& champ : champs)
            valeurs << entree.toObject().value(champ).toVariant().toString();
        resultat << valeurs.join(u' ');
    }
    return resultat;
}

} // namespace

// calendrino-cli, run as a program, against a real Firebird server that
// starts late, never starts or refuses the login. Its clock and the
// server's start at 21 June 2009 (faketime).
class TestCliServeur : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void demarrageTardif();
    void serveurJamaisDemarre();
    void connexion_data();
    void connexion();
    void baseJamaisEcrite();

private:
    // Runs calendrino-cli with `arguments` and the test's settings file;
    // `pendant` runs once it has started, in the event loop that waits for it.
    Resultat lancer(const QStringList& arguments, const QProcessEnvironment& environnement,
                    const std::function<void()>& pendant = {});
    QProcessEnvironment environnement() const;

    QTemporaryDir m_dossier;
    QString m_nomBase;
    QString m_nomBaseHote;
    QString m_registre;
    QStringList m_contenuInitial;
    ServeurFirebird m_serveur;
};

void TestCliServeur::initTestCase()
{
    QVERIFY2(QFileInfo(QStringLiteral(CALENDRINO_CLI)).isExecutable(),
             "calendrino-cli n'est pas construit : " CALENDRINO_CLI);
    QVERIFY(m_dossier.isValid());
    const QString fichier = m_dossier.filePath(u"serveur.fdb"_s);
    CREER_BASE(fichier, {QStringLiteral(CALENDRINO_FIXTURE_SERVEUR)});
    VERIFIER_SERVEUR(m_serveur.preparer());
    VERIFIER_SERVEUR(m_serveur.demarrer());
    m_nomBase = m_serveur.nomBase(fichier);
    m_nomBaseHote = m_serveur.nomBase(m_dossier.filePath(u"genovera.fdb"_s));
    VERIFIER_SERVEUR(lireContenuBase(m_nomBase, kMotDePasse, m_contenuInitial));
}

// The program's settings name the database on the server; the host keys
// name a file the server does not have.
void TestCliServeur::init()
{
    static int compteur = 0;
    m_registre = m_dossier.filePath(u"registre-%1.reg"_s.arg(++compteur));
    ecrireReglages(m_registre, m_nomBase, m_nomBaseHote);
}

QProcessEnvironment TestCliServeur::environnement() const
{
    // The test's own, faketime included, without login settings: the
    // program's defaults are the server's SYSDBA login.
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(u"CALENDRINO_REGISTRE"_s, m_registre);
    environnement.remove(u"ISC_USER"_s);
    environnement.remove(u"ISC_PASSWORD"_s);
    return environnement;
}

Resultat TestCliServeur::lancer(const QStringList& arguments,
                                const QProcessEnvironment& environnement,
                                const std::function<void()>& pendant)
{
    Resultat resultat;
    QProcess cli;
    cli.setProcessEnvironment(environnement);
    QSignalSpy fin(&cli, &QProcess::finished);
    cli.start(QStringLiteral(CALENDRINO_CLI), arguments);
    if (!cli.waitForStarted()) {
        resultat.erreurs = cli.errorString();
        return resultat;
    }
    if (pendant)
        pendant();
    if (!fin.wait(kDelaiMaximal)) {
        cli.kill();
        cli.waitForFinished();
        resultat.erreurs =
            u"calendrino-cli ne s'est pas terminé :\n"_s +
            QString::fromUtf8(cli.readAllStandardOutput() + cli.readAllStandardError());
        return resultat;
    }
    resultat.statut = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    resultat.sortie = cli.readAllStandardOutput();
    resultat.erreurs = QString::fromUtf8(cli.readAllStandardError());
    return resultat;
}

// Launched with --attendre 20 while the server is down, the server up some
// seven seconds later: the retries reach it, and the lists come out.
void TestCliServeur::demarrageTardif()
{
    VERIFIER_SERVEUR(m_serveur.arreter());
    QString demarrageRate;
    QTimer demarrage;
    demarrage.setSingleShot(true);
    connect(&demarrage, &QTimer::timeout, this, [&] { demarrageRate = m_serveur.demarrer(); });

    const Resultat resultat = lancer({u"--attendre"_s, u"20"_s, u"--format"_s, u"json"_s},
                                     environnement(), [&] { demarrage.start(kDemarrageTardif); });

    QVERIFY2(demarrageRate.isEmpty(), qPrintable(demarrageRate));
    QVERIFY2(resultat.statut == 0, qPrintable(resultat.erreurs));
    QCOMPARE(resultat.erreurs, QString());
    QCOMPARE(lignes(resultat.sortie, u"naissances"_s,
                    {u"jour"_s, u"nom"_s, u"prenom"_s, u"annee"_s, u"age"_s}),
             Juin2009::naissances);
    QCOMPARE(lignes(resultat.sortie, u"mariages"_s, {u"jour"_s, u"mari"_s, u"femme"_s, u"annee"_s}),
             Juin2009::mariages);
    QCOMPARE(lignes(resultat.sortie, u"deces"_s,
                    {u"jour"_s, u"nom"_s, u"prenom"_s, u"annee"_s, u"age"_s}),
             Juin2009::deces);
    // Reached with its own settings: no host fallback.
    QCOMPARE(nomBaseEnregistre(m_registre), m_nomBase);
}

// With --attendre 12 and no server: two attempts and two waits, the host
// fallback for this run, then status 1 and the connection message with the
// reason; the settings are left as they were.
void TestCliServeur::serveurJamaisDemarre()
{
    const QByteArray avant = contenuFichier(m_registre);
    VERIFIER_SERVEUR(m_serveur.arreter());
    const Resultat resultat = lancer({u"--attendre"_s, u"12"_s}, environnement());
    VERIFIER_SERVEUR(m_serveur.demarrer());

    QCOMPARE(resultat.statut, 1);
    QCOMPARE(resultat.sortie, QByteArray());
    QVERIFY2(resultat.erreurs.startsWith(u"%1 « %2 »"_s.arg(kErreurBase, m_nomBase)),
             qPrintable(resultat.erreurs));
    QVERIFY2(resultat.erreurs.contains(u"Unable to complete network request"_s),
             qPrintable(resultat.erreurs));
    QCOMPARE(contenuFichier(m_registre), avant);
}

void TestCliServeur::connexion_data()
{
    QTest::addColumn<std::optional<QString>>("utilisateur");
    QTest::addColumn<std::optional<QString>>("motDePasse");
    QTest::addColumn<int>("statut");

    QTest::newRow("identifiants par défaut")
        << std::optional<QString>() << std::optional<QString>() << 0;
    QTest::newRow("identifiants du client")
        << std::optional(u"SYSDBA"_s) << std::optional(kMotDePasse) << 0;
    QTest::newRow("mauvais mot de passe")
        << std::optional<QString>() << std::optional(u"Sésame-7fQ2"_s) << 1;
    QTest::newRow("utilisateur inconnu")
        << std::optional(u"GERMAINE"_s) << std::optional<QString>() << 1;
}

// A login that the server refuses is a connection failure like any other:
// status 1 and the message with the server's reason, never the password;
// after the host fallback, tried for this run only, the settings are as
// they were.
void TestCliServeur::connexion()
{
    const QByteArray avant = contenuFichier(m_registre);
    QFETCH(std::optional<QString>, utilisateur);
    QFETCH(std::optional<QString>, motDePasse);
    QFETCH(int, statut);

    QProcessEnvironment environnement = this->environnement();
    if (utilisateur)
        environnement.insert(u"ISC_USER"_s, *utilisateur);
    if (motDePasse)
        environnement.insert(u"ISC_PASSWORD"_s, *motDePasse);
    const Resultat resultat = lancer({u"--format"_s, u"json"_s}, environnement);

    QCOMPARE(resultat.statut, statut);
    if (statut == 0) {
        QCOMPARE(resultat.erreurs, QString());
        QCOMPARE(
            lignes(resultat.sortie, u"mariages"_s, {u"jour"_s, u"mari"_s, u"femme"_s, u"annee"_s}),
            Juin2009::mariages);
    } else {
        QCOMPARE(resultat.sortie, QByteArray());
        QVERIFY2(resultat.erreurs.startsWith(u"%1 « %2 »"_s.arg(kErreurBase, m_nomBase)),
                 qPrintable(resultat.erreurs));
        QVERIFY2(resultat.erreurs.contains(u"Your user name and password are not defined"_s),
                 qPrintable(resultat.erreurs));
        QVERIFY(!resultat.erreurs.contains(kMotDePasse));
        if (motDePasse)
            QVERIFY(!resultat.erreurs.contains(*motDePasse));
    }
    QCOMPARE(contenuFichier(m_registre), avant);
}

// After all of the above, the database holds what it held at the start.
void TestCliServeur::baseJamaisEcrite()
{
    QStringList contenu;
    VERIFIER_SERVEUR(lireContenuBase(m_nomBase, kMotDePasse, contenu));
    QCOMPARE(contenu, m_contenuInitial);
}

QTEST_GUILESS_MAIN(TestCliServeur)
#include "tst_cliserveur.moc"
