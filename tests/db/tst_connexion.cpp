/*
 * Tests Connexion against database files built once per test case. It covers failed connections
 * and their messages, credentials taken from ISC_USER and ISC_PASSWORD, the attachment's character
 * set and dialect, Latin-1 texts read back exactly, one transaction per connection, and
 * disconnection closing the lists and committing. The valeur helper runs a one-value statement and
 * turns any failure into ErreurBase, so a check fails with the driver's text.
 */
#include "db/Connexion.h"
#include "db/ErreurBase.h"
#include "db/Identifiants.h"
#include "db/ListeAnniversaires.h"
#include "db/ListeDossiers.h"
#include "db/RequeteEnfants.h"
#include "db/RequetesAnniversaires.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/VariableTemporaire.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

namespace {

// The single value of a statement run on the connection, in its transaction
// when one is active.
QVariant valeur(Connexion& connexion, const QString& sql)
{
    QSqlQuery requete(connexion.base());
    // A statement that fails or returns no row throws, so a caller never compares an empty
    // QVariant by mistake.
    if (!requete.exec(sql) || !requete.next())
        throw ErreurBase(requete.lastError().text());
    return requete.value(0);
}

} // namespace

// The connection and its transaction on real database files.
class TestConnexion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void connexionImpossible_data();
    void connexionImpossible();
    void identifiants_data();
    void identifiants();
    void utilisateur_data();
    void utilisateur();
    void dialecteEtJeuDeCaracteres();
    void textesLatin1_data();
    void textesLatin1();
    void transactionDemarreeUneFois();
    void transactionSurBaseFermee();
    void deconnexionFermeToutEtValide();
    void deconnexionSansConnexion();
    void deuxConnexionsEnsemble();

private:
    // The family database built by initTestCase; every slot that opens it shares this one file.
    QString cheminFamille() const { return m_dossier.filePath(u"famille.fdb"_s); }

    QTemporaryDir m_dossier;
};

void TestConnexion::initTestCase()
{
    QVERIFY(m_dossier.isValid());
    CREER_BASE(cheminFamille(), {u"famille.sql"_s});
}

void TestConnexion::connexionImpossible_data()
{
    QTest::addColumn<QString>("nomBase");
    QTest::addColumn<QString>("indice");

    // The path must appear in the message, so the file that failed is named.
    const QString absent = m_dossier.filePath(u"absente.fdb"_s);
    QTest::newRow("fichier absent") << absent << absent;

    const QString texte = m_dossier.filePath(u"texte.fdb"_s);
    QFile fichier(texte);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    // 64 KiB of text: a file that exists but is not a database.
    fichier.write(QByteArray(64 * 1024, 'x'));
    fichier.close();
    QTest::newRow("pas une base") << texte << texte;

    QTest::newRow("hôte introuvable") << u"inet://hote.invalid/base.fdb"_s << u"hote.invalid"_s;
    // An empty name fails too, with a message that mentions the open step.
    QTest::newRow("nom vide") << QString() << u"open"_s;
}

void TestConnexion::connexionImpossible()
{
    QFETCH(QString, nomBase);
    QFETCH(QString, indice);

    const QString motDePasse = u"mot-de-passe-témoin"_s;
    // The password variable holds a known marker, so the check below can tell whether the message
    // repeats it.
    const VariableTemporaire variable("ISC_PASSWORD", motDePasse);
    Connexion connexion;
    connexion.definirNomBase(nomBase);
    QString message;
    try {
        connexion.connecter();
    } catch (const ErreurBase& erreur) {
        message = erreur.message();
    }
    QVERIFY2(!message.trimmed().isEmpty(), "la connexion aurait dû échouer avec un message");
    QVERIFY2(message.contains(indice), qPrintable(message));
    QVERIFY(!message.contains(motDePasse));
    QVERIFY(!connexion.estConnectee());
    // A failed connection keeps the name it was given.
    QCOMPARE(connexion.nomBase(), nomBase);
}

void TestConnexion::identifiants_data()
{
    QTest::addColumn<std::optional<QString>>("iscUser");
    QTest::addColumn<std::optional<QString>>("iscPassword");
    QTest::addColumn<QString>("utilisateur");
    QTest::addColumn<QString>("motDePasse");

    const std::optional<QString> absente;
    QTest::newRow("par défaut") << absente << absente << u"SYSDBA"_s << u"plumewood"_s;
    // An empty variable counts as unset, so the defaults apply, as when both variables are absent.
    QTest::newRow("variables vides")
        << std::optional(QString()) << std::optional(QString()) << u"SYSDBA"_s << u"plumewood"_s;
    QTest::newRow("variables du client")
        << std::optional(u"marie"_s) << std::optional(u"clé secrète"_s) << u"marie"_s
        << u"clé secrète"_s;
}

