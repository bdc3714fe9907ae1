/*
 * Runs `cmake --install` on the build tree named by CALENDRINO_CONSTRUCTION into temporary DESTDIR
 * directories, then checks what lands there. initTestCase installs once under /usr and sets m_usr,
 * which installe uses, so every test except fichiers reads that tree. fichiers installs again for
 * each prefix, into a directory of its own. executer runs every external tool (cmake, the
 * validators, man, systemd-analyze and the installed calendrino-cli) with merged output and a time
 * limit. Tests whose tool is absent are skipped through QSKIP or EXIGER_OUTIL.
 */
#include "images/calendrino.h"

#include "tests/support/Outil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

// What `cmake --install` lays out, under a prefix and a DESTDIR: every file
// in its place and nothing else, the menu entry and the AppStream file as
// their validators see them, the icon's renderings (the same pictures as the
// windows' compiled-in icon), and manual pages that man reads without a
// warning and that list every option and exit status.
class TestInstallation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fichiers_data();
    void fichiers();
    void validateurs_data();
    void validateurs();
    void entreeEtDescription();
    void icones_data();
    void icones();
    void manuels_data();
    void manuels();
    void manuelDeLaCommande();
    void tacheQuotidienne_data();
    void tacheQuotidienne();

private:
    // Result of executer: the exit code and the merged output, or -1 with Qt's error text when the
    // process failed to start, ran past the limit or crashed.
    struct Sortie
    {
        int statut = -1;
        QString texte; // standard output and error together
    };
    static Sortie
    executer(const QString& programme, const QStringList& arguments,
             const QProcessEnvironment& environnement = QProcessEnvironment::systemEnvironment());
    // The installed tree under the prefix /usr.
    QString installe(const QString& chemin) const { return m_usr + u'/' + chemin; }
    // The whole file as UTF-8, or an empty string if it cannot be opened.
    static QString lire(const QString& fichier);
    // Every file below racine, hidden and system ones included, as sorted paths relative to
    // racine.
    static QStringList fichiersSous(const QString& racine);

    // Lives as long as the test object, so the /usr installation stays in place until every test
    // has run.
    QTemporaryDir m_destdir;
    QString m_usr;
};

namespace {

// The bitmap icon sizes in pixels; both the expected file list and the icon rows are built from
// it.
const QList<int> kTaillesPng{16, 22, 24, 32, 48, 64, 128, 256};

// Paths relative to the prefix: 12 fixed ones plus one PNG per size, 20 in all.
QStringList fichiersAttendus()
{
    QStringList attendus{
        u"bin/calendrino"_s,
        u"bin/calendrino-cli"_s,
        u"lib/systemd/user/calendrino-rappel.service"_s,
        u"lib/systemd/user/calendrino-rappel.timer"_s,
        u"lib/systemd/user/calendrino-publier.service"_s,
        u"lib/systemd/user/calendrino-publier.timer"_s,
        u"libexec/calendrino/calendrino-moteur"_s,
        u"share/applications/calendrino.desktop"_s,
        u"share/metainfo/example.calendrino.Calendrino.metainfo.xml"_s,
        u"share/man/man1/calendrino.1"_s,
        u"share/man/man1/calendrino-cli.1"_s,
        u"share/icons/hicolor/scalable/apps/calendrino.svg"_s,
    };
    // For 48 this gives share/icons/hicolor/48x48/apps/calendrino.png.
    for (const int cote : kTaillesPng)
        attendus << u"share/icons/hicolor/%1x%1/apps/calendrino.png"_s.arg(cote);
    // Sorted to line up with the sorted output of fichiersSous.
    attendus.sort();
    return attendus;
}

} // namespace

TestInstallation::Sortie TestInstallation::executer(const QString& programme,
                                                    const QStringList& arguments,
                                                    const QProcessEnvironment& environnement)
{
    QProcess processus;
    processus.setProcessEnvironment(environnement);
    processus.setProcessChannelMode(QProcess::MergedChannels);
    processus.start(programme, arguments);
    Sortie sortie;
    // On a start failure or after 120000 ms, statut stays -1 and the text is Qt's error string;
    // QProcess's destructor then kills a process that is still running.
    if (!processus.waitForStarted() || !processus.waitForFinished(120000)) {
        sortie.texte = processus.errorString();
        return sortie;
    }
    sortie.texte = QString::fromUtf8(processus.readAll());
    // A crash counts as -1, whatever exitCode would report.
    sortie.statut = processus.exitStatus() == QProcess::NormalExit ? processus.exitCode() : -1;
    return sortie;
}

