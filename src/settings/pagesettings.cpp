/*
 * Brings stored page settings into the range the controls can show, and works out from mailTo
 * whether a page sends mail and to whom.
 */
#include "pagesettings.h"

#include <algorithm>
#include <iterator>

namespace tarvel {

namespace {

// N comes from the list itself, so the range follows a list that grows. With the three alignment
// texts, 2 stays 2 while 3 and -7 become -1.
template <std::size_t N> int listIndex(int index, const QStringView (&)[N])
{
    return index >= 0 && index < int(N) ? index : -1;
}

} // namespace

PageSettings asShownInControls(const PageSettings &stored)
{
    PageSettings shown = stored;
    shown.fontSize = std::clamp(stored.fontSize, smallestFontSize, largestFontSize);
    shown.alignment = listIndex(stored.alignment, alignmentTexts);
    shown.alertMode = listIndex(stored.alertMode, alertModeTexts);
    shown.afterSubmit = listIndex(stored.afterSubmit, afterSubmitTexts);
    shown.pageStyle = listIndex(stored.pageStyle, pageStyleTexts);
    return shown;
}

QStringList mailRecipients(const PageSettings &settings)
{
    QStringList recipients;
    // Blank parts are dropped: "a, ,b," gives a and b.
    for (const QString &address : settings.mailTo.split(u',')) {
        if (const QString trimmed = address.trimmed(); !trimmed.isEmpty())
            recipients.append(trimmed);
    }
    return recipients;
}

bool sendsMail(const PageSettings &settings)
{
    return storageAvailable(settings) && !mailRecipients(settings).isEmpty();
}

} // namespace tarvel