void TestConnexion::identifiants()
{
    QFETCH(std::optional<QString>, iscUser);
    QFETCH(std::optional<QString>, iscPassword);
    QFETCH(QString, utilisateur);
    QFETCH(QString, motDePasse);

    const VariableTemporaire variableUtilisateur("ISC_USER", iscUser);
    const VariableTemporaire variableMotDePasse("ISC_PASSWORD", iscPassword);
    const Identifiants lus = identifiantsConnexion();
    QCOMPARE(lus.utilisateur, utilisateur);
    QCOMPARE(lus.motDePasse, motDePasse);
}

void TestConnexion::utilisateur_data()
{
    QTest::addColumn<std::optional<QString>>("iscUser");
    QTest::addColumn<QString>("attendu");

    // A local file is opened by the user's engine with its own login,
    // whatever the variables meant for a server say.
    QTest::newRow("par défaut") << std::optional<QString>() << u"SYSDBA"_s;
    QTest::newRow("variable vide") << std::optional(QString()) << u"SYSDBA"_s;
    QTest::newRow("ISC_USER") << std::optional(u"CALENDRINO"_s) << u"SYSDBA"_s;
}

void TestConnexion::utilisateur()
{
    QFETCH(std::optional<QString>, iscUser);
    QFETCH(QString, attendu);

    const VariableTemporaire variable("ISC_USER", iscUser);
    Connexion connexion;
    connexion.definirNomBase(cheminFamille());
    connexion.connecter();
    QCOMPARE(valeur(connexion, u"select current_user from rdb$database"_s).toString(), attendu);
}

void TestConnexion::dialecteEtJeuDeCaracteres()
{
    Connexion connexion;
    connexion.definirNomBase(cheminFamille());
    connexion.connecter();
    // Qt's driver attaches with UTF8 whatever it is asked; the server converts
    // the ISO8859_1 texts (textesLatin1 checks they arrive unchanged).
    QCOMPARE(valeur(connexion, u"select trim(c.rdb$character_set_name) from mon$attachments a "
                               u"join rdb$character_sets c on "
                               u"c.rdb$character_set_id = a.mon$character_set_id "
                               u"where a.mon$attachment_id = current_connection"_s)
                 .toString(),
             u"UTF8"_s);
    // Dialect 3 divides integers exactly as integers (dialect 1 would give 0.5).
    QCOMPARE(valeur(connexion, u"select 1/2 from rdb$database"_s).toDouble(), 0.0);
}

void TestConnexion::textesLatin1_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("attendu");

    // %1 picks the column and %2 the record key, so each row reads one accented text together with
    // its length in bytes.
    const QString individu = u"select %1, octet_length(%1) from individu where cle_fiche = %2"_s;
    QTest::newRow("È") << individu.arg(u"nom"_s).arg(30) << u"LEFÈVRE"_s;
    QTest::newRow("é") << individu.arg(u"prenom"_s).arg(30) << u"Hélène"_s;
    QTest::newRow("Ç") << individu.arg(u"nom"_s).arg(3) << u"GARÇON"_s;
    QTest::newRow("Â") << individu.arg(u"nom"_s).arg(31) << u"CHÂTEAU"_s;
    QTest::newRow("É") << individu.arg(u"prenom"_s).arg(20) << u"Émile"_s;
    QTest::newRow("ï") << individu.arg(u"prenom"_s).arg(4) << u"Anaïs"_s;
    QTest::newRow("ë") << individu.arg(u"prenom"_s).arg(5) << u"Noël"_s;
    QTest::newRow("è, ç dans un dossier")
        << u"select nom_dossier, octet_length(nom_dossier) from dossier where cle_dossier = 12"_s
        << u"Lefèvre et Garçon"_s;
    QTest::newRow("é, à dans un événement")
        << u"select ev_fam_description, octet_length(ev_fam_description) "
           u"from evenements_fam where ev_fam_clef = 2"_s
        << u"Célébré à l'église Saint-Macre"_s;
    const QString ville =
        u"select ev_ind_ville, octet_length(ev_ind_ville) from evenements_ind where ev_ind_clef = %1"_s;
    // City names come from the individual events table, which has its own key.
    QTest::newRow("ê dans une ville") << ville.arg(5) << u"Forêt-la-Folie"_s;
    QTest::newRow("â dans une ville") << ville.arg(3) << u"Château-Thierry"_s;
}

// The database holds one byte per accented letter (ISO8859_1), and the texts
// read back are exactly those letters.
void TestConnexion::textesLatin1()
{
    QFETCH(QString, sql);
    QFETCH(QString, attendu);

    Connexion connexion;
    connexion.definirNomBase(cheminFamille());
    connexion.connecter();
    connexion.demarrerTransaction();
    QSqlQuery requete(connexion.base());
    QVERIFY2(requete.exec(sql) && requete.next(), qPrintable(requete.lastError().text()));
    QCOMPARE(requete.value(0).toString(), attendu);
    // octet_length counts the stored bytes; with one byte per letter it equals the Latin-1 size:
    // "LEFÈVRE" is 7 letters and 7 bytes, where UTF-8 would need 8.
    QCOMPARE(requete.value(1).toInt(), attendu.toLatin1().size());
}

