/*
 * Starts a notification daemon with a configuration that keeps every notification until it is
 * closed, checks that it answers on the session bus, then runs calendrino-cli --notifier under
 * chosen clocks and settings. Each check reads the daemon's history before and after the run.
 * Closing everything first moves what is on screen into the history, so the change in its length
 * tells whether one notification arrived. Its newest entry gives the application name, summary and
 * body. A last case points the CLI at a bus address nothing listens on and expects exit status 4
 * and no new history; the daemon is stopped once, after all cases.
 */
#include "tests/cli/AideCli.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/VariableTemporaire.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

// calendrino-cli --notifier against a real notification server: dunst,
// started by the test on the private session bus that dbus-run-session gives
// it (under Xvfb, which dunst needs to show anything). What the server
// received is read back from its history.
class TestCliNotification : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void notification_data();
    void notification();
    void sansBusDeSession();

private:
    // dunst's history after closing what it shows, newest first.
    QList<QVariantMap> historique();
    QDBusMessage appelerDunst(const QString& methode);

    QTemporaryDir m_dossier;
    QString m_base;
    QProcess m_dunst;
};

void TestCliNotification::initTestCase()
{
    QVERIFY(m_dossier.isValid());
    // The private bus comes from the environment; without it the test fails at once rather than on
    // a later call.
    QVERIFY2(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"),
             "run under dbus-run-session: the test needs a private session bus");
    m_base = m_dossier.filePath(u"juillet.fdb"_s);
    CREER_BASE(m_base, {u"cli/notification.sql"_s});

    // Notifications stay on screen until the test closes them, which moves
    // them into the history.
    const QString configuration = m_dossier.filePath(u"dunstrc"_s);
    QVERIFY(calendrino::ecrireFichier(configuration, "[global]\n    markup = full\n"
                                                     "[urgency_low]\n    timeout = 0\n"
                                                     "[urgency_normal]\n    timeout = 0\n"
                                                     "[urgency_critical]\n    timeout = 0\n"));
    m_dunst.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // CALENDRINO_DUNST is a path fixed at build time; the daemon's error output is forwarded to
    // the test's own.
    m_dunst.start(QStringLiteral(CALENDRINO_DUNST), {u"-config"_s, configuration});
    QVERIFY2(m_dunst.waitForStarted(), qPrintable(m_dunst.errorString()));
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    // The daemon registers its bus name after it starts, so the check is polled for up to 30
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(bus->isServiceRegistered(u"org.freedesktop.Notifications"_s), 30000);

    // Confirms that the name belongs to dunst, since appelerDunst() relies on dunst's own
    // interface.
    const QDBusMessage informations =
        QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            u"org.freedesktop.Notifications"_s, u"/org/freedesktop/Notifications"_s,
            u"org.freedesktop.Notifications"_s, u"GetServerInformation"_s));
    QCOMPARE(informations.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(informations.arguments().value(0).toString(), u"dunst"_s);
}

void TestCliNotification::cleanupTestCase()
{
    // Stops the daemon and waits for it, with QProcess's default wait of 30 seconds.
    m_dunst.terminate();
    m_dunst.waitForFinished();
}

QDBusMessage TestCliNotification::appelerDunst(const QString& methode)
{
    // Makes a blocking call on org.dunstproject.cmd0 at the standard notifications path and
    // returns the reply or the error as it comes.
    return QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        u"org.freedesktop.Notifications"_s, u"/org/freedesktop/Notifications"_s,
        u"org.dunstproject.cmd0"_s, methode));
}

QList<QVariantMap> TestCliNotification::historique()
{
    // A failed close only warns: the history is still read, though it may lack what stayed on
    // screen.
    const QDBusMessage fermees = appelerDunst(u"NotificationCloseAll"_s);
    if (fermees.type() != QDBusMessage::ReplyMessage)
        qWarning() << fermees.errorMessage();
    const QDBusMessage reponse = appelerDunst(u"NotificationListHistory"_s);
    QList<QVariantMap> entrees;
    // Any error or empty reply gives an empty list, which the callers' size comparisons then
    // catch.
    if (reponse.type() != QDBusMessage::ReplyMessage || reponse.arguments().isEmpty()) {
        qWarning() << reponse.errorMessage();
        return entrees;
    }
    // The first reply argument is an array of maps, demarshalled into entrees.
    reponse.arguments().constFirst().value<QDBusArgument>() >> entrees;
    return entrees;
}

