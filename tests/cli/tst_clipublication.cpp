/*
 * Tests the command-line publication of a family database to a CalDAV server, which is started
 * once for the whole test case, by checking each run against the ics export of the same database.
 * Exports are parsed into UID-to-text maps without DTSTAMP, so two databases can be diffed with
 * changes and cles. A counting proxy script sits between the CLI and the server and logs each
 * request; parMethode and uidsDesChemins split that log by method and by the UID in the path.
 * Other clients are imitated with raw HTTP requests, and results are read back by an external
 * reader script. Every run shares one XDG_STATE_HOME, so state files carry over between test
 * functions, which run in declaration order.
 */
#include "plateforme/Reseau.h"
#include "tests/cli/AideCli.h"
#include "tests/cli/RadicaleDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/FichiersDeTest.h"
#include "tests/support/Outil.h"
#include "tests/support/Processus.h"

#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The clock given to each run unless a test passes another; kAnneeSuivante, one year later, checks
// that the clock moving on by itself causes no write.
const QString kMaintenant = u"2009-02-09 10:00:00"_s;
const QString kAnneeSuivante = u"2010-02-09 10:00:00"_s;
// The same entries whatever the date of the run: every birth and marriage,
// every death.
const QStringList kSelection{u"--naissances"_s, u"tous"_s,           u"--mariages"_s,
                             u"tous"_s,         u"--deces-depuis"_s, u"0"_s};

// Joins a script name to the CalDAV scripts folder that is fixed at build time.
QString script(const QString& nom)
{
    return QStringLiteral(CALENDRINO_SCRIPTS_CALDAV) + u'/' + nom;
}

// The test's counting proxy (caldav/mandataire.py) in front of a server.
class Mandataire
{
public:
    // Starts the proxy with the server's port, the log path and a mode, then takes the port it
    // listens on from the first line it prints.
    Mandataire(quint16 portServeur, const QString& journal, const QString& maniere)
        : m_journal(journal)
    {
        m_processus.start(
            QStringLiteral(CALENDRINO_PYTHON3),
            {script(u"mandataire.py"_s), QString::number(portServeur), journal, maniere});
        // If nothing arrives within 30 s, m_port stays 0, and every caller checks port() != 0
        // before going on.
        if (m_processus.waitForReadyRead(30000))
            m_port = quint16(m_processus.readLine().trimmed().toUInt());
    }
    ~Mandataire()
    {
        // Killing and waiting here ends the proxy with its owner's scope, so the next test
        // function can start its own proxy.
        m_processus.kill();
        m_processus.waitForFinished();
    }