QString TestInstallation::lire(const QString& fichier)
{
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList TestInstallation::fichiersSous(const QString& racine)
{
    QStringList fichiers;
    QDirIterator parcours(racine, QDir::Files | QDir::Hidden | QDir::System,
                          QDirIterator::Subdirectories);
    while (parcours.hasNext())
        fichiers << QDir(racine).relativeFilePath(parcours.next());
    fichiers.sort();
    return fichiers;
}

void TestInstallation::initTestCase()
{
    QVERIFY(m_destdir.isValid());
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    // cmake --install puts DESTDIR in front of every installed path, so the /usr tree lands at
    // m_destdir/usr.
    environnement.insert(u"DESTDIR"_s, m_destdir.path());
    const Sortie installation = executer(
        QStringLiteral(CALENDRINO_CMAKE),
        {u"--install"_s, QStringLiteral(CALENDRINO_CONSTRUCTION), u"--prefix"_s, u"/usr"_s},
        environnement);
    QVERIFY2(installation.statut == 0, qPrintable(installation.texte));
    // Where the content of /usr lies inside DESTDIR.
    m_usr = m_destdir.filePath(u"usr"_s);
}

void TestInstallation::fichiers_data()
{
    QTest::addColumn<QString>("prefixe");
    QTest::newRow("/usr") << u"/usr"_s;
    // A second prefix checks that no file is written to a fixed /usr whatever the prefix.
    QTest::newRow("/opt/calendrino") << u"/opt/calendrino"_s;
}

void TestInstallation::fichiers()
{
    QFETCH(QString, prefixe);

    // Everything goes under DESTDIR and the prefix, nothing anywhere else.
    QTemporaryDir destdir;
    // A fresh DESTDIR for each row, so the files of another prefix cannot appear in the listing.
    QVERIFY(destdir.isValid());
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(u"DESTDIR"_s, destdir.path());
    const Sortie installation =
        executer(QStringLiteral(CALENDRINO_CMAKE),
                 {u"--install"_s, QStringLiteral(CALENDRINO_CONSTRUCTION), u"--prefix"_s, prefixe},
                 environnement);
    QVERIFY2(installation.statut == 0, qPrintable(installation.texte));
    QStringList attendus;
    for (const QString& fichier : fichiersAttendus())
        attendus << prefixe.mid(1) + u'/' + fichier;
    // Exact equality: a missing file and an extra file anywhere under DESTDIR both fail.
    QCOMPARE(fichiersSous(destdir.path()), attendus);

    for (const QString& programme : {u"bin/calendrino"_s, u"bin/calendrino-cli"_s,
                                     u"libexec/calendrino/calendrino-moteur"_s}) {
        // Each program must carry the execute permission after installation.
        QVERIFY2(QFileInfo(destdir.filePath(prefixe.mid(1) + u'/' + programme)).isExecutable(),
                 qPrintable(programme));
    }
    // The installed command runs (no path of the build tree is needed).
    const Sortie version =
        executer(destdir.filePath(prefixe.mid(1) + u"/bin/calendrino-cli"_s), {u"--version"_s});
    QCOMPARE(version.statut, 0);
    // The output must be exactly the program name, the expected version and one newline.
    QCOMPARE(version.texte, u"calendrino-cli " CALENDRINO_VERSION_ATTENDUE "\n"_s);
}

void TestInstallation::validateurs_data()
{
    QTest::addColumn<QString>("validateur");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("fichier");

    QTest::newRow("desktop-file-validate")
        << QStringLiteral(CALENDRINO_DESKTOP_FILE_VALIDATE) << QStringList()
        << u"share/applications/calendrino.desktop"_s;
    QTest::newRow("appstreamcli validate --no-net")
        << QStringLiteral(CALENDRINO_APPSTREAMCLI) << QStringList{u"validate"_s, u"--no-net"_s}
        << u"share/metainfo/example.calendrino.Calendrino.metainfo.xml"_s;
}

void TestInstallation::validateurs()
{
    QFETCH(QString, validateur);
    // An absent validator skips its row instead of failing it.
    if (!QFileInfo(validateur).isExecutable())
        QSKIP(qPrintable(u"Outil absent : "_s + validateur));
    QFETCH(QStringList, arguments);
    QFETCH(QString, fichier);

    // arguments is QFETCH's local copy, so appending the file path leaves the data row unchanged.
    const Sortie validation = executer(validateur, arguments << installe(fichier));
    QVERIFY2(validation.statut == 0, qPrintable(validation.texte));
    // desktop-file-validate passes with hints and warnings: none is wanted.
    QVERIFY2(!validation.texte.contains(u"warning"_s, Qt::CaseInsensitive) &&
                 !validation.texte.contains(u"hint"_s, Qt::CaseInsensitive) &&
                 !validation.texte.contains(u"\nW: "_s) && !validation.texte.startsWith(u"W: "_s),
             qPrintable(validation.texte));
}

void TestInstallation::entreeEtDescription()
{
    // The entry starts the installed program and names the installed icon;
    // the AppStream file launches that entry and provides both programs.
    const QString entree = lire(installe(u"share/applications/calendrino.desktop"_s));
    // valeur returns what follows "cle=" on the first line that starts with it, or an empty string
    // if no line does, which then fails its comparison.
    const auto valeur = [&](const QString& cle) {
        const QRegularExpression ligne(u"^"_s + cle + u"=(.*)$"_s,
                                       QRegularExpression::MultilineOption);
        return ligne.match(entree).captured(1);
    };
    QCOMPARE(valeur(u"Exec"_s), u"calendrino"_s);
    QVERIFY(QFileInfo(installe(u"bin/calendrino"_s)).isExecutable());
    QCOMPARE(valeur(u"Icon"_s), u"calendrino"_s);
    QCOMPARE(valeur(u"Name"_s), u"Calendrino"_s);
    QCOMPARE(valeur(u"GenericName"_s), u"Anniversaires de famille"_s);
    // Keywords only has to contain this entry, with its semicolon, among others.
    QVERIFY(valeur(u"Keywords"_s).contains(u"généalogie;"_s));
    QCOMPARE(valeur(u"Categories"_s), u"Office;Calendar;"_s);

    const QString description =
        lire(installe(u"share/metainfo/example.calendrino.Calendrino.metainfo.xml"_s));
    QVERIFY(
        description.contains(u"<launchable type=\"desktop-id\">calendrino.desktop</launchable>"_s));
    QVERIFY(description.contains(u"<id>example.calendrino.Calendrino</id>"_s));
    // Each program named as a binary must also be installed and executable.
    for (const QString& programme : {u"calendrino"_s, u"calendrino-cli"_s}) {
        QVERIFY(description.contains(u"<binary>"_s + programme + u"</binary>"_s));
        QVERIFY(QFileInfo(installe(u"bin/"_s + programme)).isExecutable());
    }
    // Only the presence of a caption element is checked.
    QVERIFY(description.contains(u"<caption>"_s));
}

void TestInstallation::icones_data()
{
    QTest::addColumn<int>("cote");
    for (const int cote : kTaillesPng)
        QTest::addRow("%dx%d", cote, cote) << cote;
}

void TestInstallation::icones()
{
    QFETCH(int, cote);

    QImage image;
    // Loaded explicitly as PNG, so a file in any other format fails to load.
    QVERIFY(
        image.load(installe(u"share/icons/hicolor/%1x%1/apps/calendrino.png"_s.arg(cote)), "PNG"));
    QCOMPARE(image.size(), QSize(cote, cote));
    QVERIFY(image.hasAlphaChannel());
    // Transparent corners around an opaque page.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    // Sampled at column cote/2 and row cote*3/4; for 16 that is pixel (8, 12), inside the page.
    QCOMPARE(qAlpha(image.pixel(cote / 2, cote * 3 / 4)), 255);

    // Where the windows carry the same size, theirs is the same picture.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A size with no compiled-in image is checked only for its dimensions and corners above.
    for (const calendrino::icone::Image& compilee : calendrino::icone::images) {
        if (compilee.cote != cote)
            continue;
        for (int y = 0; y < cote; ++y) {
            const auto* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < cote; ++x)
                QCOMPARE(ligne[x], QRgb(compilee.pixels[y * cote + x]));
        }
    }
}

