/*
 * Runs one private Firebird server for the whole suite over a database file made in a temporary
 * directory, and checks it from outside: logins through the QIBASE driver, listening sockets read
 * from the /proc/net tcp tables, stop and restart, and a second server's end. Every database
 * access goes through valeur, which opens a fresh named connection, gives back one value or the
 * driver's error text, and removes the connection again. QtTest runs the slots in declaration
 * order, and arretPuisRedemarrage leaves the server running for the slot after it.
 */
#include "tests/support/BaseDeTest.h"
#include "tests/support/ContenuBase.h"
#include "tests/support/ServeurFirebird.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kMotDePasse = QString::fromLatin1(ServeurFirebird::motDePasse);

// Opens `nomBase` as `utilisateur`, runs `sql` and gives its single value,
// or the driver's error in `erreur`.
QVariant valeur(const QString& nomBase, const QString& utilisateur, const QString& motDePasse,
                const QString& sql, QString& erreur)
{
    static int compteur = 0;
    // A fresh name on each call keeps this connection apart from any other registered with the
    // driver, including one left from an earlier call.
    const QString nomConnexion = u"essai-%1"_s.arg(++compteur);
    QVariant resultat;
    {
        // The database handle lives in this inner block so that it is gone before removeDatabase,
        // which Qt warns about when a handle to the connection is still held.
        QSqlDatabase base = QSqlDatabase::addDatabase(u"QIBASE"_s, nomConnexion);
        base.setDatabaseName(nomBase);
        if (!base.open(utilisateur, motDePasse)) {
            erreur = base.lastError().text();
        } else {
            QSqlQuery requete(base);
            // A query that runs but returns no row also counts as failure, so a statement must
            // yield at least one row for erreur to stay untouched.
            if (requete.exec(sql) && requete.next())
                resultat = requete.value(0);
            else
                erreur = requete.lastError().text();
        }
        base.close();
    }
    QSqlDatabase::removeDatabase(nomConnexion);
    // On any failure resultat stays an invalid QVariant, whose toString is empty, as the failing
    // rows of connexion expect.
    return resultat;
}

bool accepteConnexions(quint16 port)
{
    QTcpSocket sonde;
    sonde.connectToHost(QHostAddress::LocalHost, port);
    return sonde.waitForConnected(2000);
}

// A port as /proc/net/tcp writes it: four upper-case hexadecimal digits.
QString portHexa(quint16 port)
{
    // Example: port 3050 is bea in base 16, padded to 0bea and upper-cased to 0BEA.
    return u"%1"_s.arg(uint{port}, 4, 16, QChar(u'0')).toUpper();
}

// The local addresses, as /proc/net/tcp* writes them, of the sockets
// listening on `port`.
QStringList adressesDEcoute(quint16 port)
{
    QStringList adresses;
    const QString suffixe = u":"_s + portHexa(port);
    for (const QString& table : {u"/proc/net/tcp"_s, u"/proc/net/tcp6"_s}) {
        QFile fichier(table);
        if (!fichier.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& ligne : fichier.readAll().split('\n')) {
            // simplified removes the leading blanks and folds the runs of spaces that align the
            // columns, so the fields split on one space; the header and the empty last line fail
            // the size or state test.
            const QStringList champs = QString::fromLatin1(ligne).simplified().split(u' ');
            // sl, local address, remote address, state (0A: listening), ...
            if (champs.size() > 3 && champs.at(3) == u"0A"_s && champs.at(1).endsWith(suffixe))
                adresses << champs.at(1);
        }
    }
    return adresses;
}

} // namespace

// The test suite's private Firebird server: who it lets in, where it
// listens, stopping and starting again, and its end with its owner.
class TestServeurFirebird : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void connexion_data();
    void connexion();
    void ecouteSeulementEnLocal();
    void arretPuisRedemarrage();
    void arreteAvecSonProprietaire();
    void contenuVoitUneEcriture();

private:
    // Declared before m_serveur, so it is destroyed after it and the temporary directory outlives
    // the server.
    QTemporaryDir m_dossier;
    QString m_fichier;
    ServeurFirebird m_serveur;
};

void TestServeurFirebird::initTestCase()
{
    QVERIFY(m_dossier.isValid());
    m_fichier = m_dossier.filePath(u"serveur.fdb"_s);
    CREER_BASE(m_fichier, {QStringLiteral(CALENDRINO_FIXTURE_SERVEUR)});
    VERIFIER_SERVEUR(m_serveur.preparer());
    VERIFIER_SERVEUR(m_serveur.demarrer());
}