    quint16 port() const { return m_port; }
    // "METHOD path status condition", one a request since the last call.
    QStringList requetes()
    {
        QFile fichier(m_journal);
        QStringList lues;
        if (fichier.open(QIODevice::ReadOnly))
            lues = QString::fromUtf8(fichier.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // Deleting the log after reading is what makes the next call return only later requests; a
        // missing log reads as an empty list.
        fichier.remove();
        return lues;
    }
    QString url(const QString& chemin) const
    {
        // chemin goes after the slash as given, so callers pass it with no leading slash, e.g.
        // "marie/famille/".
        return u"http://127.0.0.1:%1/%2"_s.arg(m_port).arg(chemin);
    }

private:
    QString m_journal;
    QProcess m_processus;
    quint16 m_port = 0;
};

// The requests of one method, as "path status condition".
QStringList parMethode(const QStringList& requetes, const QString& methode)
{
    QStringList lues;
    for (const QString& requete : requetes) {
        // The trailing space keeps a method from matching a longer one; "PUT /c/x.ics 201
        // If-None-Match" gives "/c/x.ics 201 If-None-Match".
        if (requete.startsWith(methode + u' '))
            lues << requete.mid(methode.size() + 1);
    }
    return lues;
}

// The UID a resource path names (the program names each after its UID).
QSet<QString> uidsDesChemins(const QStringList& requetes)
{
    QSet<QString> uids;
    for (const QString& requete : requetes) {
        QString chemin = QUrl::fromPercentEncoding(requete.section(u' ', 0, 0).toUtf8());
        chemin = chemin.section(u'/', -1);
        chemin.chop(4); // ".ics"
        // Duplicate UIDs collapse in the set, which is why callers compare list sizes as well.
        uids.insert(chemin);
    }
    return uids;
}

// Each event of an ics export, by UID, without its DTSTAMP: what it says.
QHash<QString, QString> evenementsIcs(const QByteArray& ics)
{
    QHash<QString, QString> evenements;
    // Removes each CRLF followed by a space, so a property folded over several lines reads as one
    // line before splitting.
    const QString texte = QString::fromUtf8(ics).replace(u"\r\n "_s, QString());
    qsizetype debut = 0;
    // Each block runs from BEGIN:VEVENT up to, not including, END:VEVENT; the search then resumes
    // at that END, so the next BEGIN found is the following event.
    while ((debut = texte.indexOf(u"BEGIN:VEVENT"_s, debut)) >= 0) {
        const qsizetype fin = texte.indexOf(u"END:VEVENT"_s, debut);
        QStringList lignes = texte.mid(debut, fin - debut).split(u"\r\n"_s);
        // DTSTAMP changes with each run's clock, so dropping it leaves only what the event says,
        // and two exports at different times compare equal when their content does.
        lignes.removeIf([](const QString& ligne) { return ligne.startsWith(u"DTSTAMP:"_s); });
        // An event without a UID line gets the empty key; with a duplicate UID the later block
        // replaces the earlier one.
        const QString uid = lignes.filter(QRegularExpression(u"^UID:"_s)).value(0).mid(4);
        evenements.insert(uid, lignes.join(u'\n'));
        debut = fin;
    }
    return evenements;
}

// Only UIDs present in both maps with different text; added or removed events are found instead by
// set difference on cles.
QSet<QString> changes(const QHash<QString, QString>& avant, const QHash<QString, QString>& apres)
{
    QSet<QString> uids;
    for (auto it = apres.begin(); it != apres.end(); ++it) {
        if (avant.contains(it.key()) && avant.value(it.key()) != it.value())
            uids.insert(it.key());
    }
    return uids;
}

QSet<QString> cles(const QHash<QString, QString>& evenements)
{
    const QList<QString> liste = evenements.keys();
    return QSet<QString>(liste.begin(), liste.end());
}

// One request to the server as another client would send it; the status
// and the ETag, and with `lu` the body.
std::pair<int, QByteArray> requeteHttp(const QByteArray& methode, const QString& url,
                                       const QByteArray& corps = {}, QByteArray* lu = nullptr)
{
    // Runs synchronously: a local event loop waits for the reply, and the reply is destroyed by
    // the unique_ptr before the manager it belongs to.
    QNetworkAccessManager reseau;
    QNetworkRequest requete{QUrl(url)};
    // Basic authentication with the test account is sent on every call, and the calendar content
    // type even on GET and MKCALENDAR.
    requete.setRawHeader("Authorization", "Basic " + (QByteArray(RadicaleDeTest::utilisateur) +
                                                      ':' + RadicaleDeTest::motDePasse)
                                                         .toBase64());
    requete.setRawHeader("Content-Type", "text/calendar; charset=utf-8");
    const std::unique_ptr<QNetworkReply> reponse(reseau.sendCustomRequest(requete, methode, corps));
    QEventLoop boucle;
    QObject::connect(reponse.get(), &QNetworkReply::finished, &boucle, &QEventLoop::quit);
    // A reply already finished has emitted its signal, so waiting would never return.
    if (!reponse->isFinished())
        boucle.exec();
    if (lu)
        *lu = reponse->readAll();
    // A request that gets no HTTP answer has no status attribute, and toInt then yields 0, which
    // no test expects.
    return {reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            reponse->rawHeader("ETag")};
}

// Another client (a phone) edits one of our events: a comment added, our
// mark kept, as calendar clients keep the properties they do not know.
// The new ETag.
QByteArray modifierCommeUnTelephone(const QString& url)
{
    QByteArray texte;
    // Any status other than 200 ends with an empty result, the same value a failed upload gives.
    if (requeteHttp("GET", url, {}, &texte).first != 200)
        return {};
    // The event is kept as read, the program's own properties included, with one COMMENT added
    // before each END:VEVENT.
    texte.replace("END:VEVENT", "COMMENT:vu sur le téléphone de Paul\r\nEND:VEVENT");
    // The PUT carries no If-Match, so it replaces whatever the server holds.
    const auto [statut, etag] = requeteHttp("PUT", url, texte);
    // A new resource answers 201 and a replaced one 204; the returned ETag is what later checks
    // expect to see unchanged.
    return statut == 201 || statut == 204 ? etag : QByteArray();
}

QByteArray evenementAutre(const QString& uid, const QString& resume)
{
    // A minimal calendar with one all-day event, carrying none of the program's own properties, so
    // the CLI must treat it as another client's even when the UID follows its own pattern.
    return u"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Famille//Telephone//FR\r\n"
           u"BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20090101T000000Z\r\n"
           u"DTSTART;VALUE=DATE:20090214\r\nSUMMARY:%2\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"_s
               .arg(uid, resume)
               .toUtf8();
}

// Result of the reader script; an empty erreur means the lists are complete.
struct Lecture
{
    QString erreur;
    QStringList evenements;  // "UID<TAB>DTSTART<TAB>SUMMARY"
    QStringList occurrences; // "DATE<TAB>SUMMARY"
};

// The calendar read by python3-caldav (caldav/lire.py), with the
// occurrences of February 2026.
Lecture lireAvecCaldav(const QString& url)
{
    QProcess lecteur;
    // The script gets the URL, the credentials, and the year and month whose occurrences it should
    // expand.
    lecteur.start(QStringLiteral(CALENDRINO_PYTHON3),
                  {script(u"lire.py"_s), url, QString::fromLatin1(RadicaleDeTest::utilisateur),
                   QString::fromLatin1(RadicaleDeTest::motDePasse), u"2026"_s, u"2"_s});
    Lecture lue;
    // attendreFin yields a message when the process fails to finish in 120 s; its absence means
    // the process ended.
    if (const std::optional<QString> echec = calendrino::attendreFin(lecteur, 120000)) {
        lue.erreur = *echec;
        return lue;
    }
    if (lecteur.exitCode() != 0) {
        lue.erreur = QString::fromUtf8(lecteur.readAllStandardError());
        return lue;
    }
    // Each output line is tagged "evenement" or "occurrence"; section(u'\t', 1) drops the tag and
    // keeps the remaining tab-separated fields together.
    for (const QString& ligne :
         QString::fromUtf8(lecteur.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        if (ligne.startsWith(u"evenement\t"_s))
            lue.evenements << ligne.section(u'\t', 1);
        else if (ligne.startsWith(u"occurrence\t"_s))
            lue.occurrences << ligne.section(u'\t', 1);
    }
    return lue;
}

} // namespace

// All test functions share one temporary folder holding databases and settings files, one server,
// and one state folder.
class TestCliPublication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void publicationsSuccessives();
    void refus_data();
    void refus();
    void conflit_data();
    void conflit();
    void placePrise();
    void progressionSurTerminal();
    void arretEnCours();
    void tls_data();
    void tls();
    void lectureParKhal();
    void familleProche();

private:
    // Returns the settings file that points the CLI at base.fdb, writing it on the first call
    // only.
    QString registre(const QString& base);
    // Runs one publication of base to url with the password and state folder in the environment;
    // autres are appended after the fixed selection.
    AideCli::Resultat publier(const QString& base, const QString& url,
                              const QString& maintenant = kMaintenant,
                              const QStringList& autres = {});
    // The ics export of base at kMaintenant; any failure aborts the whole run.
    QByteArray exportIcs(const QString& base, const QStringList& autres = {});

    QTemporaryDir m_dossier;
    RadicaleDeTest m_radicale;
    QString m_etat; // XDG_STATE_HOME of the runs
};