void TestConnexion::transactionDemarreeUneFois()
{
    Connexion connexion;
    connexion.definirNomBase(cheminFamille());
    connexion.connecter();
    // A fresh connection has no transaction until one is asked for.
    QVERIFY(!connexion.transactionActive());
    connexion.demarrerTransaction();
    QVERIFY(connexion.transactionActive());
    const QString transaction = u"select current_transaction from rdb$database"_s;
    const qint64 premiere = valeur(connexion, transaction).toLongLong();
    // A second call while a transaction is active keeps the same one, so the id read before and
    // after is equal.
    connexion.demarrerTransaction();
    QCOMPARE(valeur(connexion, transaction).toLongLong(), premiere);
}

void TestConnexion::transactionSurBaseFermee()
{
    Connexion connexion;
    connexion.definirNomBase(cheminFamille());
    // Starting a transaction without a connection throws ErreurBase and leaves no transaction
    // behind.
    QVERIFY_THROWS_EXCEPTION(ErreurBase, connexion.demarrerTransaction());
    QVERIFY(!connexion.transactionActive());
}

// Closing the connection closes the lists and the children statement and
// commits: a row written in the transaction (never by the program) is there
// at the next connection.
void TestConnexion::deconnexionFermeToutEtValide()
{
    const QString fichier = m_dossier.filePath(u"ecrite.fdb"_s);
    CREER_BASE(fichier, {u"famille.sql"_s});
    Connexion connexion;
    connexion.definirNomBase(fichier);
    connexion.connecter();
    ListeAnniversaires liste(connexion);
    liste.definirRequete(requeteNaissances(1));
    liste.lier(0, 2);
    liste.lier(1, 1);
    liste.ouvrir();
    RequeteEnfants enfants(connexion);
    // Runs the children statement as well, so disconnecting has more than the list to close; 3
    // rows come back for these arguments.
    QCOMPARE(enfants.executer(1, 3).size(), 3);
    QSqlQuery ecriture(connexion.base());
    // Written on the connection's own database handle, inside its transaction, with no commit by
    // the test.
    QVERIFY2(ecriture.exec(u"insert into dossier values (99, 'Écrit')"_s),
             qPrintable(ecriture.lastError().text()));
    // Releases the insert's query before disconnecting, so no statement of the test stays open on
    // the connection.
    ecriture = QSqlQuery();

    connexion.deconnecter();
    QVERIFY(!connexion.estConnectee());
    QVERIFY(!connexion.transactionActive());
    QVERIFY(!liste.estOuverte());
    QCOMPARE(liste.rowCount(), 0);
    // A closed list has no current row: asking for a field throws instead of returning old data.
    QVERIFY_THROWS_EXCEPTION(ErreurChampIntrouvable, liste.ligneCourante().texte(u"NOM"_s));

    connexion.connecter();
    // The row is there after reconnecting, so disconnecting committed the transaction.
    QVERIFY(listerDossiers(connexion).contains(Dossier{u"99"_s, u"Écrit"_s}));
    liste.ouvrir();
    // The list keeps its statement and bindings across the reconnection and opens again on its
    // first row.
    QCOMPARE(liste.ligneCourante().texte(u"NOM"_s), u"CHÂTEAU"_s);
}

void TestConnexion::deconnexionSansConnexion()
{
    Connexion connexion;
    // Disconnecting a connection that was never opened does nothing and throws nothing.
    connexion.deconnecter();
    QVERIFY(!connexion.estConnectee());
    connexion.definirNomBase(cheminFamille());
    connexion.connecter();
    connexion.deconnecter();
    // A second disconnect in a row is harmless too.
    connexion.deconnecter();
    QVERIFY(!connexion.estConnectee());
}

void TestConnexion::deuxConnexionsEnsemble()
{
    const QString autre = m_dossier.filePath(u"vide.fdb"_s);
    // Built from no script, this database lists no dossier rows.
    CREER_BASE(autre, {});
    Connexion famille;
    Connexion vide;
    famille.definirNomBase(cheminFamille());
    vide.definirNomBase(autre);
    famille.connecter();
    vide.connecter();
    // Each connection sees its own file while both are open: 5 dossier rows in the family base,
    // none in the other.
    QCOMPARE(listerDossiers(famille).size(), 5);
    QCOMPARE(listerDossiers(vide).size(), 0);
}

QTEST_GUILESS_MAIN(TestConnexion)
#include "tst_connexion.moc"