void TestServeurFirebird::connexion_data()
{
    QTest::addColumn<QString>("utilisateur");
    QTest::addColumn<QString>("motDePasse");
    QTest::addColumn<QString>("attendu");
    QTest::addColumn<QString>("erreur");

    // The remote protocol proves the attachment went through the network.
    QTest::newRow("SYSDBA et son mot de passe")
        << u"SYSDBA"_s << kMotDePasse << u"SYSDBA TCPv4"_s << QString();
    QTest::newRow("mauvais mot de passe") << u"SYSDBA"_s << u"pas-le-bon"_s << QString()
                                          << u"user name and password are not defined"_s;
    QTest::newRow("utilisateur inconnu")
        << u"MARIE"_s << kMotDePasse << QString() << u"user name and password are not defined"_s;
}

void TestServeurFirebird::connexion()
{
    QFETCH(QString, utilisateur);
    QFETCH(QString, motDePasse);
    QFETCH(QString, attendu);
    QFETCH(QString, erreur);

    QString lue;
    const QVariant resultat = valeur(
        m_serveur.nomBase(m_fichier), utilisateur, motDePasse,
        u"select trim(current_user) || ' ' || trim(mon$remote_protocol) from mon$attachments "
        u"where mon$attachment_id = current_connection"_s,
        lue);
    QVERIFY2(lue.contains(erreur), qPrintable(lue));
    // contains always succeeds for an empty erreur, so this check is what ties success to an empty
    // error text and failure to a filled one.
    QCOMPARE(lue.isEmpty(), erreur.isEmpty());
    QCOMPARE(resultat.toString(), attendu);
}

void TestServeurFirebird::ecouteSeulementEnLocal()
{
    const QString boucleLocale = u"0100007F:"_s + portHexa(m_serveur.port());
    QCOMPARE(adressesDEcoute(m_serveur.port()), QStringList{boucleLocale});
}

void TestServeurFirebird::arretPuisRedemarrage()
{
    const QString nomBase = m_serveur.nomBase(m_fichier);
    const QString sql = u"select count(*) from INDIVIDU"_s;

    VERIFIER_SERVEUR(m_serveur.arreter());
    QVERIFY(!m_serveur.enMarche());
    QVERIFY(!accepteConnexions(m_serveur.port()));
    QString erreur;
    valeur(nomBase, u"SYSDBA"_s, kMotDePasse, sql, erreur);
    QVERIFY2(erreur.contains(u"Unable to complete network request"_s), qPrintable(erreur));

    VERIFIER_SERVEUR(m_serveur.demarrer());
    erreur.clear();
    // The count of 4 must come back after the restart, read from the same file.
    QCOMPARE(valeur(nomBase, u"SYSDBA"_s, kMotDePasse, sql, erreur).toInt(), 4);
    QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
}

void TestServeurFirebird::arreteAvecSonProprietaire()
{
    quint16 port = 0;
    {
        ServeurFirebird autre;
        VERIFIER_SERVEUR(autre.preparer());
        VERIFIER_SERVEUR(autre.demarrer());
        port = autre.port();
        // Distinct ports, else the checks after the block would test m_serveur, which still
        // listens.
        QVERIFY(port != m_serveur.port());
        QVERIFY(accepteConnexions(port));
    }
    QVERIFY(!accepteConnexions(port));
    QVERIFY(adressesDEcoute(port).isEmpty());
}

// The read-only checks compare two readings: they must see a write.
void TestServeurFirebird::contenuVoitUneEcriture()
{
    const QString nomBase = m_serveur.nomBase(m_fichier);
    QStringList avant;
    VERIFIER_SERVEUR(lireContenuBase(nomBase, kMotDePasse, avant));
    QVERIFY(avant.contains(u"DOSSIER|1|Hébert"_s));

    QString erreur;
    // The returning clause makes the update yield a row; without it valeur would find no row and
    // report a failure even after a good write.
    valeur(
        nomBase, u"SYSDBA"_s, kMotDePasse,
        u"update DOSSIER set NOM_DOSSIER = 'Hebert' where CLE_DOSSIER = 1 returning CLE_DOSSIER"_s,
        erreur);
    QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
    QStringList apres;
    VERIFIER_SERVEUR(lireContenuBase(nomBase, kMotDePasse, apres));
    QCOMPARE(apres.size(), avant.size());
    QVERIFY(apres != avant);
    QVERIFY(apres.contains(u"DOSSIER|1|Hebert"_s));
}

QTEST_GUILESS_MAIN(TestServeurFirebird)
#include "tst_serveurfirebird.moc"