// Builds three databases, each adding an SQL script to the previous one's: the original family,
// then with corrections, then with a person removed.
void TestCliPublication::initTestCase()
{
    QVERIFY(m_dossier.isValid());
    CREER_BASE(m_dossier.filePath(u"famille.fdb"_s), {u"famille.sql"_s});
    CREER_BASE(m_dossier.filePath(u"corrigee.fdb"_s), {u"famille.sql"_s, u"cli/corrections.sql"_s});
    CREER_BASE(m_dossier.filePath(u"depart.fdb"_s),
               {u"famille.sql"_s, u"cli/corrections.sql"_s, u"cli/depart.sql"_s});
    // Writes each settings file up front so that test functions only read them.
    for (const QString& base : {u"famille"_s, u"corrigee"_s, u"depart"_s})
        registre(base);
    m_etat = m_dossier.filePath(u"etat"_s);
    // The server is started last, once the databases it will be fed from exist.
    VERIFIER_RADICALE(m_radicale.demarrer());
}

QString TestCliPublication::registre(const QString& base)
{
    const QString fichier = m_dossier.filePath(base + u".reg"_s);
    // Later calls return the same path without rewriting; qFatal stops everything because no run
    // can work without this file.
    if (!QFile::exists(fichier)) {
        calendrino::ReglagesDeTest reglages;
        reglages.nomBase = m_dossier.filePath(base + u".fdb"_s);
        if (!calendrino::ecrireFichier(fichier, calendrino::texteRegistre(reglages)))
            qFatal("registre de test");
    }
    return fichier;
}

AideCli::Resultat TestCliPublication::publier(const QString& base, const QString& url,
                                              const QString& maintenant, const QStringList& autres)
{
    AideCli::Lancement lancement;
    // The password travels through the environment, never the argument list; tests then check that
    // it never appears in the error output.
    lancement.variables = {
        {u"CALENDRINO_MOT_DE_PASSE"_s, QString::fromLatin1(RadicaleDeTest::motDePasse)},
        {u"XDG_STATE_HOME"_s, m_etat}};
    // Argument order: --publier with the URL and user, then kSelection, then the caller's extra
    // options.
    return AideCli::lancer(QStringList{u"--publier"_s, url, u"--utilisateur"_s,
                                       QString::fromLatin1(RadicaleDeTest::utilisateur)} +
                               kSelection + autres,
                           registre(base), maintenant, lancement);
}

QByteArray TestCliPublication::exportIcs(const QString& base, const QStringList& autres)
{
    // --tous-les-mois with the same kSelection as publier, so the export holds the same events
    // that a publication sends.
    const AideCli::Resultat ics = AideCli::lancer(
        QStringList{u"--format"_s, u"ics"_s, u"--tous-les-mois"_s} + kSelection + autres,
        registre(base), kMaintenant);
    if (ics.statut != 0)
        qFatal("export ics : %s", qPrintable(ics.erreurs));
    return ics.sortie;
}

