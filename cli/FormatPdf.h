#pragma once

#include "core/Export.h"

#include <exception>
#include <memory>

class QPdfWriter;

namespace calendrino {

class ExportCalendrier;
class PagesCalendrier;
class Sortie;
class VersSortie;

// The printed calendar as a PDF (PagesCalendrier): one landscape page per
// month and those that follow a crowded one, in A4 or US Letter, the fonts
// embedded. Written to the output as its pages are made.
class ExportPdf : public Export
{
public:
    enum class Papier { A4, Lettre };

    // The anniversaries as they fall in `annee`. Needs a QGuiApplication.
    ExportPdf(int annee, Papier papier, Sortie& sortie);
    ~ExportPdf() override;

    void commencer() override;
    void debutMois(int mois) override;
    void entree(const Anniversaire& anniversaire) override;
    void finMois() override;
    // Throws EchecCommande (Statut::Ecriture) when the output failed.
    void terminer() override;

private:
    std::unique_ptr<VersSortie> m_flux;
    std::unique_ptr<QPdfWriter> m_pdf;
    std::unique_ptr<PagesCalendrier> m_pages;
    std::unique_ptr<ExportCalendrier> m_calendrier;
};

} // namespace calendrino
