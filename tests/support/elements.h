#pragma once

#include "model/formelement.h"

#include <QString>

namespace tarvel::test {

// An element from plain numbers, so that tables can name kinds and data types past the
// catalogues (9, 255) as easily as those in it.
inline FormElement makeElement(const QString &tagName, const QString &caption, int kind,
                               int dataType, const QString &defaultValue = {},
                               bool required = false)
{
    FormElement element;
    element.tagName = tagName;
    element.caption = caption;
    element.defaultValue = defaultValue;
    element.kind = ElementKind(kind);
    element.dataType = DataType(dataType);
    element.required = required;
    return element;
}

} // namespace tarvel::test
