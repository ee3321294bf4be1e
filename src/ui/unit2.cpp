#include "unit2.h"

namespace tarvel {

TForm2::TForm2(QWidget *parent) : QDialog(parent) {}
TForm2::~TForm2() = default;

PageSettings TForm2::currentSettings() const
{
    return {};
}

void TForm2::selectHtmlAlerts() {}

void TForm2::showSetup()
{
    show();
    raise();
    activateWindow();
}

} // namespace tarvel