void TestInstallation::manuels_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("calendrino") << u"calendrino"_s;
    QTest::newRow("calendrino-cli") << u"calendrino-cli"_s;
}

void TestInstallation::manuels()
{
    // Skips the test when man is absent.
    EXIGER_OUTIL(CALENDRINO_MAN, "man-db");
    QFETCH(QString, page);

    const auto lire = [&](int largeur) {
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        // A fixed locale keeps man's output independent of the machine's settings; MANWIDTH sets
        // the width it formats to.
        environnement.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
        environnement.insert(u"MANWIDTH"_s, QString::number(largeur));
        // --warnings has man include the formatter's warnings in its output, -E UTF-8 sets the
        // output encoding, and -l reads the given file instead of searching the manual path.
        return executer(QStringLiteral(CALENDRINO_MAN),
                        {u"--warnings"_s, u"-E"_s, u"UTF-8"_s, u"-l"_s,
                         installe(u"share/man/man1/"_s + page + u".1"_s)},
                        environnement);
    };
    // At any common terminal width: no word cut by a hyphen (a path, an
    // option or a variable cut in two reads as two), and no line that
    // begins with the colon or semicolon of the line before.
    const QRegularExpression coupure(u"[-\u2010]$"_s, QRegularExpression::MultilineOption);
    // Matches a line that, after any spaces, begins with a lone colon or semicolon.
    const QRegularExpression ponctuation(u"^\\s*[:;](\\s|$)"_s,
                                         QRegularExpression::MultilineOption);
    // Each width formats the page again, since line breaks and hyphenation change with the width.
    for (int largeur : {70, 80, 100, 120}) {
        const Sortie page = lire(largeur);
        QCOMPARE(page.statut, 0);
        QVERIFY2(!page.texte.contains(u"warning"_s, Qt::CaseInsensitive), qPrintable(page.texte));
        const QRegularExpressionMatch coupee = coupure.match(page.texte);
        // The failure message shows up to 60 characters before the match along with the match
        // itself, starting no earlier than the beginning of the text.
        QVERIFY2(!coupee.hasMatch(),
                 qPrintable(u"%1 colonnes : %2"_s.arg(largeur).arg(
                     page.texte.mid(std::max<qsizetype>(0, coupee.capturedStart() - 60), 61))));
        const QRegularExpressionMatch seule = ponctuation.match(page.texte);
        QVERIFY2(!seule.hasMatch(),
                 qPrintable(u"%1 colonnes : %2"_s.arg(largeur).arg(
                     page.texte.mid(std::max<qsizetype>(0, seule.capturedStart() - 60), 70))));
    }
    // The headings and names are checked once, at 80 columns.
    const Sortie lue = lire(80);
    // The name section, headed NOM, must start with the page's name, spaces, and then a dash.
    QVERIFY(QRegularExpression(u"\nNOM\n +"_s + QRegularExpression::escape(page) + u" +- "_s)
                .match(lue.texte)
                .hasMatch());
    for (const QString& section :
         {u"SYNOPSIS"_s, u"DESCRIPTION"_s, u"FICHIERS"_s, u"ENVIRONNEMENT"_s, u"VOIR AUSSI"_s}) {
        // Each heading must stand alone on its line.
        QVERIFY2(lue.texte.contains(u'\n' + section + u'\n'), qPrintable(section));
    }
    for (const QString& variable :
         {u"CALENDRINO_REGISTRE"_s, u"XDG_CONFIG_HOME"_s, u"CALENDRINO_MOTEUR"_s, u"ISC_USER"_s,
          u"ISC_PASSWORD"_s, u"registre.reg"_s}) {
        // Each of these names must appear somewhere in the page.
        QVERIFY2(lue.texte.contains(variable), qPrintable(variable));
    }
}

