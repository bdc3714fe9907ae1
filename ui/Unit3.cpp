/*
 * Builds the marriage detail dialog and its opener. ouvrirDetailMariage composes the detail from
 * the row and the children source before anything else, so a failure there creates no window. It
 * then creates the dialog over the main window, sets its caption from the years and the wedding
 * value and its body, and passes it to the display function. The unique_ptr frees the dialog
 * afterwards, even when display throws.
 */
#include "ui/Unit3.h"

#include "core/SautsDeLigne.h"
#include "core/TitreMariage.h"
#include "ui_Unit3.h"

namespace calendrino {

TFormMariage::TFormMariage(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormMariage>())
{
    ui->setupUi(this);
    // The designed size, kept before any adjustment, is the base for every later fitting in
    // Afficher.
    m_tailleDessinee = size();
    preparerFenetreDetail(*this, *ui->BitBtnFermer);
    connect(ui->BitBtnFermer, &QPushButton::clicked, this, &TFormMariage::BitBtnFermerClick);
}

TFormMariage::~TFormMariage() = default;

void TFormMariage::Afficher(qint32 Ans, qint32 AvecNoces, const QString& Texte)
{
    setWindowTitle(TitreMariage(Ans, AvecNoces));
    m_texte = Texte;
    ui->LabelChaine->setText(sautsDeLigneAffichables(Texte));
    // A screen reader reads the window as its text.
    setAccessibleDescription(ui->LabelChaine->text());
    // Runs last so the fitting measures the body just set, however many children it lists.
    ajusterFenetreDetail(*this, *ui->ZoneDefilement, *ui->BitBtnFermer, m_tailleDessinee);
}

void TFormMariage::BitBtnFermerClick()
{
    close();
}

void ouvrirDetailMariage(QWidget* fenetrePrincipale, const Ligne& mariage,
                         const EnfantsDuCouple& enfants, const MontrerModal& montrer)
{
    const DetailMariage detail = composerMariage(mariage, enfants);
    // Reached only when composing succeeded; the window is freed on return or on a throw from
    // montrer.
    const auto fenetre = std::make_unique<TFormMariage>(fenetrePrincipale);
    fenetre->Afficher(detail.ans, detail.avecNoces, detail.corps);
    montrer(*fenetre);
}

} // namespace calendrino
