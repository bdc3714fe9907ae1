#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

namespace calendrino {

// A titled group of radio buttons, one item per line, read and set by item
// index like a list: -1 is a group with no item checked.
class GroupeRadio : public QGroupBox
{
    Q_OBJECT

public:
    explicit GroupeRadio(QWidget* parent = nullptr);

    void definirElements(const QStringList& elements);
    int itemIndex() const;
    // An index outside the items checks none.
    void setItemIndex(int index);

private:
    QButtonGroup* m_groupe;
};

} // namespace calendrino
