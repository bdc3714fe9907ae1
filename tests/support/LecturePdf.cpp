/*
 * Runs the Poppler command-line tools chosen at build time on a PDF and turns their text output
 * into values a test can check. Every public function goes through executer, which waits up to a
 * minute and yields empty output on any failure. A missing tool or broken file therefore shows as
 * empty text, zero pages, an empty size, no fonts or a null image, never an exception. Each field
 * asked of pdfinfo runs the tool again, and champ picks that one line out of its report.
 */
#include "tests/support/LecturePdf.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace LecturePdf {

namespace {

// Gives empty output when the process does not finish within 60 s, crashes or exits non-zero, and
// writes its error stream to the test log.
QByteArray executer(const QString& programme, const QStringList& arguments)
{
    QProcess processus;
    processus.start(programme, arguments);
    if (!processus.waitForFinished(60000) || processus.exitStatus() != QProcess::NormalExit ||
        processus.exitCode() != 0) {
        qWarning("%s : %s", qPrintable(programme), processus.readAllStandardError().constData());
        return {};
    }
    return processus.readAllStandardOutput();
}

QString champ(const QString& pdf, const QString& nom)
{
    const QString info = QString::fromUtf8(executer(QStringLiteral(CALENDRINO_PDFINFO), {pdf}));
    // MultilineOption makes ^ and $ match at every line of the report, so for "Page size" the line
    // "Page size: 595 x 842 pts (A4)" yields "595 x 842 pts (A4)".
    const QRegularExpressionMatch trouve =
        QRegularExpression(u"^"_s + nom + u":\\s*(.*)$"_s, QRegularExpression::MultilineOption)
            .match(info);
    return trouve.hasMatch() ? trouve.captured(1).trimmed() : QString();
}

} // namespace

QString texteSuivi(const QString& pdf)
{
    const QString texte = QString::fromUtf8(executer(
        QStringLiteral(CALENDRINO_PDFTOTEXT), {u"-raw"_s, u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s}));
    // simplified() folds newlines and the form feeds between pages into single blanks, so a phrase
    // split across lines or pages is still found whole.
    return texte.simplified();
}

int occurrences(const QString& texte, const QString& morceau)
{
    int nombre = 0;
    // The search resumes after the whole match, so "aa" occurs twice in "aaaa", not three times.
    for (qsizetype i = texte.indexOf(morceau); i >= 0;
         i = texte.indexOf(morceau, i + morceau.size()))
        ++nombre;
    return nombre;
}

QList<Police> polices(const QString& pdf)
{
    // name type encoding emb sub uni object ID, after two lines of titles.
    QList<Police> liste;
    const QStringList lignes =
        QString::fromUtf8(executer(QStringLiteral(CALENDRINO_PDFFONTS), {pdf})).split(u'\n');
    for (qsizetype i = 2; i < lignes.size(); ++i) {
        const QStringList champs = lignes[i].split(u' ', Qt::SkipEmptyParts);
        // Skips lines too short to hold every column, such as the empty line after the last font.
        if (champs.size() < 7)
            continue;
        // The type has one or two words; emb is the fourth field from the end.
        liste.append({champs.first(), champs[champs.size() - 5] == u"yes"});
    }
    return liste;
}

int pages(const QString& pdf)
{
    return champ(pdf, u"Pages"_s).toInt();
}

QSizeF taillePage(const QString& pdf)
{
    const QRegularExpressionMatch taille =
        QRegularExpression(u"^([0-9.]+) x ([0-9.]+) pts"_s).match(champ(pdf, u"Page size"_s));
    if (!taille.hasMatch())
        return {};
    return QSizeF(taille.captured(1).toDouble(), taille.captured(2).toDouble());
}

QImage rendu(const QString& pdf, int page, int ppp)
{
    // With -singlefile pdftoppm writes racine plus ".png", with no page number; the image is
    // loaded before the temporary folder is removed on return.
    QTemporaryDir dossier;
    const QString racine = dossier.filePath(u"page"_s);
    executer(QStringLiteral(CALENDRINO_PDFTOPPM),
             {u"-png"_s, u"-singlefile"_s, u"-r"_s, QString::number(ppp), u"-f"_s,
              QString::number(page), u"-l"_s, QString::number(page), pdf, racine});
    return QImage(racine + u".png"_s);
}

} // namespace LecturePdf
