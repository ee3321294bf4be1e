#include "windowframe.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace tarvel {

void substituteMissingFace(Face face)
{
    static bool looked[2] = {};
    bool &done = looked[face == Face::Tahoma ? 0 : 1];
    if (done)
        return;
    done = true;
    if (face == Face::Tahoma) {
        if (!QFontDatabase::hasFamily(u"Tahoma"_s))
            QFont::insertSubstitutions(u"Tahoma"_s,
                                       {u"DejaVu Sans Condensed"_s, u"Liberation Sans Narrow"_s});
    } else if (!QFontDatabase::hasFamily(u"Arial"_s)) {
        QFont::insertSubstitutions(u"Arial"_s, {u"Liberation Sans"_s, u"DejaVu Sans Condensed"_s});
    }
}

void substituteMissingFaces()
{
    substituteMissingFace(Face::Tahoma);
    substituteMissingFace(Face::Arial);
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
