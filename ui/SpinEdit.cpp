/*
 * A spin box that never checks its text as it is typed: its value is worked out by reading the
 * text each time it is asked for, and stepping and the arrows' state follow from that value.
 */
#include "ui/SpinEdit.h"

#include "settings/EntierStrict.h"

#include <QLineEdit>

#include <algorithm>

namespace calendrino {

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    setValue(0);
}

void SpinEdit::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    // Clamps the shown text into the new range; text that is no integer becomes the new minimum.
    setValue(value());
}

int SpinEdit::value() const
{
    const std::optional<std::int32_t> lu = entierStrict(text().toStdString());
    return lu ? std::clamp(*lu, m_minimum, m_maximum) : m_minimum;
}

void SpinEdit::setValue(int valeur)
{
    lineEdit()->setText(QString::number(std::clamp(valeur, m_minimum, m_maximum)));
}

void SpinEdit::stepBy(int pas)
{
    setValue(value() + pas);
}

QValidator::State SpinEdit::validate(QString&, int&) const
{
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    StepEnabled possibles = StepNone;
    if (value() < m_maximum)
        possibles |= StepUpEnabled;
    if (value() > m_minimum)
        possibles |= StepDownEnabled;
    return possibles;
}

} // namespace calendrino
