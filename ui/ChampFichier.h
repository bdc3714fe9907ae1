#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace calendrino {

// A text field holding a file path, with a browse button on its right,
// "Parcourir…", which takes the focus after the field. The button only asks
// for a file (parcourirDemande); whoever shows the dialog puts the chosen
// path in with setText.
class ChampFichier : public QWidget
{
    Q_OBJECT

public:
    explicit ChampFichier(QWidget* parent = nullptr);

    QString text() const;
    // Shows `texte` from its beginning.
    void setText(const QString& texte);
    QLineEdit* edition() const { return m_edition; }
    QToolButton* bouton() const { return m_bouton; }

Q_SIGNALS:
    void parcourirDemande();

protected:
    void resizeEvent(QResizeEvent* evenement) override;

private:
    QLineEdit* m_edition;
    QToolButton* m_bouton;
};

} // namespace calendrino
