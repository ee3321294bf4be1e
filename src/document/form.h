#pragma once

#include "model/formelement.h"
#include "settings/pagesettings.h"

#include <QString>

namespace tarvel {

// A form: its name, its elements in list order and its page settings. This is what a form
// file holds and what a generation run turns into a page.
struct Form
{
    QString formName;
    ElementList elements;
    PageSettings settings;

    friend bool operator==(const Form &, const Form &) = default;
};

} // namespace tarvel
