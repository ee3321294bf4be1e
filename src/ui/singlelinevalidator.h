#pragma once

#include "model/inputrules.h"

#include <QValidator>

namespace tarvel {

// Refuses a text with a line break or a control character: typed or pasted, it leaves the
// text as it was. In the page such a value could end a comment or start a mail header, and
// in the settings file it would start a line.
class SingleLineValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        return isSingleLineText(input) ? Acceptable : Invalid;
    }
};

} // namespace tarvel
