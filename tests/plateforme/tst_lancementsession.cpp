/*
 * Exercises LancementOuvertureSession inside a fresh temporary folder, with HOME, XDG_CONFIG_HOME
 * and PATH pointed into it through VariableTemporaire, each set before the object is built.
 * emplacement checks where the entry lands. cycle checks the entry's exact text and validates it
 * with desktop-file-validate. It then starts the entry through gio launch, waits for the witness
 * program to record its arguments, and finally removes and rewrites the entry. pourcent checks how
 * a literal percent sign is written, and echecs checks the start of the French message carried by
 * ErreurLancementSession when creation or removal fails.
 */
#include "plateforme/LancementOuvertureSession.h"
#include "tests/support/Outil.h"
#include "tests/support/Processus.h"
#include "tests/support/VariableTemporaire.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

// The XDG autostart entry that starts the window at log-on: where it goes,
// its text, its Exec line run by a real desktop entry launcher (GLib's gio),
// its removal, and the failures reported in French.
class TestLancementSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void emplacement_data();
    void emplacement();
    void cycle_data();
    void cycle();
    void pourcent();
    void echecs_data();
    void echecs();

private:
    // An executable shell script that writes its own path and its arguments,
    // one a line, to the file named by $MARQUE.
    static QByteArray lire(const QString& fichier);

    // Replaced before every test function and data row, so no row sees files left by another.
    std::unique_ptr<QTemporaryDir> m_dossier;
};

void TestLancementSession::init()
{
    // Assigning a new folder drops the previous one, which QTemporaryDir deletes with its contents
    // by default.
    m_dossier = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dossier->isValid());
}

