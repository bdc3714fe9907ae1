#include "ui/ChampFichier.h"

#include <QLineEdit>
#include <QToolButton>

namespace calendrino {

namespace {

constexpr int kLargeurBouton = 23;

} // namespace

ChampFichier::ChampFichier(QWidget* parent)
    : QWidget(parent), m_edition(new QLineEdit(this)), m_bouton(new QToolButton(this))
{
    m_edition->setObjectName(QStringLiteral("edition"));
    m_bouton->setObjectName(QStringLiteral("parcourir"));
    m_bouton->setText(QStringLiteral("…"));
    const QString parcourir = QStringLiteral("Parcourir…");
    m_bouton->setToolTip(parcourir);
    m_bouton->setAccessibleName(parcourir);
    // Next after the field in the Tab order; Space opens the dialog.
    m_bouton->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_edition);
    QWidget::setTabOrder(m_edition, m_bouton);
    connect(m_bouton, &QToolButton::clicked, this, &ChampFichier::parcourirDemande);
}

QString ChampFichier::text() const
{
    return m_edition->text();
}

void ChampFichier::setText(const QString& texte)
{
    m_edition->setText(texte);
    // A text longer than the field shows its beginning, not its end.
    m_edition->setCursorPosition(0);
}

void ChampFichier::resizeEvent(QResizeEvent*)
{
    m_edition->setGeometry(0, 0, width() - kLargeurBouton, height());
    m_bouton->setGeometry(width() - kLargeurBouton, 0, kLargeurBouton, height());
}

} // namespace calendrino
