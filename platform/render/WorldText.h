#pragma once

#include "platform/animation/Tintable.h"
#include "platform/core/Component.h"
#include "platform/render/DrawList.h"

#include <string>

namespace toad {

// A text standing in the world at its object's position (the numbers that fly off the toad).
// It is drawn over the world and under every canvas, `height` world units tall per line, in a
// box `width` world units wide centred on the object and scaled with it.
class WorldText : public Component, public Tintable {
  public:
    std::string text;
    float height = 2;
    float width = 20;
    bool bold = true;
    Color color{};
    TextAlign alignment = TextAlign::Centre;

    Color tint() const override { return color; }
    void setTint(Color c) override { color = c; }
    void setText(std::string value) { text = std::move(value); }

    void onDraw(DrawList& list) override;

    // Below every canvas, so the interface stays on top.
    static constexpr int kCanvasOrder = -1000000;
};

} // namespace toad
