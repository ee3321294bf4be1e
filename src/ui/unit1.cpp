#include "unit1.h"

namespace tarvel {

TForm1::TForm1(QWidget *parent) : QDialog(parent) {}
TForm1::~TForm1() = default;

} // namespace tarvel
