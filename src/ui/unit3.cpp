#include "unit3.h"

namespace tarvel {

TForm3::TForm3(QWidget *parent) : QDialog(parent) {}
TForm3::~TForm3() = default;

} // namespace tarvel
