#pragma once

#include <QString>

namespace tarvel {

// The page-wide options a generation run reads. The list indexes are -1 when the list has
// no entry selected. The member defaults are the settings file's defaults.
struct PageSettings
{
    bool useCss = true; // "Use simple graphics with CSS styles"
    QString pageColor = QStringLiteral("#e8e8e8");
    QString fontName = QStringLiteral("Arial");
    int fontSize = 12;
    int alignment = 0;   // 0 "Left", 1 "Center", 2 "Right"
    int alertMode = 0;   // 0 "HTML text", 1 "JavaScript messages"
    int afterSubmit = 0; // 0 "Redirect to homepage", 1 "Close page window"

    friend bool operator==(const PageSettings &, const PageSettings &) = default;
};

} // namespace tarvel
