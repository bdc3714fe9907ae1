#pragma once

#include "core/DetailPersonne.h"
#include "ui/FenetreDetail.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TFormNaissance;
}

namespace calendrino {

// The person detail window: the person's name as its caption, the body of
// the births or deaths list's detail in LabelChaine, and a close button.
// The window grows to show its whole body, up to the screen's available area;
// beyond it the body scrolls. One window is made per double-click and freed
// once closed.
class TFormNaissance : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString texte READ texte)

public:
    explicit TFormNaissance(QWidget* parent = nullptr);
    ~TFormNaissance() override;

    // Sets the caption to `Titre`, then the label to `Texte`, whose lone
    // carriage returns show as line breaks.
    void Afficher(const QString& Titre, const QString& Texte);
    // The body as given to Afficher, carriage returns included.
    QString texte() const { return m_texte; }

public Q_SLOTS:
    void BitBtnFermerClick();

private:
    std::unique_ptr<Ui::TFormNaissance> ui;
    QString m_texte;
    QSize m_tailleDessinee;
};

// A double-click on the births list, or on the deaths list: composes the
// detail of the list's current row, and only then makes the window, over
// `fenetrePrincipale`, fills it, shows it, and frees it once closed, also
// when showing fails. A row without a column the detail reads (a closed
// list) throws ErreurChampIntrouvable and no window is made.
void ouvrirDetailNaissance(QWidget* fenetrePrincipale, const Ligne& naissance,
                           const MontrerModal& montrer = montrerParExec);
void ouvrirDetailDeces(QWidget* fenetrePrincipale, const Ligne& deces,
                       const MontrerModal& montrer = montrerParExec);

} // namespace calendrino
