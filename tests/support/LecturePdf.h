#pragma once

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

// A PDF read back with Poppler's tools, as a reader of the file would find
// it. Each gives an empty or null result when the tool fails.
namespace LecturePdf {

// The text of every page in the order it was painted (pdftotext -raw), each
// run of blanks, line and page breaks made one blank: a line that wraps in a
// narrow place reads as one.
QString texteSuivi(const QString& pdf);

// How many times `morceau` occurs in `texte`, without overlap.
int occurrences(const QString& texte, const QString& morceau);

struct Police
{
    QString nom;
    bool incorporee = false;
};
// The fonts the file uses (pdffonts).
QList<Police> polices(const QString& pdf);

// The number of pages and the size of the first, in points (pdfinfo).
int pages(const QString& pdf);
QSizeF taillePage(const QString& pdf);

// Page `page` (from 1) rendered at `ppp` pixels per inch (pdftoppm).
QImage rendu(const QString& pdf, int page, int ppp);

} // namespace LecturePdf
