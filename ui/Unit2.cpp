/*
 * Builds the person detail dialog and the two openers that show it for a birth row or a death row.
 * Each opener composes the detail from its row first, then a shared helper creates the dialog over
 * the main window, sets its caption and body, and hands it to the caller's display function. The
 * dialog's unique_ptr frees it when the helper returns, or when the display function throws.
 */
#include "ui/Unit2.h"

#include "core/SautsDeLigne.h"
#include "ui_Unit2.h"

#include <QPushButton>

namespace calendrino {

TFormNaissance::TFormNaissance(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormNaissance>())
{
    ui->setupUi(this);
    // The designed size, taken before any adjustment, is the base Afficher passes to
    // ajusterFenetreDetail on every call.
    m_tailleDessinee = size();
    preparerFenetreDetail(*this, *ui->BitBtnFermer);
    connect(ui->BitBtnFermer, &QPushButton::clicked, this, &TFormNaissance::BitBtnFermerClick);
}

TFormNaissance::~TFormNaissance() = default;

void TFormNaissance::Afficher(const QString& Titre, const QString& Texte)
{
    setWindowTitle(Titre);
    // The raw text, carriage returns included, is kept so texte() returns it unchanged; only the
    // label gets the displayable form.
    m_texte = Texte;
    ui->LabelChaine->setText(sautsDeLigneAffichables(Texte));
    // A screen reader reads the window as its text.
    setAccessibleDescription(ui->LabelChaine->text());
    // Fitting runs after the label holds the new body, so the window is sized for this text.
    ajusterFenetreDetail(*this, *ui->ZoneDefilement, *ui->BitBtnFermer, m_tailleDessinee);
}

void TFormNaissance::BitBtnFermerClick()
{
    close();
}

namespace {

void montrer(QWidget* fenetrePrincipale, const DetailPersonne& detail,
             const MontrerModal& montrerModal)
{
    // Created only after the detail is composed, so a failing composition leaves no window.
    const auto fenetre = std::make_unique<TFormNaissance>(fenetrePrincipale);
    fenetre->Afficher(detail.titre, detail.corps);
    montrerModal(*fenetre);
}

} // namespace

void ouvrirDetailNaissance(QWidget* fenetrePrincipale, const Ligne& naissance,
                           const MontrerModal& montrerModal)
{
    montrer(fenetrePrincipale, composerNaissance(naissance), montrerModal);
}

void ouvrirDetailDeces(QWidget* fenetrePrincipale, const Ligne& deces,
                       const MontrerModal& montrerModal)
{
    montrer(fenetrePrincipale, composerDeces(deces), montrerModal);
}

} // namespace calendrino