void TestCliPublication::publicationsSuccessives()
{
    // Three exports of the three databases, the reference for each successive publication below.
    const QHash<QString, QString> famille = evenementsIcs(exportIcs(u"famille"_s));
    const QHash<QString, QString> corrigee = evenementsIcs(exportIcs(u"corrigee"_s));
    const QHash<QString, QString> depart = evenementsIcs(exportIcs(u"depart"_s));
    QVERIFY(famille.size() > 10);
    // The proxy in normal mode only forwards and logs; the CLI talks to the server through it,
    // while direct calls with m_radicale.url stay out of its log.
    Mandataire mandataire(m_radicale.port(), m_dossier.filePath(u"requetes.log"_s), u"normal"_s);
    QVERIFY(mandataire.port() != 0);
    const QString calendrier = mandataire.url(u"marie/famille/"_s);

    // The first publication makes the calendar and sends every event as new.
    AideCli::Resultat run = publier(u"famille"_s, calendrier);
    QVERIFY2(run.statut == 0, qPrintable(run.erreurs));
    QStringList requetes = mandataire.requetes();
    // The first run creates the calendar with exactly one MKCALENDAR.
    QCOMPARE(parMethode(requetes, u"MKCALENDAR"_s).size(), 1);
    QStringList envois = parMethode(requetes, u"PUT"_s);
    QCOMPARE(uidsDesChemins(envois), cles(famille));
    QCOMPARE(envois.size(), famille.size());
    // Every PUT was answered 201 with an If-None-Match condition, so none of them could overwrite
    // an existing resource.
    QVERIFY(envois.filter(u" 201 If-None-Match"_s).size() == envois.size());
    // The summary agrees in number: "ajoutés" for the count, singular "modifié" and "supprimé" for
    // zero.
    QCOMPARE(QString::fromUtf8(run.sortie),
             u"Publication sur « %1 » : %2 ajoutés, 0 modifié, 0 supprimé, 0 inchangé.\n"_s
                 .arg(calendrier)
                 .arg(famille.size()));
    QVERIFY(!run.erreurs.contains(QString::fromLatin1(RadicaleDeTest::motDePasse)));
    // No terminal: no progress.
    QVERIFY2(!run.erreurs.contains(u"envois faits"_s), qPrintable(run.erreurs));

    // Another client's events in the same calendar: one of its own, and one
    // whose UID looks like ours but that does not carry our mark.
    const QString autre = m_radicale.url(u"marie/famille/mamie.ics"_s);
    // %40 stands for @ in the path; this resource sits where an event of the program with that UID
    // would go.
    const QString imitation = m_radicale.url(u"marie/famille/naissances-1-999%40calendrino.ics"_s);
    const auto [statutAutre, etagAutre] =
        requeteHttp("PUT", autre, evenementAutre(u"mamie@telephone"_s, u"Fête de Mamie"_s));
    const auto [statutImitation, etagImitation] = requeteHttp(
        "PUT", imitation, evenementAutre(u"naissances-1-999@calendrino"_s, u"Pas à nous"_s));
    QCOMPARE(statutAutre, 201);
    QCOMPARE(statutImitation, 201);

    // A phone edits two of our events, one that the corrections will
    // change and one that they leave as it is.
    const QSet<QString> corriges = changes(famille, corrigee);
    QVERIFY(!corriges.isEmpty());
    // Picks an event that neither correction step changes, so its phone edit must survive every
    // later run; the last such UID in iteration order is kept.
    QString intacte;
    for (const QString& uid : cles(depart)) {
        if (!corriges.contains(uid) && !changes(corrigee, depart).contains(uid))
            intacte = uid;
    }
    QVERIFY(!intacte.isEmpty());
    // Builds direct server URLs, with @ encoded, so these requests bypass the proxy log.
    const auto urlDe = [this](const QString& uid) {
        return m_radicale.url(u"marie/famille/"_s + QString(uid).replace(u"@"_s, u"%40"_s) +
                              u".ics"_s);
    };
    const QByteArray etagIntacte = modifierCommeUnTelephone(urlDe(intacte));
    QVERIFY(!etagIntacte.isEmpty());
    // The phone also edits one event the corrections will change, so its ETag on the server no
    // longer matches the one the CLI last saw.
    QVERIFY(!modifierCommeUnTelephone(urlDe(*corriges.constBegin())).isEmpty());

    // Nothing changed, the same day and a year later (DTSTAMP differs, the
    // start years do not move): no write at all, the phone's edits kept.
    for (const QString& maintenant : {kMaintenant, kAnneeSuivante}) {
        // Both clocks must give zero PUT and zero DELETE, and every event counted as unchanged,
        // the phone-edited ones included.
        run = publier(u"famille"_s, calendrier, maintenant);
        QVERIFY2(run.statut == 0, qPrintable(run.erreurs));
        requetes = mandataire.requetes();
        QVERIFY2(parMethode(requetes, u"PUT"_s).isEmpty(), qPrintable(requetes.join(u'\n')));
        QVERIFY(parMethode(requetes, u"DELETE"_s).isEmpty());
        QCOMPARE(QString::fromUtf8(run.sortie),
                 u"Publication sur « %1 » : 0 ajouté, 0 modifié, 0 supprimé, %2 inchangés.\n"_s
                     .arg(calendrier)
                     .arg(famille.size()));
    }

    // Names and dates corrected: only the events that say something else
    // are sent, each replacing the one the server holds (the one the phone
    // edited too, at its new ETag).
    QCOMPARE(cles(corrigee), cles(famille));
    // Publishing the corrected database sends only the events whose text differs.
    run = publier(u"corrigee"_s, calendrier);
    QVERIFY2(run.statut == 0, qPrintable(run.erreurs));
    requetes = mandataire.requetes();
    envois = parMethode(requetes, u"PUT"_s);
    QCOMPARE(uidsDesChemins(envois), corriges);
    QCOMPARE(envois.size(), corriges.size());
    // Each PUT is conditional on If-Match and was accepted with 200, 201 or 204; the sum equal to
    // the count means none was unconditional or refused.
    QCOMPARE(envois.filter(u" 204 If-Match"_s).size() + envois.filter(u" 200 If-Match"_s).size() +
                 envois.filter(u" 201 If-Match"_s).size(),
             envois.size());
    QVERIFY(parMethode(requetes, u"DELETE"_s).isEmpty());

    // A person deleted: their events go, and only theirs.
    QSet<QString> partis = cles(corrigee) - cles(depart);
    QVERIFY(!partis.isEmpty());
    run = publier(u"depart"_s, calendrier);
    QVERIFY2(run.statut == 0, qPrintable(run.erreurs));
    requetes = mandataire.requetes();
    QCOMPARE(uidsDesChemins(parMethode(requetes, u"DELETE"_s)), partis);
    // Removing a person can also change other events' text; exactly those are sent, and the
    // removed ones are deleted.
    QCOMPARE(uidsDesChemins(parMethode(requetes, u"PUT"_s)), changes(corrigee, depart));

    // The state file lost: the server tells what is there, nothing is sent
    // again and nothing doubles.
    QDir dossierEtat(m_etat + u"/calendrino"_s);
    // Only one calendar has been published under m_etat at this point, so exactly one state file
    // exists.
    const QStringList fichiers = dossierEtat.entryList({u"publication-*.json"_s}, QDir::Files);
    QCOMPARE(fichiers.size(), 1);
    QVERIFY(dossierEtat.remove(fichiers.constFirst()));
    run = publier(u"depart"_s, calendrier);
    QVERIFY2(run.statut == 0, qPrintable(run.erreurs));
    requetes = mandataire.requetes();
    QVERIFY2(parMethode(requetes, u"PUT"_s).isEmpty(), qPrintable(requetes.join(u'\n')));
    QVERIFY(parMethode(requetes, u"DELETE"_s).isEmpty());
    // With no state file, the run rebuilds it under the same name from what the server holds, and
    // sends nothing.
    QVERIFY(dossierEtat.exists(fichiers.constFirst()));

    // The other client's events were never touched, nor the phone's edit
    // of an event that the database did not change.
    QCOMPARE(requeteHttp("GET", autre), std::pair(200, etagAutre));
    QCOMPARE(requeteHttp("GET", imitation), std::pair(200, etagImitation));
    QCOMPARE(requeteHttp("GET", urlDe(intacte)), std::pair(200, etagIntacte));

    // As a phone reads it: our events, once each, from a recent year on,
    // and theirs; a month asked for expands to the right days.
    const Lecture lue = lireAvecCaldav(m_radicale.url(u"marie/famille/"_s));
    QVERIFY2(lue.erreur.isEmpty(), qPrintable(lue.erreur));
    // The two extra events are the two foreign ones written above.
    QCOMPARE(lue.evenements.size(), depart.size() + 2);
    QSet<QString> attendus = cles(depart);
    attendus << u"mamie@telephone"_s << u"naissances-1-999@calendrino"_s;
    QSet<QString> lus;
    QStringList joursDeFevrier;
    for (const QString& evenement : lue.evenements) {
        const QString uid = evenement.section(u'\t', 0, 0);
        lus << uid;
        if (!depart.contains(uid))
            continue;
        // The reader reports each of the program's events with a start year of at least a fixed
        // floor: one from an earlier year is expected on the same month and day in the floor year,
        // a later one in its own year.
        const QDate debut = QDate::fromString(evenement.section(u'\t', 1, 1), Qt::ISODate);
        const QString origine = QRegularExpression(u"DTSTART;VALUE=DATE:(\\d{8})"_s)
                                    .match(depart.value(uid))
                                    .captured(1);
        const QDate dateOrigine = QDate::fromString(origine, u"yyyyMMdd"_s);
        QCOMPARE(debut.year(), qMax(dateOrigine.year(), 2020));
        QCOMPARE(debut.month(), dateOrigine.month());
        QCOMPARE(debut.day(), dateOrigine.day());
        // The year of origin stays in the title.
        QVERIFY2(evenement.section(u'\t', 2).contains(QString::number(dateOrigine.year())),
                 qPrintable(evenement));
        // February events are expected among the expanded month's occurrences; the day is capped
        // at 28, so a day 29 origin is expected on the 28th.
        if (dateOrigine.month() == 2)
            joursDeFevrier << QDate(2026, 2, qMin(dateOrigine.day(), 28)).toString(Qt::ISODate);
    }
    QCOMPARE(lus, attendus);
    QStringList occurrences;
    for (const QString& occurrence : lue.occurrences) {
        // Foreign events are left out by their summaries, leaving only the program's occurrences.
        if (!occurrence.contains(u"Mamie"_s) && !occurrence.contains(u"Pas à nous"_s))
            occurrences << occurrence.section(u'\t', 0, 0);
    }
    joursDeFevrier.sort();
    QVERIFY(!joursDeFevrier.isEmpty());
    // The lists are compared in order and with repeats, so two events on the same day must give
    // two occurrences.
    QCOMPARE(occurrences, joursDeFevrier);
}