// Returns the whole file, or an empty array when it cannot be opened, so polling a file not yet
// written simply finds it incomplete.
QByteArray TestLancementSession::lire(const QString& fichier)
{
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestLancementSession::emplacement_data()
{
    // Separates a variable with no value from one set to an empty string; @ becomes the test's
    // folder.
    QTest::addColumn<std::optional<QString>>("xdg");
    QTest::addColumn<QString>("attendu"); // under the test's folder

    // Only an absolute XDG_CONFIG_HOME is used; absent, empty or relative, the entry goes under
    // HOME/.config, here the "maison" folder.
    QTest::newRow("XDG_CONFIG_HOME absolu")
        << std::optional(u"@/config"_s) << u"config/autostart/calendrino.desktop"_s;
    QTest::newRow("XDG_CONFIG_HOME absent")
        << std::optional<QString>() << u"maison/.config/autostart/calendrino.desktop"_s;
    QTest::newRow("XDG_CONFIG_HOME vide")
        << std::optional(QString()) << u"maison/.config/autostart/calendrino.desktop"_s;
    QTest::newRow("XDG_CONFIG_HOME relatif, ignoré")
        << std::optional(u"config"_s) << u"maison/.config/autostart/calendrino.desktop"_s;
}

void TestLancementSession::emplacement()
{
    QFETCH(std::optional<QString>, xdg);
    QFETCH(QString, attendu);

    // Only the absolute row holds @, so @/config becomes <folder>/config.
    if (xdg)
        xdg->replace(u"@"_s, m_dossier->path());
    const VariableTemporaire maison("HOME", m_dossier->filePath(u"maison"_s));
    const VariableTemporaire configuration("XDG_CONFIG_HOME", xdg);
    const LancementOuvertureSession lancement(u"/opt/calendrino/bin/calendrino"_s);
    // fichier() is only a path. Neither config nor maison exists beforehand, so creer must make
    // every missing folder.
    QCOMPARE(lancement.fichier(), m_dossier->filePath(attendu));
    QVERIFY(!lancement.existe());
    lancement.creer();
    QVERIFY(QFileInfo(m_dossier->filePath(attendu)).isFile());
    QVERIFY(lancement.existe());
}

void TestLancementSession::cycle_data()
{
    QTest::addColumn<QString>("programme");   // under the test's folder
    QTest::addColumn<QStringList>("chemins"); // PATH, under the test's folder
    QTest::addColumn<QString>("exec");        // the Exec line; @ stands for the test's folder

    // A program that PATH resolves to under its bare name is written by name. Here PATH starts
    // with ailleurs, then usr/bin, which holds this very file, giving Exec=calendrino 60.
    QTest::newRow("installé : trouvé dans PATH sous son nom")
        << u"usr/bin/calendrino"_s << QStringList{u"ailleurs"_s, u"usr/bin"_s}
        << u"Exec=calendrino 60"_s;
    QTest::newRow("arbre de construction : hors de PATH")
        << u"build/release/app/calendrino"_s << QStringList{u"usr/bin"_s}
        << u"Exec=@/build/release/app/calendrino 60"_s;
    // "autre" holds a different calendrino (see the second witness), so the bare name would start
    // the wrong program and the full path is kept.
    QTest::newRow("un autre calendrino dans PATH")
        << u"build/app/calendrino"_s << QStringList{u"autre"_s}
        << u"Exec=@/build/app/calendrino 60"_s;
    QTest::newRow("chemin aux caractères réservés")
        << u"mes programmes/l'arbre $HOME \"x\" \\ `y` é/calendrino"_s << QStringList{u"usr/bin"_s}
        << u"Exec=\"@/mes programmes/l'arbre \\\\$HOME \\\\\"x\\\\\" \\\\\\\\ "
           u"\\\\`y\\\\` é/calendrino\" 60"_s;
}

void TestLancementSession::cycle()
{
    EXIGER_OUTIL(CALENDRINO_DESKTOP_FILE_VALIDATE, "desktop-file-utils");
    EXIGER_OUTIL(CALENDRINO_GIO, "libglib2.0-bin");
    QFETCH(QString, programme);
    QFETCH(QStringList, chemins);
    QFETCH(QString, exec);

    const QString racine = m_dossier->path();
    const QString chemin = m_dossier->filePath(programme);
    QVERIFY(ecrireProgrammeTemoin(chemin));
    // A second witness under "autre", which only the third row puts in PATH.
    QVERIFY(ecrireProgrammeTemoin(m_dossier->filePath(u"autre/calendrino"_s)));
    QStringList path;
    for (const QString& dossier : chemins)
        path << m_dossier->filePath(dossier);
    // The test's folders come before the inherited PATH, so their calendrino is found first.
    path << qEnvironmentVariable("PATH");
    const VariableTemporaire variablePath("PATH", path.join(u':'));
    const VariableTemporaire configuration("XDG_CONFIG_HOME", m_dossier->filePath(u"config"_s));

    const LancementOuvertureSession lancement(chemin);
    lancement.creer();
    QVERIFY(lancement.existe());
    // The whole entry, byte for byte, including the final newline.
    const QString attendu = u"[Desktop Entry]\n"
                            u"Type=Application\n"
                            u"Name=Calendrino\n"
                            u"Comment=Les anniversaires du jour, à l'ouverture de session\n"
                            u"Icon=calendrino\n"_s +
                            QString(exec).replace(u"@"_s, racine) + u"\nTerminal=false\n"_s;
    QCOMPARE(QString::fromUtf8(lire(lancement.fichier())), attendu);

    QProcess valider;
    valider.setProcessChannelMode(QProcess::MergedChannels);
    valider.start(QStringLiteral(CALENDRINO_DESKTOP_FILE_VALIDATE), {lancement.fichier()});
    QVERIFY(valider.waitForFinished());
    // Channels are merged, so warnings count too: the validator must print nothing, not merely
    // exit with 0.
    QCOMPARE(QString::fromUtf8(valider.readAll()), QString());
    QCOMPARE(valider.exitCode(), 0);

    // GLib's launcher reads the entry as a desktop does at log-on.
    const QString marque = m_dossier->filePath(u"lance.txt"_s);
    // MARQUE tells the witness where to write. gio may return before that file is complete, hence
    // the polling below for up to 30 s.
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(u"MARQUE"_s, marque);
    QProcess gio;
    gio.setProcessEnvironment(environnement);
    gio.setProcessChannelMode(QProcess::MergedChannels);
    gio.start(QStringLiteral(CALENDRINO_GIO), {u"launch"_s, lancement.fichier()});
    QVERIFY(gio.waitForFinished());
    QVERIFY2(gio.exitCode() == 0, gio.readAll().constData());
    QTRY_VERIFY_WITH_TIMEOUT(lire(marque).endsWith("\n60\n"), 30000);
    const QStringList lu = QString::fromUtf8(lire(marque)).split(u'\n');
    // Both sides are canonicalised, so a path given through PATH or through links still matches
    // the program's file.
    QCOMPARE(QFileInfo(lu.at(0)).canonicalFilePath(), QFileInfo(chemin).canonicalFilePath());
    // Splitting after the final newline leaves one empty element, so the only argument is 60.
    QCOMPARE(lu.mid(1), (QStringList{u"60"_s, QString()}));

    lancement.supprimer();
    QVERIFY(!lancement.existe());
    QVERIFY(!QFileInfo::exists(lancement.fichier()));
    // Removing an entry that is already gone must pass without throwing.
    lancement.supprimer();
    // Written again after its removal, it is the same entry.
    lancement.creer();
    QCOMPARE(QString::fromUtf8(lire(lancement.fichier())), attendu);
}

void TestLancementSession::pourcent()
{
    EXIGER_OUTIL(CALENDRINO_DESKTOP_FILE_VALIDATE, "desktop-file-utils");
    // A literal % is doubled, as field codes require. (GLib's launcher
    // looks for the program before undoing it, so it cannot start such a
    // path: only the text is checked here.)
    const QString chemin = m_dossier->filePath(u"100% arbre/calendrino"_s);
    QVERIFY(ecrireProgrammeTemoin(chemin));
    const VariableTemporaire configuration("XDG_CONFIG_HOME", m_dossier->filePath(u"config"_s));
    const LancementOuvertureSession lancement(chemin);
    // The Exec value without its key: with folder /t, "/t/100%% arbre/calendrino" is quoted for
    // the space and followed by the delay 60.
    QCOMPARE(lancement.commande(), u"\"%1/100%% arbre/calendrino\" 60"_s.arg(m_dossier->path()));
    lancement.creer();
    QProcess valider;
    valider.setProcessChannelMode(QProcess::MergedChannels);
    valider.start(QStringLiteral(CALENDRINO_DESKTOP_FILE_VALIDATE), {lancement.fichier()});
    QVERIFY(valider.waitForFinished());
    QCOMPARE(QString::fromUtf8(valider.readAll()), QString());
    QCOMPARE(valider.exitCode(), 0);
}

void TestLancementSession::echecs_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("debut"); // of the message; @ for the test's folder

    // XDG_CONFIG_HOME names a regular file, so the autostart folder beneath it cannot be made.
    QTest::newRow("dossier impossible à créer")
        << u"creer-sous-fichier"_s
        << u"Impossible de créer le dossier @/fichier/autostart pour lancer Calendrino à "
           u"l'ouverture de session."_s;
    // The entry's own path is a non-empty folder, which cannot be written over. Messages ending in
    // ": " are followed by a reason, hence the check on their start only.
    QTest::newRow("entrée impossible à écrire")
        << u"creer-sur-dossier"_s
        << u"Impossible d'écrire @/config/autostart/calendrino.desktop pour lancer Calendrino "
           u"à l'ouverture de session : "_s;
    // The same folder cannot be removed as an entry either.
    QTest::newRow("entrée impossible à supprimer")
        << u"supprimer-dossier"_s
        << u"Impossible de supprimer @/config/autostart/calendrino.desktop pour ne plus "
           u"lancer Calendrino à l'ouverture de session : "_s;
}