void TestInstallation::manuelDeLaCommande()
{
    EXIGER_OUTIL(CALENDRINO_MAN, "man-db");
    // Every option that the installed calendrino-cli accepts, as its help
    // lists them, has its entry in the manual, and so has every exit status.
    const Sortie aide = executer(installe(u"bin/calendrino-cli"_s), {u"--aide"_s});
    QCOMPARE(aide.statut, 0);
    QStringList options;
    // Matches help lines indented by two spaces, with an optional short option, and captures the
    // long option with any aliases separated by ", ".
    const QRegularExpression option(u"^  (?:-\\w, )?(--[\\w-]+(?:, --[\\w-]+)*)"_s,
                                    QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& trouvee : option.globalMatch(aide.texte))
        options << trouvee.captured(1).split(u", "_s);
    // Requiring at least 15 options makes a help layout the pattern no longer reads fail, instead
    // of passing on a handful of options.
    QVERIFY2(options.size() >= 15, qPrintable(options.join(u' ')));
    QVERIFY(options.contains(u"--notifier"_s));

    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    // At 200 columns, each tag line stays whole, so the entry pattern can match it on one line.
    environnement.insert(u"MANWIDTH"_s, u"200"_s);
    const Sortie page =
        executer(QStringLiteral(CALENDRINO_MAN),
                 {u"-E"_s, u"UTF-8"_s, u"-l"_s, installe(u"share/man/man1/calendrino-cli.1"_s)},
                 environnement);
    // The text between the OPTIONS heading and the next line starting with CODES.
    const QString options_ = page.texte.section(u"\nOPTIONS\n"_s, 1).section(u"\nCODES"_s, 0, 0);
    for (const QString& nom : options) {
        // The option's own entry: its tag line, with its argument if any.
        const QRegularExpression entree(u"^       (?:-\\w, )?(?:--[\\w-]+, )*"_s +
                                            QRegularExpression::escape(nom) +
                                            u"(?:, --[\\w-]+)*(?: \\S+)?$"_s,
                                        QRegularExpression::MultilineOption);
        QVERIFY2(entree.match(options_).hasMatch(), qPrintable(nom));
    }
    const QString statuts =
        page.texte.section(u"\nCODES DE SORTIE\n"_s, 1).section(u"\nFICHIERS"_s, 0, 0);
    // decrit tells whether a line there starts with seven spaces, the number and a space.
    const auto decrit = [&](int statut) {
        return QRegularExpression(u"^       %1 "_s.arg(statut), QRegularExpression::MultilineOption)
            .match(statuts)
            .hasMatch();
    };
    // The statuses that the program declares, each with its entry.
    const QString declares = lire(QStringLiteral(CALENDRINO_SOURCES "/cli/EchecCommande.h"))
                                 .section(u"enum class Statut"_s, 1)
                                 .section(u"};"_s, 0, 0);
    QList<int> valeurs;
    for (const QRegularExpressionMatch& valeur :
         QRegularExpression(u"= (\\d+),"_s).globalMatch(declares))
        valeurs << valeur.captured(1).toInt();
    QCOMPARE(valeurs, (QList<int>{0, 1, 2, 3, 4}));
    // Each declared status must have its own entry in the manual.
    for (const int statut : valeurs)
        QVERIFY2(decrit(statut), qPrintable(QString::number(statut)));
    // The manual must not describe a status one past the last declared, 5 here.
    QVERIFY(!decrit(valeurs.constLast() + 1));
}

