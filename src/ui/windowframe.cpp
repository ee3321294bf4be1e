#include "windowframe.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <iterator>
#include <utility>

using namespace Qt::StringLiterals;

namespace tarvel {

namespace {

// Each face, in the order of Face, and the faces of about its width that stand in for it.
struct StandIns
{
    Face face;
    QStringView family;
    QStringView substitutes[2];
};
constexpr StandIns standIns[] = {
    {Face::Tahoma, u"Tahoma", {u"DejaVu Sans Condensed", u"Liberation Sans Narrow"}},
    {Face::Arial, u"Arial", {u"Liberation Sans", u"DejaVu Sans Condensed"}},
};

} // namespace

void substituteMissingFace(Face face)
{
    static bool looked[std::size(standIns)] = {};
    const auto index = std::size_t(face);
    if (std::exchange(looked[index], true))
        return;
    const StandIns &entry = standIns[index];
    Q_ASSERT(entry.face == face);
    const QString family = entry.family.toString();
    if (!QFontDatabase::hasFamily(family))
        QFont::insertSubstitutions(
            family, {entry.substitutes[0].toString(), entry.substitutes[1].toString()});
}

void substituteMissingFaces()
{
    for (const StandIns &entry : standIns)
        substituteMissingFace(entry.face);
}

QPalette whiteLabels(QWidget *window)
{
    QPalette colours;
    colours.setColor(QPalette::Active, QPalette::WindowText, Qt::white);
    colours.setColor(QPalette::Inactive, QPalette::WindowText, Qt::white);
    colours.setColor(QPalette::Disabled, QPalette::WindowText, QColor(112, 112, 168));
    for (QLabel *label : window->findChildren<QLabel *>())
        label->setPalette(colours);
    return colours;
}

void setFixedDialogFrame(QWidget *window, QSize clientSize)
{
    const Qt::WindowType type =
        window->windowType() == Qt::Widget ? Qt::Window : window->windowType();
    window->setWindowFlags(type | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(clientSize);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, clientSize,
                                         screen->availableGeometry())
                         .topLeft());
}

} // namespace tarvel
