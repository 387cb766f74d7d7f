#pragma once
// Whether the texts a person reads in a window fit their controls, measured with the font each
// control draws in: captions, the texts of labels and boxes, and every item of a drop-down list.

#include <string>
#include <vector>

class QWidget;

namespace viewtest {

// One line for each text of a visible control inside `window` that its control cuts off, with
// the control's id, the text, the room it needs and the room it has; empty when all fit.
std::vector<std::string> ClippedTexts(const QWidget& window);

}  // namespace viewtest