void TestCliNotification::notification_data()
{
    QTest::addColumn<QString>("maintenant");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("repli"); // the settings' base is missing: Genovera's keys give it
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("corps"); // as the server received it; empty: no notification

    // Four anniversaries of 14 July, one per line, which matches the "4 anniversaires" title used
    // by both 14 July rows.
    const QString quatorze =
        u"DUPONT Marie : 30 ans\n"
        u"BÉBÉ Noé : 1 an\n"
        u"MARTIN Paul et L'ÉCUYER &lt;inconnu&gt; : 25 ans de Mariage  Noces d'Argent\n"
        u"FIN Jules : décès en 1999, à 75 ans"_s;
    const QStringList seul{u"--notifier"_s};
    QTest::newRow("14 juillet : naissances, mariage, décès")
        << u"2009-07-14 08:00:00"_s << seul << false << u"4 anniversaires aujourd'hui"_s
        << quatorze;
    QTest::newRow("14 juillet, par les clés de Genovera")
        << u"2009-07-14 23:59:00"_s << seul << true << u"4 anniversaires aujourd'hui"_s << quatorze;
    QTest::newRow("15 juillet : un seul")
        << u"2009-07-15 08:00:00"_s << seul << false << u"1 anniversaire aujourd'hui"_s
        << u"LENDEMAIN Paul : 19 ans"_s;
    QTest::newRow("16 juillet : aucun, aucune notification")
        << u"2009-07-16 08:00:00"_s << seul << false << QString() << QString();
    // The daily reminder: the week ahead, each line saying when.
    const QStringList semaine{u"--notifier"_s, u"--prochains"_s, u"7"_s};
    // From 13 July, the 7 days run from the 13th to the 19th. The four of the 14th read "demain"
    // and the one of the 15th reads "dans 2 jours", five in all.
    QTest::newRow("rappel de la semaine, du 13 juillet")
        << u"2009-07-13 08:00:00"_s << semaine << false
        << u"5 anniversaires dans les 7 prochains jours"_s
        << u"demain : DUPONT Marie : 30 ans\n"
           u"demain : BÉBÉ Noé : 1 an\n"
           u"demain : MARTIN Paul et L'ÉCUYER &lt;inconnu&gt; : 25 ans de Mariage  Noces "
           u"d'Argent\n"
           u"demain : FIN Jules : décès en 1999, à 75 ans\n"
           u"dans 2 jours : LENDEMAIN Paul : 19 ans"_s;
    // From 8 July, the 7 days run from the 8th to the 14th, so the 15th falls outside and only the
    // four of the 14th remain, six days ahead.
    QTest::newRow("rappel de la semaine, du 8 juillet : le 14 à une semaine")
        << u"2009-07-08 08:00:00"_s << semaine << false
        << u"4 anniversaires dans les 7 prochains jours"_s
        << u"dans 6 jours : DUPONT Marie : 30 ans\n"
           u"dans 6 jours : BÉBÉ Noé : 1 an\n"
           u"dans 6 jours : MARTIN Paul et L'ÉCUYER &lt;inconnu&gt; : 25 ans de Mariage  Noces "
           u"d'Argent\n"
           u"dans 6 jours : FIN Jules : décès en 1999, à 75 ans"_s;
    // Fifteen days from 1 July reach the 15th, and here each line is headed by its weekday and
    // date.
    QTest::newRow("rappel de quinze jours, du 1er juillet")
        << u"2009-07-01 08:00:00"_s << QStringList{u"--notifier"_s, u"--prochains"_s, u"15"_s}
        << false << u"5 anniversaires dans les 15 prochains jours"_s
        << u"mardi 14 juillet : DUPONT Marie : 30 ans\n"
           u"mardi 14 juillet : BÉBÉ Noé : 1 an\n"
           u"mardi 14 juillet : MARTIN Paul et L'ÉCUYER &lt;inconnu&gt; : 25 ans de Mariage  "
           u"Noces d'Argent\n"
           u"mardi 14 juillet : FIN Jules : décès en 1999, à 75 ans\n"
           u"mercredi 15 juillet : LENDEMAIN Paul : 19 ans"_s;
}

