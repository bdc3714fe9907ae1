/*
 * Renders a year's calendar as PDF straight to Sortie. QPdfWriter writes through VersSortie, a
 * sequential write-only device; PagesCalendrier paints pages on the writer and ExportCalendrier
 * lays the entries out on them. Each object is built from the previous one, so the constructor
 * creates them in that order. A failure of Sortie is caught in writeData, kept, and raised again
 * by lever after each month and at the end.
 */
#include "cli/FormatPdf.h"

#include "cli/EchecCommande.h"
#include "cli/Sortie.h"
#include "core/ExportCalendrier.h"
#include "core/PagesCalendrier.h"

#include <QIODevice>
#include <QPdfWriter>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

// The PDF writer's device: what it writes goes to the output as it comes.
// A failure of the output is kept for the end, not thrown through Qt's
// painting code, which the writer then sees as a failed write.
class VersSortie : public QIODevice
{
public:
    // Opened at once so that the writer can write as soon as it starts.
    explicit VersSortie(Sortie& sortie) : m_sortie(sortie) { open(QIODevice::WriteOnly); }

    // Sequential: the writer must not seek back in what it has already written.
    bool isSequential() const override { return true; }
    void lever() const
    {
        if (m_echec)
            std::rethrow_exception(m_echec);
    }

protected:
    // Write-only: any read fails.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* octets, qint64 taille) override
    {
        // After a failure every later write fails without reaching the output, so only the first
        // exception is kept.
        if (m_echec)
            return -1;
        try {
            m_sortie.ecrire(QByteArrayView(octets, taille));
        } catch (...) {
            m_echec = std::current_exception();
            return -1;
        }
        return taille;
    }

private:
    Sortie& m_sortie;
    std::exception_ptr m_echec;
};

ExportPdf::ExportPdf(int annee, Papier papier, Sortie& sortie)
    : m_flux(std::make_unique<VersSortie>(sortie)),
      m_pdf(std::make_unique<QPdfWriter>(m_flux.get()))
{
    m_pdf->setPageLayout(
        QPageLayout(QPageSize(papier == Papier::A4 ? QPageSize::A4 : QPageSize::Letter),
                    QPageLayout::Landscape, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    m_pdf->setTitle(u"Calendrino : les anniversaires de %1"_s.arg(annee));
    m_pdf->setCreator(u"calendrino-cli"_s);
    m_pages = std::make_unique<PagesCalendrier>(*m_pdf);
    m_calendrier = std::make_unique<ExportCalendrier>(annee, *m_pages);
}

ExportPdf::~ExportPdf() = default;

void ExportPdf::commencer()
{
    m_calendrier->commencer();
}

void ExportPdf::debutMois(int mois)
{
    m_calendrier->debutMois(mois);
}

void ExportPdf::entree(const Anniversaire& anniversaire)
{
    m_calendrier->entree(anniversaire);
}

void ExportPdf::finMois()
{
    m_calendrier->finMois();
    // Raising after each month stops the export at the first failed write instead of painting the
    // remaining months.
    m_flux->lever();
}

void ExportPdf::terminer()
{
    m_calendrier->terminer();
    const bool ecrit = m_pages->terminer();
    // The kept exception is raised before the writer's own result is looked at, so the output's
    // error wins over the general message.
    m_flux->lever();
    if (!ecrit)
        throw EchecCommande(Statut::Ecriture, u"Impossible d'écrire le PDF."_s);
}

} // namespace calendrino
