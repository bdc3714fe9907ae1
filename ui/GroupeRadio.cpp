/*
 * A group box of radio buttons that is read and set like a list. The group's button ids are the
 * items' positions, so itemIndex and setItemIndex work in the same numbering that definirElements
 * gives.
 */
#include "ui/GroupeRadio.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace calendrino {

GroupeRadio::GroupeRadio(QWidget* parent) : QGroupBox(parent), m_groupe(new QButtonGroup(this))
{
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(4, 2, 2, 2);
    disposition->setSpacing(0);
}

void GroupeRadio::definirElements(const QStringList& elements)
{
    // Deleting a button also takes it out of the group and the layout, so the old items are gone
    // before the new ones, numbered from 0, are added.
    for (QAbstractButton* bouton : m_groupe->buttons())
        delete bouton;
    for (int index = 0; index < elements.size(); ++index) {
        auto* bouton = new QRadioButton(elements.at(index), this);
        bouton->setObjectName(QStringLiteral("element%1").arg(index));
        m_groupe->addButton(bouton, index);
        layout()->addWidget(bouton);
    }
}

int GroupeRadio::itemIndex() const
{
    // The result is -1 when no button is checked.
    return m_groupe->checkedId();
}

void GroupeRadio::setItemIndex(int index)
{
    if (QAbstractButton* bouton = m_groupe->button(index)) {
        bouton->setChecked(true);
        return;
    }
    // An exclusive group never unchecks its last checked button by itself.
    m_groupe->setExclusive(false);
    for (QAbstractButton* bouton : m_groupe->buttons())
        bouton->setChecked(false);
    m_groupe->setExclusive(true);
}

} // namespace calendrino