void TestCliNotification::notification()
{
    QFETCH(QString, maintenant);
    QFETCH(QStringList, arguments);
    QFETCH(bool, repli);
    QFETCH(QString, titre);
    QFETCH(QString, corps);

    calendrino::ReglagesDeTest reglages;
    reglages.naissanceTous = u"0"_s;
    reglages.mariagesTous = u"0"_s;
    // In the fallback row the stored name points at a file that is never created, so only the host
    // keys lead to the July database.
    if (repli) {
        reglages.nomBase = m_dossier.filePath(u"absente.fdb"_s);
        reglages.cheminHote = m_base;
        reglages.dossierHote = u"1"_s;
    } else {
        reglages.nomBase = m_base;
    }
    const QString registre = m_dossier.filePath(u"notification.reg"_s);
    QVERIFY(calendrino::ecrireFichier(registre, calendrino::texteRegistre(reglages)));

    // Taken before the run, because earlier rows leave their notifications in the history and only
    // the growth counts.
    const qsizetype avant = historique().size();
    const AideCli::Resultat resultat = AideCli::lancer(arguments, registre, maintenant);
    QCOMPARE(resultat.erreurs, QString());
    QCOMPARE(resultat.statut, 0);
    // With --notifier nothing goes to standard output; the notification is the only result.
    QCOMPARE(resultat.sortie, QByteArray());

    const QList<QVariantMap> apres = historique();
    // An empty expected body means no notification at all, so the history length must not change.
    if (corps.isEmpty()) {
        QCOMPARE(apres.size(), avant);
        return;
    }
    QCOMPARE(apres.size(), avant + 1);
    // The history is newest first, so the first entry is the one just sent.
    const QVariantMap recue = apres.constFirst();
    QCOMPARE(recue.value(u"appname"_s).toString(), u"Calendrino"_s);
    QCOMPARE(recue.value(u"summary"_s).toString(), titre);
    QCOMPARE(recue.value(u"body"_s).toString(), corps);
}

void TestCliNotification::sansBusDeSession()
{
    calendrino::ReglagesDeTest reglages;
    reglages.nomBase = m_base;
    const QString registre = m_dossier.filePath(u"sans-bus.reg"_s);
    QVERIFY(calendrino::ecrireFichier(registre, calendrino::texteRegistre(reglages)));

    const qsizetype avant = historique().size();
    AideCli::Resultat resultat;
    {
        // Points at a unix socket path in the temporary folder that nothing creates, so the
        // connection fails. The block bounds the VariableTemporaire to the launch.
        const VariableTemporaire bus("DBUS_SESSION_BUS_ADDRESS",
                                     u"unix:path="_s + m_dossier.filePath(u"aucun-bus"_s));
        resultat = AideCli::lancer({u"--notifier"_s}, registre, u"2009-07-14 08:00:00"_s);
    }
    // Status 4 is the failure checked for a missing session bus; only the fixed start of the
    // message is compared, not the details in parentheses.
    QCOMPARE(resultat.statut, 4);
    QVERIFY2(
        resultat.erreurs.startsWith(u"Notification impossible : pas de bus de session D-Bus ("_s),
        qPrintable(resultat.erreurs));
    QCOMPARE(resultat.sortie, QByteArray());
    // The unchanged history length shows that nothing reached the daemon.
    QCOMPARE(historique().size(), avant);
}

QTEST_GUILESS_MAIN(TestCliNotification)
#include "tst_clinotification.moc"
