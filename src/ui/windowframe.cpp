#include "windowframe.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <fontconfig/fontconfig.h>

#include <array>
#include <iterator>
#include <optional>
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

constexpr std::size_t faceCount = std::size(standIns);
using FacesInstalled = std::array<bool, faceCount>;

// Which faces are installed, as read on the worker thread.
std::future<FacesInstalled> lookingAhead;

bool isInstalled(const StandIns &entry)
{
    return QFontDatabase::hasFamily(entry.family.toString());
}

} // namespace

std::future<void> readFontConfigurationAhead()
{
    return std::async(std::launch::async, [] { FcInit(); });
}

void lookUpFacesAhead()
{
    static bool started = false;
    if (std::exchange(started, true))
        return;
    lookingAhead = std::async(std::launch::async, [] {
        FacesInstalled installed{};
        for (const StandIns &entry : standIns)
            installed[std::size_t(entry.face)] = isInstalled(entry);
        return installed;
    });
}

void substituteMissingFace(Face face)
{
    static bool set[faceCount] = {}; // looked up and, where missing, given their stand-ins
    static std::optional<FacesInstalled> installedAhead;
    if (lookingAhead.valid())
        installedAhead = lookingAhead.get();
    const auto index = std::size_t(face);
    if (std::exchange(set[index], true))
        return;
    const StandIns &entry = standIns[index];
    Q_ASSERT(entry.face == face);
    // The stand-ins are set here, on the GUI thread, which resolves the fonts.
    if (!(installedAhead ? (*installedAhead)[index] : isInstalled(entry)))
        QFont::insertSubstitutions(entry.family.toString(), {entry.substitutes[0].toString(),
                                                             entry.substitutes[1].toString()});
}

void substituteMissingFaces()
{
    for (const StandIns &entry : standIns)
        substituteMissingFace(entry.face);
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
