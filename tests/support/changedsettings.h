#pragma once

// Page settings in the tests' tables: the defaults with a few changed, and the type made
// known to QTest's data columns.

#include "settings/pagesettings.h"

#include <QMetaType>

Q_DECLARE_METATYPE(tarvel::PageSettings)

namespace tarvel::test {

inline PageSettings withSettings(void (*change)(PageSettings &))
{
    PageSettings settings;
    change(settings);
    return settings;
}

} // namespace tarvel::test
