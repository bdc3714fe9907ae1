#pragma once

#include "core/MoisImprime.h"

#include <QFont>
#include <QPainter>
#include <QRectF>

class QPagedPaintDevice;

namespace calendrino {

// The printed calendar, the same page on paper and in a PDF: one landscape
// page per month, its title, a grid of its weeks from Monday to Sunday with
// each day's anniversaries, and a key of the marks. What does not fit its
// day, and what falls on no day, follows listed by day: in the month's free
// cells when it all fits there, else on pages of that month's own. Nobody
// is left out, and a crowded day says how many it sends on. Paints on whatever page size and
// margins the device has, in the windows' font (Tahoma when present), in points.
class PagesCalendrier
{
public:
    // Starts painting on `appareil`, which must outlive this object.
    explicit PagesCalendrier(QPagedPaintDevice& appareil);
    PagesCalendrier(const PagesCalendrier&) = delete;
    PagesCalendrier& operator=(const PagesCalendrier&) = delete;
    ~PagesCalendrier();

    // The pages of `mois`, after those already painted.
    void imprimer(const MoisImprime& mois);
    // Ends the painting; false when the device could not be written.
    bool terminer();

private:
    // A line that goes to the pages after the grid, under its day (0 for
    // those of no day).
    struct Suite
    {
        int jour;
        QString ligne;
    };

    void nouvellePage();
    // Paints the title and the key; gives what is left between them.
    QRectF entete(const QString& titre, int annee);
    // Paints the grid of the month's days in `zone`; gives the block of
    // the cells after its last day (or, when it ends on a Sunday, before its
    // first), empty when it has none.
    QRectF grille(const MoisImprime& mois, const QRectF& zone, QList<Suite>& suite);
    void jour(const QRectF& case_, int numero, const QList<QString>& lignes, QList<Suite>& suite);
    // What follows the grid: in `libre` when all of it fits there, else on
    // pages of its own.
    void suite(const MoisImprime& mois, const QList<Suite>& lignes, const QRectF& libre);
    // Lays the lines from `debut` on out in `colonnes`, one after the other,
    // each day under its title; gives the first that did not fit. Paints
    // only with `peindre`; without, a line too tall for a whole column does
    // not fit either.
    qsizetype couler(const MoisImprime& mois, const QList<Suite>& lignes, qsizetype debut,
                     const QList<QRectF>& colonnes, bool peindre);
    QFont police(double points, bool gras) const;
    // Points into the device's units.
    double pt(double points) const { return points * m_unite; }

    QPagedPaintDevice& m_appareil;
    QPainter m_peintre;
    double m_unite = 1.0;
    QString m_famille;
    bool m_premierePage = true;
};

} // namespace calendrino