void TestCliPublication::refus_data()
{
    QTest::addColumn<QString>("url");
    // Exit codes the rows expect: 1 when the server refuses or cannot be reached, 2 for unusable
    // arguments or no password, 4 when the state cannot be written.
    QTest::addColumn<QString>("motDePasse"); // "-": none at all
    QTest::addColumn<bool>("etatEnFichier");
    QTest::addColumn<int>("statut");
    QTest::addColumn<QString>("message");

    // A local port nothing listens on, for the row whose server is stopped.
    const quint16 libre = calendrino::portLocalLibre(0);
    const QString radicale = u"http://127.0.0.1:%1/"_s.arg(m_radicale.port());
    QTest::newRow("mot de passe refusé")
        << radicale + u"marie/refus/"_s << u"pas-le-bon"_s << false << 1 << u"401"_s;
    QTest::newRow("calendrier d'un autre compte")
        << radicale + u"paul/famille/"_s << QString::fromLatin1(RadicaleDeTest::motDePasse) << false
        << 1 << u"403"_s;
    QTest::newRow("calendrier impossible à créer")
        << radicale + u"marie/absent/famille/"_s << QString::fromLatin1(RadicaleDeTest::motDePasse)
        << false << 1 << u"MKCALENDAR 403"_s;
    QTest::newRow("serveur arrêté") << u"http://127.0.0.1:%1/marie/famille/"_s.arg(libre)
                                    << QString::fromLatin1(RadicaleDeTest::motDePasse) << false << 1
                                    << u"le serveur ne répond pas"_s;
    QTest::newRow("sans mot de passe")
        << radicale + u"marie/famille/"_s << u"-"_s << false << 2 << u"Aucun mot de passe"_s;
    QTest::newRow("mot de passe dans l'adresse")
        << u"http://marie:%1@127.0.0.1:%2/marie/famille/"_s
               .arg(QString::fromLatin1(RadicaleDeTest::motDePasse))
               .arg(m_radicale.port())
        << QString::fromLatin1(RadicaleDeTest::motDePasse) << false << 2
        << u"le mot de passe ne se donne pas dans l'adresse"_s;
    QTest::newRow("adresse qui n'est pas http")
        << u"ftp://127.0.0.1/marie/"_s << QString::fromLatin1(RadicaleDeTest::motDePasse) << false
        << 2 << u"--publier"_s;
    QTest::newRow("état impossible à écrire")
        << radicale + u"marie/etat/"_s << QString::fromLatin1(RadicaleDeTest::motDePasse) << true
        << 4 << u"Impossible d'écrire l'état de la publication"_s;
}

void TestCliPublication::refus()
{
    QFETCH(QString, url);
    QFETCH(QString, motDePasse);
    QFETCH(bool, etatEnFichier);
    QFETCH(int, statut);
    QFETCH(QString, message);

    // A state folder that is a file.
    const QString etat = m_dossier.filePath(u"etat-en-fichier"_s);
    QVERIFY(calendrino::ecrireFichier(etat, "pas un dossier"));
    AideCli::Lancement lancement;
    lancement.variables = {{u"XDG_STATE_HOME"_s, etatEnFichier ? etat : m_etat}};
    // The "-" row leaves the variable out altogether.
    if (motDePasse != u"-")
        lancement.variables << std::pair{u"CALENDRINO_MOT_DE_PASSE"_s, motDePasse};
    // No keyring: no session bus.
    lancement.ajuster = [](QProcessEnvironment& environnement) {
        environnement.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
    };
    const AideCli::Resultat run =
        AideCli::lancer(QStringList{u"--publier"_s, url, u"--utilisateur"_s,
                                    QString::fromLatin1(RadicaleDeTest::utilisateur)} +
                            kSelection,
                        registre(u"famille"_s), kMaintenant, lancement);
    QCOMPARE(run.statut, statut);
    QVERIFY2(run.erreurs.contains(message), qPrintable(run.erreurs));
    // The calendar named, never the password.
    if (statut != 2 || message.startsWith(u"Aucun"_s))
        QVERIFY2(run.erreurs.contains(QUrl(url).toString(QUrl::RemoveUserInfo)) ||
                     run.erreurs.contains(etat),
                 qPrintable(run.erreurs));
    QVERIFY2(!run.erreurs.contains(QString::fromLatin1(RadicaleDeTest::motDePasse)),
             qPrintable(run.erreurs));
    // The refused password must not be echoed either.
    QVERIFY(!run.erreurs.contains(u"pas-le-bon"_s));
    // A refused run prints no summary on standard output.
    QVERIFY(run.sortie.isEmpty());
}

void TestCliPublication::conflit_data()
{
    // The proxy mode: another write before the first conditional PUT of each event only, or before
    // every one.
    QTest::addColumn<QString>("maniere");
    QTest::addColumn<int>("statut");

    QTest::newRow("changé une fois entre-temps") << u"conflit-une-fois"_s << 0;
    QTest::newRow("changé à chaque envoi") << u"conflit-toujours"_s << 1;
}

