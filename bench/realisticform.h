#pragma once

// The form the benchmarks use: a mix of what authors write.

#include "model/formelement.h"

#include <iterator>

namespace tarvel::bench {

// Every kind, the data types the kind allows, about half of the elements required, some
// with defaults, captions of a few words, some accented.
inline ElementList realisticForm(int count)
{
    using namespace Qt::StringLiterals;
    static const QString captions[] = {u"First name"_s, u"Surname"_s,    u"E-mail address"_s,
                                       u"Phone"_s,      u"Web page"_s,   u"Age"_s,
                                       u"Příjmení"_s,   u"Password"_s,   u"Message"_s,
                                       u"I agree"_s,    u"Newsletter"_s, u"Server IP"_s};
    ElementList elements;
    elements.reserve(count);
    for (int i = 0; i < count; ++i) {
        FormElement e;
        e.caption = captions[i % std::size(captions)] + u' ' + QString::number(i);
        e.tagName = u"FIELD_"_s + QString::number(i);
        e.kind = ElementKind(i % 7 < 3 ? 0 : i % 7 - 2); // text most often
        if (e.kind >= ElementKind::Checkbox)
            e.dataType = DataType::Boolean;
        else if (e.kind == ElementKind::Text)
            e.dataType = DataType(i % 8);
        else
            e.dataType = DataType::String;
        e.required = i % 2 == 1;
        if (i % 3 == 0)
            e.defaultValue = i % 6 == 0 ? u"yes"_s : QString::number(i % 100);
        elements.append(e);
    }
    return elements;
}

} // namespace tarvel::bench
