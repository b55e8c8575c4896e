#pragma once

#include "platform/core/Component.h"
#include "platform/ui/UIRect.h"

namespace toad {

// The base of interface elements that draw: their canvas draws them in hierarchy order, each
// over the ones before it, so a parent is under its children.
class UIGraphic : public Component {
  public:
    virtual void drawUi(DrawList& list, const UiSpace& space) = 0;
};

} // namespace toad