void TestCliPublication::conflit()
{
    QFETCH(QString, maniere);
    QFETCH(int, statut);

    const QSet<QString> corriges =
        changes(evenementsIcs(exportIcs(u"famille"_s)), evenementsIcs(exportIcs(u"corrigee"_s)));
    const QString chemin = u"marie/%1/"_s.arg(maniere);
    // Publishes the original database directly, so the corrected run through the proxy replaces
    // existing events.
    AideCli::Resultat run = publier(u"famille"_s, m_radicale.url(chemin));
    QVERIFY2(run.statut == 0, qPrintable(run.erreurs));

    // Another client changes each event just before it is replaced.
    Mandataire mandataire(m_radicale.port(), m_dossier.filePath(maniere + u".log"_s), maniere);
    QVERIFY(mandataire.port() != 0);
    run = publier(u"corrigee"_s, mandataire.url(chemin));
    QCOMPARE(run.statut, statut);
    const QStringList envois = parMethode(mandataire.requetes(), u"PUT"_s);
    QCOMPARE(uidsDesChemins(envois), corriges);
    // Each refused, read again once and sent again once.
    QCOMPARE(envois.filter(u" 412 If-Match"_s).size(),
             statut == 0 ? corriges.size() : 2 * corriges.size());
    QCOMPARE(envois.size(), 2 * corriges.size());
    if (statut == 0) {
        QVERIFY2(!run.erreurs.contains(u"412"_s), qPrintable(run.erreurs));
        // The corrected events are on the server.
        const Lecture lue = lireAvecCaldav(m_radicale.url(chemin));
        QVERIFY2(lue.erreur.isEmpty(), qPrintable(lue.erreur));
        // A summary from the corrections script shows that the retried PUTs reached the server.
        QVERIFY2(lue.evenements.filter(u"Jean-Marie MARTIN"_s).size() > 0,
                 qPrintable(lue.evenements.join(u'\n')));
    } else {
        QVERIFY2(run.erreurs.contains(u"412"_s), qPrintable(run.erreurs));
        // The error names the calendar as the CLI was given it, here the proxy URL.
        QVERIFY2(run.erreurs.contains(mandataire.url(chemin)), qPrintable(run.erreurs));
    }
}

// Another client's resource where one of our events would go, without our
// mark: left as it is, counted, and every other event sent.
void TestCliPublication::placePrise()
{
    const QHash<QString, QString> famille = evenementsIcs(exportIcs(u"famille"_s));
    const QString uid = u"naissances-1-1@calendrino"_s;
    QVERIFY(famille.contains(uid));
    // The calendar is created by hand, so the foreign resource is in place before the CLI's first
    // run.
    QCOMPARE(requeteHttp("MKCALENDAR", m_radicale.url(u"marie/place/"_s)).first, 201);
    const QString place = m_radicale.url(u"marie/place/naissances-1-1%40calendrino.ics"_s);
    // A foreign event under a UID the program would use itself, at the path the program would
    // choose for it.
    const auto [statut, etag] = requeteHttp("PUT", place, evenementAutre(uid, u"Noté à la main"_s));
    QCOMPARE(statut, 201);

    // Two runs: the first adds all events but one, the second adds none; both report the one left
    // in place. With N events the first says N-1 "ajoutés".
    for (int fois = 0; fois < 2; ++fois) {
        const AideCli::Resultat run = publier(u"famille"_s, m_radicale.url(u"marie/place/"_s));
        QVERIFY2(run.statut == 0, qPrintable(run.erreurs));
        QVERIFY2(QString::fromUtf8(run.sortie)
                     .endsWith(u"1 laissé à la place prise par un autre client.\n"_s),
                 run.sortie.constData());
        QVERIFY2(run.sortie.contains(fois == 0 ? QByteArray::number(famille.size() - 1) + " ajoutés"
                                               : QByteArray("0 ajouté")),
                 run.sortie.constData());
    }
    // The same ETag shows the foreign resource was never written.
    QCOMPARE(requeteHttp("GET", place), std::pair(200, etag));
}

// On a terminal (the pseudo-terminal `script` gives), the upload says how
// far it is and how long is left, then gives way to the summary; elsewhere
// nothing but the summary.
void TestCliPublication::progressionSurTerminal()
{
    // The test needs the pseudo-terminal tool.
    EXIGER_OUTIL(CALENDRINO_SCRIPT, "bsdutils");
    const int total = int(evenementsIcs(exportIcs(u"famille"_s)).size());
    AideCli::Lancement lancement;
    lancement.variables = {
        {u"CALENDRINO_MOT_DE_PASSE"_s, QString::fromLatin1(RadicaleDeTest::motDePasse)},
        {u"XDG_STATE_HOME"_s, m_etat}};
    QProcess cli;
    AideCli::preparer(cli,
                      QStringList{u"--publier"_s, m_radicale.url(u"marie/terminal/"_s),
                                  u"--utilisateur"_s,
                                  QString::fromLatin1(RadicaleDeTest::utilisateur)} +
                          kSelection,
                      registre(u"famille"_s), kMaintenant, lancement);
    // The CLI runs inside the pseudo-terminal, so its progress writes go to a terminal and come
    // back in its output.
    AideCli::surUnTerminal(cli, QStringLiteral(CALENDRINO_SCRIPT));
    cli.start();
    const std::optional<QString> echec = calendrino::attendreFin(cli, 120000);
    QVERIFY2(!echec, qPrintable(echec.value_or(QString())));
    const QString terminal = QString::fromUtf8(cli.readAll());
    QVERIFY2(cli.exitCode() == 0, qPrintable(terminal));
    // "\r" returns to the start of the line and "\x1b[K" clears to its end. With 40 events: "1 sur
    // 40" has no time estimate yet, "39 sur 40" has one, and the line is cleared before the
    // summary.
    for (const QString& attendu :
         {u"\rPublication : 1 sur %1 envois faits\x1b[K"_s.arg(total),
          u"\rPublication : %1 sur %2 envois faits, encore environ "_s.arg(total - 1).arg(total),
          u"\r\x1b[KPublication sur"_s, u"%1 ajoutés"_s.arg(total)})
        QVERIFY2(terminal.contains(attendu), qPrintable(terminal));
}

