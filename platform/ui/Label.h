#pragma once

#include "platform/animation/Tintable.h"
#include "platform/render/DrawList.h"
#include "platform/ui/UIGraphic.h"

#include <string>

namespace toad {

// A text in its element's rectangle, in DejaVu Sans (Latin and Cyrillic; the text is UTF-8).
// Lines break at '\n', and also at the rectangle's width with `wrap`. The renderer keeps the
// rendered text and renders it again only when the text or its look changes.
class Label : public UIGraphic, public Tintable {
  public:
    std::string text;
    int fontSize = 24; // canvas units
    bool bold = false;
    Color color{};
    Color tint() const override { return color; }
    void setTint(Color c) override { color = c; }
    TextAlign alignment = TextAlign::Left;
    TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;
    bool wrap = false;
    bool shrinkToFit = false; // a text too wide for the rectangle is drawn smaller instead of spilling
    // A line through the text: what is out of reach (a price the coins do not cover) says so by
    // more than its grey.
    bool struck = false;

    // Bound in scene data as SetText.
    void setText(std::string value) { text = std::move(value); }

    void drawUi(DrawList& list, const UiSpace& space) override;
};

} // namespace toad
