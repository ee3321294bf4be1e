#pragma once

class QWidget;

namespace tarvel {

// Sets the window's Tab order to the order of its controls on the screen: top to bottom,
// and left to right where controls stand side by side. A control comes before another
// when it ends above it, or when the two share some height and it starts further left.
// Called once the window's controls are all made, so that a control added later to the
// form file takes its place by where it stands, not by a list.
void orderTabsByPosition(QWidget *window);

} // namespace tarvel