void TestCliPublication::arretEnCours()
{
    const QHash<QString, QString> famille = evenementsIcs(exportIcs(u"famille"_s));
    // The slow proxy holds each request long enough for the run to be stopped part way.
    Mandataire lent(m_radicale.port(), m_dossier.filePath(u"lent.log"_s), u"lent"_s);
    QVERIFY(lent.port() != 0);
    const QString chemin = u"marie/arret/"_s;

    AideCli::Lancement lancement;
    lancement.variables = {
        {u"CALENDRINO_MOT_DE_PASSE"_s, QString::fromLatin1(RadicaleDeTest::motDePasse)},
        {u"XDG_STATE_HOME"_s, m_etat}};
    QProcess cli;
    AideCli::preparer(cli,
                      QStringList{u"--publier"_s, lent.url(chemin), u"--utilisateur"_s,
                                  QString::fromLatin1(RadicaleDeTest::utilisateur)} +
                          kSelection,
                      registre(u"famille"_s), kMaintenant, lancement);
    cli.start();
    QVERIFY(cli.waitForStarted());
    // Stopped once a few events are on the server.
    QStringList requetes;
    // requetes() empties the log on each call, so the lines are accumulated until three PUTs have
    // gone through.
    QTRY_VERIFY_WITH_TIMEOUT(
        (requetes += lent.requetes(), parMethode(requetes, u"PUT"_s).size() >= 3), 60000);
    ::kill(pid_t(cli.processId()), SIGTERM);
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 143);
    // What reached the server, the request under way at the stop included.
    const Lecture arretee = lireAvecCaldav(m_radicale.url(chemin));
    QVERIFY2(arretee.erreur.isEmpty(), qPrintable(arretee.erreur));
    // Counted on the server, so a PUT under way at the stop that still completed is included.
    const int envoyes = int(arretee.evenements.size());
    QVERIFY(envoyes >= 3);
    QVERIFY(envoyes < famille.size());

    // The state file holds what is on the server, as it is there.
    QDir dossierEtat(m_etat + u"/calendrino"_s);
    bool trouve = false;
    // State files of other calendars are skipped by the end of their "calendrier" value.
    for (const QString& nom : dossierEtat.entryList({u"publication-*.json"_s}, QDir::Files)) {
        QFile fichier(dossierEtat.filePath(nom));
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        const QJsonObject etat = QJsonDocument::fromJson(fichier.readAll()).object();
        if (!etat.value(u"calendrier"_s).toString().endsWith(chemin))
            continue;
        trouve = true;
        const QJsonObject evenements = etat.value(u"evenements"_s).toObject();
        QVERIFY(evenements.size() >= 3);
        for (auto it = evenements.begin(); it != evenements.end(); ++it) {
            const QJsonObject envoi = it.value().toObject();
            // Each recorded path has its leading slash dropped and @ encoded to form the server
            // URL; its stored ETag must be the one the server gives now.
            QCOMPARE(requeteHttp(
                         "GET",
                         m_radicale.url(
                             envoi.value(u"chemin"_s).toString().mid(1).replace(u"@"_s, u"%40"_s))),
                     std::pair(200, envoi.value(u"etag"_s).toString().toLatin1()));
        }
    }
    QVERIFY(trouve);

    // The next run finishes the work, each event once.
    Mandataire mandataire(m_radicale.port(), m_dossier.filePath(u"suite.log"_s), u"normal"_s);
    const AideCli::Resultat run = publier(u"famille"_s, mandataire.url(chemin));
    QVERIFY2(run.statut == 0, qPrintable(run.erreurs));
    // The next run sends only the events that were missing, each once.
    QCOMPARE(parMethode(mandataire.requetes(), u"PUT"_s).size(), famille.size() - envoyes);
    const Lecture lue = lireAvecCaldav(m_radicale.url(chemin));
    QVERIFY2(lue.erreur.isEmpty(), qPrintable(lue.erreur));
    QCOMPARE(lue.evenements.size(), famille.size());
}

void TestCliPublication::tls_data()
{
    QTest::addColumn<bool>("avecCa");
    QTest::addColumn<int>("statut");

    QTest::newRow("certificat de la maison donné") << true << 0;
    QTest::newRow("certificat inconnu") << false << 1;
}

void TestCliPublication::tls()
{
    QFETCH(bool, avecCa);
    QFETCH(int, statut);

    // A second server serving TLS, with its own certificate.
    RadicaleDeTest securise(true);
    VERIFIER_RADICALE(securise.demarrer());
    // The certificate is valid today only: the run's clock is today's.
    const QString aujourdhui = QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s);
    QStringList ca;
    // --ca gives the CLI that certificate; without it the server's certificate is unknown and the
    // run must fail.
    if (avecCa)
        ca << u"--ca"_s << securise.certificat();
    const AideCli::Resultat run =
        publier(u"famille"_s, securise.url(u"marie/tls/"_s), aujourdhui, ca);
    QCOMPARE(run.statut, statut);
    if (statut == 0) {
        QVERIFY2(QString::fromUtf8(run.sortie).contains(u"ajoutés"_s), run.sortie.constData());
    } else {
        // The failure names TLS and the calendar URL.
        QVERIFY2(run.erreurs.contains(u"TLS"_s), qPrintable(run.erreurs));
        QVERIFY2(run.erreurs.contains(securise.url(u"marie/tls/"_s)), qPrintable(run.erreurs));
    }
}

