#pragma once

#include <QAbstractSpinBox>

namespace calendrino {

// A spin edit for whole numbers whose typed text stays as typed until it is
// read: letters or a fraction are kept, so that the saving can refuse them
// with its own message. Its value is the text read as an integer and held
// within the range; a value set from code is held within the range too.
class SpinEdit : public QAbstractSpinBox
{
    Q_OBJECT

public:
    explicit SpinEdit(QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);
    // The text as an integer, held within the range; the minimum when the
    // text is no integer.
    int value() const;
    void setValue(int valeur);

    void stepBy(int pas) override;
    QValidator::State validate(QString& texte, int& position) const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int m_minimum = 0;
    int m_maximum = 99;
};

} // namespace calendrino
