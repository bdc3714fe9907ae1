#pragma once

#include "core/DetailMariage.h"
#include "ui/FenetreDetail.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TFormMariage;
}

namespace calendrino {

// The marriage detail window: a caption built from the years of marriage,
// the body in LabelChaine and a close button. The window grows to show its
// whole body (many children), up to the screen's available area; beyond it
// the body scrolls. One window is made per double-click and freed once
// closed.
class TFormMariage : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString texte READ texte)

public:
    explicit TFormMariage(QWidget* parent = nullptr);
    ~TFormMariage() override;

    // Sets the caption to TitreMariage(Ans, AvecNoces), then the label to
    // `Texte`, whose lone carriage returns show as line breaks.
    void Afficher(qint32 Ans, qint32 AvecNoces, const QString& Texte);
    // The body as given to Afficher, carriage returns included.
    QString texte() const { return m_texte; }

public Q_SLOTS:
    void BitBtnFermerClick();

private:
    std::unique_ptr<Ui::TFormMariage> ui;
    QString m_texte;
    QSize m_tailleDessinee;
};

// A double-click on the marriages list: composes the detail of the list's
// current row, asking `enfants` for the couple's children, and only then
// makes the window over `fenetrePrincipale`, fills it, shows it, and frees it
// once closed, also when showing fails. A missing column (a closed list) or
// a failure of `enfants` throws before any window is made.
void ouvrirDetailMariage(QWidget* fenetrePrincipale, const Ligne& mariage,
                         const EnfantsDuCouple& enfants,
                         const MontrerModal& montrer = montrerParExec);

} // namespace calendrino