void TestLancementSession::echecs()
{
    QFETCH(QString, operation);
    QFETCH(QString, debut);

    // A regular file where a folder is needed, or a folder (not empty) where
    // the entry goes: both fail even for root.
    QFile fichier(m_dossier->filePath(u"fichier"_s));
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    fichier.close();
    const QString entree = m_dossier->filePath(u"config/autostart/calendrino.desktop"_s);
    // Makes calendrino.desktop a folder that holds "occupe", so it is not empty.
    QVERIFY(QDir().mkpath(entree + u"/occupe"_s));
    const VariableTemporaire configuration(
        "XDG_CONFIG_HOME",
        m_dossier->filePath(operation == u"creer-sous-fichier"_s ? u"fichier"_s : u"config"_s));

    const LancementOuvertureSession lancement(u"/usr/bin/calendrino"_s);
    // Stays empty when nothing is thrown, and startsWith then fails.
    QString message;
    try {
        if (operation == u"supprimer-dossier"_s)
            lancement.supprimer();
        else
            lancement.creer();
    } catch (const ErreurLancementSession& erreur) {
        message = QString::fromUtf8(erreur.what());
    }
    const QString attendu = QString(debut).replace(u"@"_s, m_dossier->path());
    QVERIFY2(message.startsWith(attendu), qPrintable(message));
    // After each failure the folder is still there, so no failing path deleted it.
    QVERIFY(QFileInfo(entree).isDir());
}

QTEST_GUILESS_MAIN(TestLancementSession)
#include "tst_lancementsession.moc"
