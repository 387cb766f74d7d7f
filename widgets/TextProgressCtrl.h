#pragma once
// A progress bar that prints its own text over the bar: the text given, or the percentage.
// The view reports its client width, so that the model knows the bar's width in pixels and
// asks for a repaint only when that width changes.

#include <string>

#include "kit/CustomModel.h"

namespace widgets {

class CTextProgressCtrl : public kit::CustomModel {
  public:
    // The custom-control class name that templates give text progress bars.
    static constexpr const char* kClassName = "TextProgress";

    // The range of positions; the position is kept inside it. Repaints.
    void SetRange(int low, int high);
    int Low() const { return low_; }
    int High() const { return high_; }

    // Moves to `position` (kept inside the range) and returns the previous position. Repaints
    // only when the filled width in pixels changes.
    int SetPos(int position);
    int GetPos() const { return position_; }

    // The text printed over the bar; empty prints the percentage. A different text repaints.
    void SetWindowText(std::string text);
    const std::string& GetWindowText() const { return text_; }
    // What is printed: the text, or "%d%%" of the filled fraction, truncated.
    std::string ShownText() const;

    // The client width in pixels, from the view that paints it (0 until one does). The view
    // paints the new width anyway, so this never asks for a repaint.
    void SetClientWidth(int pixels);
    int ClientWidth() const { return clientWidth_; }
    // The width of the filled part at the client width, in pixels.
    int FilledWidth() const;

  private:
    int low_ = 0;
    int high_ = 100;
    int position_ = 0;
    std::string text_;
    int clientWidth_ = 0;
    int drawnWidth_ = 0;  // filled width of the last repaint asked for
};

}  // namespace widgets
