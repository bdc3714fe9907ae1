#pragma once

#include <QTranslator>

namespace calendrino {

// The French of the few texts that Qt's command-line parser writes itself
// (usage line, headings, unknown option, missing value), so that the help
// and the messages of calendrino-cli are all in French. Install it on the
// application before parsing.
class TraductionParseur : public QTranslator
{
    Q_OBJECT

public:
    using QTranslator::QTranslator;

    QString translate(const char* contexte, const char* source, const char* precision = nullptr,
                      int nombre = -1) const override;
    bool isEmpty() const override { return false; }
};

} // namespace calendrino