// The calendar synchronised by vdirsyncer into a folder, then listed by
// khal, as a phone's calendar shows February.
void TestCliPublication::lectureParKhal()
{
    EXIGER_OUTIL(CALENDRINO_VDIRSYNCER, "vdirsyncer");
    EXIGER_OUTIL(CALENDRINO_KHAL, "khal");
    const QString calendrier = m_radicale.url(u"marie/khal/"_s);
    const AideCli::Resultat run = publier(u"famille"_s, calendrier);
    QVERIFY2(run.statut == 0, qPrintable(run.erreurs));

    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    // Pairs a local folder with the server calendar; "collections = null" syncs the single
    // calendar at that URL.
    const QString vdirsyncer = uR"([general]
status_path = "%1/etat/"
[pair famille]
a = "famille_locale"
b = "famille_serveur"
collections = null
[storage famille_locale]
type = "filesystem"
path = "%1/calendrier/"
fileext = ".ics"
[storage famille_serveur]
type = "caldav"
url = "%2"
username = "%3"
password = "%4"
)"_s.arg(dossier.path(), calendrier, QString::fromLatin1(RadicaleDeTest::utilisateur),
         QString::fromLatin1(RadicaleDeTest::motDePasse));
    // Date formats are fixed so the listed lines can be compared as text with the ones built from
    // the export.
    const QString khal = uR"([calendars]
[[famille]]
path = %1/calendrier/
[locale]
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
)"_s.arg(dossier.path());
    QVERIFY(calendrino::ecrireFichier(dossier.filePath(u"vdirsyncer.conf"_s), vdirsyncer.toUtf8()));
    QVERIFY(calendrino::ecrireFichier(dossier.filePath(u"khal.conf"_s), khal.toUtf8()));
    QVERIFY(QDir().mkpath(dossier.filePath(u"calendrier"_s)));

    // HOME and the XDG folders point inside the temporary folder so the tools read only these
    // settings; LC_ALL fixes the encoding of their output.
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(u"HOME"_s, dossier.path());
    environnement.insert(u"XDG_DATA_HOME"_s, dossier.filePath(u"donnees"_s));
    environnement.insert(u"XDG_CONFIG_HOME"_s, dossier.filePath(u"config"_s));
    environnement.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    // Gives -1 and the failure message on a timeout, otherwise the exit code and standard output
    // followed by standard error.
    const auto lancer = [&](const char* programme, const QStringList& arguments) {
        QProcess processus;
        processus.setProcessEnvironment(environnement);
        processus.start(QString::fromUtf8(programme), arguments);
        const std::optional<QString> echec = calendrino::attendreFin(processus, 120000);
        if (echec)
            return std::pair(-1, *echec);
        return std::pair(processus.exitCode(), QString::fromUtf8(processus.readAllStandardOutput() +
                                                                 processus.readAllStandardError()));
    };
    const QString configuration = dossier.filePath(u"vdirsyncer.conf"_s);
    // Discovery must run before the first sync for the pair to be usable.
    for (const QStringList& etape :
         {QStringList{u"-c"_s, configuration, u"discover"_s, u"famille"_s},
          QStringList{u"-c"_s, configuration, u"sync"_s}}) {
        const auto [statut, sortie] = lancer(CALENDRINO_VDIRSYNCER, etape);
        QVERIFY2(statut == 0, qPrintable(sortie));
    }
    // The empty day format leaves out day headers, so each line is just date and title.
    const auto [statut, liste] =
        lancer(CALENDRINO_KHAL, {u"-c"_s, dossier.filePath(u"khal.conf"_s), u"list"_s,
                                 u"--format"_s, u"{start-date} {title}"_s, u"--day-format"_s,
                                 QString(), u"2026-02-01"_s, u"2026-02-28"_s});
    QVERIFY2(statut == 0, qPrintable(liste));

    // What the ics export places in February, on its day of 2026.
    QStringList attendues;
    const QRegularExpression debut(u"DTSTART;VALUE=DATE:\\d{4}02(\\d{2})"_s);
    const QRegularExpression resume(u"\nSUMMARY:([^\n]*)"_s);
    for (const QString& evenement : evenementsIcs(exportIcs(u"famille"_s))) {
        const QRegularExpressionMatch jour = debut.match(evenement);
        // Each event starting in February becomes "year-02-DD title": day capped at 28 and padded
        // to two digits, e.g. 5 gives "05", and "\," in SUMMARY shown as a plain comma.
        if (jour.hasMatch())
            attendues << u"2026-02-%1 %2"_s
                             .arg(qMin(jour.captured(1).toInt(), 28), 2, 10, QChar(u'0'))
                             .arg(resume.match(evenement).captured(1).replace(u"\\,"_s, u","_s));
    }
    QVERIFY(attendues.size() > 3);
    attendues.sort();
    QStringList lues = liste.split(u'\n', Qt::SkipEmptyParts);
    lues.sort();
    // Both lists are sorted, so order does not matter but repeats do.
    QCOMPARE(lues, attendues);
}

// A close family published: the calendar holds the events that the ics
// export of the same family holds, no others; a wider family adds to it, a
// narrower one takes away.
void TestCliPublication::familleProche()
{
    const QString url = m_radicale.url(u"marie/proches/"_s);
    // Degrees 1, 2, 1 widen then narrow the family, and each size must differ from the previous
    // one, so each run adds events and then removes some.
    const QList<qint32> tailles{1, 2, 1};
    qsizetype precedente = 0;
    for (const int degres : tailles) {
        const QStringList famille{u"--famille"_s, u"4"_s, u"--degres"_s, QString::number(degres)};
        QList<QString> attendus = evenementsIcs(exportIcs(u"famille"_s, famille)).keys();
        std::sort(attendus.begin(), attendus.end());
        QVERIFY(!attendus.isEmpty());
        // A close family must hold fewer events than the whole database.
        QVERIFY(attendus.size() < evenementsIcs(exportIcs(u"famille"_s)).size());
        QVERIFY(attendus.size() != precedente);
        precedente = attendus.size();

        const AideCli::Resultat run = publier(u"famille"_s, url, kMaintenant, famille);
        QVERIFY2(run.statut == 0, qPrintable(run.erreurs));
        const Lecture lue = lireAvecCaldav(url);
        QVERIFY2(lue.erreur.isEmpty(), qPrintable(lue.erreur));
        QStringList publies;
        for (const QString& evenement : lue.evenements)
            publies << evenement.section(u'\t', 0, 0);
        // Compared in order, so this relies on the reader listing events sorted by UID.
        QCOMPARE(publies, QStringList(attendus));
    }
}

// Runs the slots in declaration order without a GUI; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_GUILESS_MAIN(TestCliPublication)
#include "tst_clipublication.moc"
