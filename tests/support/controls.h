#pragma once

#include <QDialogButtonBox>
#include <QObject>
#include <QPushButton>
#include <QString>

namespace tarvel::test {

// The control of a window by its object name; a missing one ends the test at once, so that
// a renamed control never passes for a test that checks nothing.
template <typename T> T *control(const QObject &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Presses one of a dialog's standard buttons, as a click does.
inline void pressButton(const QObject &dialog, QDialogButtonBox::StandardButton which)
{
    control<QDialogButtonBox>(dialog, "buttonBox")->button(which)->click();
}

// A control's text as it is shown: "&Open" shows "Open", "&&" an "&".
inline QString shownText(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

} // namespace tarvel::test