// The daily tasks' units, as systemd reads them for a user: valid, the
// service running its command, the timer enabled by nobody.
void TestInstallation::tacheQuotidienne_data()
{
    QTest::addColumn<QString>("unite");
    QTest::addColumn<QString>("commande");

    QTest::newRow("rappel") << u"calendrino-rappel"_s
                            << u"calendrino-cli --notifier --prochains 7 --attendre 60"_s;
    // The calendar and the account come from the user's environment file.
    QTest::newRow("publication")
        << u"calendrino-publier"_s
        << u"calendrino-cli --publier ${CALENDRINO_URL} --utilisateur ${CALENDRINO_UTILISATEUR} "
           u"--attendre 60"_s;
}

void TestInstallation::tacheQuotidienne()
{
    QFETCH(QString, unite);
    QFETCH(QString, commande);

    EXIGER_OUTIL(CALENDRINO_SYSTEMD_ANALYZE, "systemd");
    // Read from the installed tree under /usr.
    const QString service = lire(installe(u"lib/systemd/user/"_s + unite + u".service"_s));
    // The ExecStart line must match in full, between two line ends.
    QVERIFY2(service.contains(u"\nExecStart="_s + commande + u'\n'), qPrintable(service));
    // No subdirectory, such as a timers.target.wants, may be installed: nothing enables the timer.
    QVERIFY(QDir(installe(u"lib/systemd/user"_s))
                .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                .isEmpty());

    // The program as installed here stands where systemd looks for it.
    QTemporaryDir unites;
    QVERIFY(unites.isValid());
    QFile copie(unites.filePath(unite + u".service"_s));
    QVERIFY(copie.open(QIODevice::WriteOnly));
    // Replaces the bare command with the installed binary's absolute path, so the verification
    // finds the program.
    copie.write(QString(service)
                    .replace(u"ExecStart=calendrino-cli"_s,
                             u"ExecStart="_s + installe(u"bin/calendrino-cli"_s))
                    .toUtf8());
    copie.close();
    // The timer is copied beside its service, so both units are verified together.
    QVERIFY(QFile::copy(installe(u"lib/systemd/user/"_s + unite + u".timer"_s),
                        unites.filePath(unite + u".timer"_s)));
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    // The user runtime directory points at the temporary directory for the --user verification.
    environnement.insert(u"XDG_RUNTIME_DIR"_s, unites.path());
    const Sortie verification =
        executer(QStringLiteral(CALENDRINO_SYSTEMD_ANALYZE),
                 {u"verify"_s, u"--user"_s, u"--man=no"_s, unites.filePath(unite + u".service"_s),
                  unites.filePath(unite + u".timer"_s)},
                 environnement);
    // Success requires both exit status 0 and no output at all.
    QVERIFY2(verification.statut == 0 && verification.texte.trimmed().isEmpty(),
             qPrintable(verification.texte));
}

QTEST_GUILESS_MAIN(TestInstallation)
#include "tst_installation.moc"
