#pragma once

#include "platform/animation/Tintable.h"
#include "platform/ui/UIGraphic.h"

namespace toad {

// A coloured rectangle filling its element, or a picture (a file under assets/pictures/)
// tinted by `color`. With `raycastTarget` it catches the pointer, so buttons under it are not
// pressed through it.
class Image : public UIGraphic, public Tintable {
  public:
    Color color{};
    Color tint() const override { return color; }
    void setTint(Color c) override { color = c; }
    Picture picture;
    bool raycastTarget = true;

    void drawUi(DrawList& list, const UiSpace& space) override;
};

} // namespace toad
