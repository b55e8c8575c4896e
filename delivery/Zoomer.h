#pragma once

#include "platform/core/Component.h"

namespace toad {

class Camera;
class Scrollbar;

// The map's zoom: the scrollbar runs the view's size from `min` (its value 0) to `max` (1).
class Zoomer : public Component {
  public:
    float min = 3;
    float max = 6;
    Ref<Scrollbar> sb;
    Ref<Camera> cam;

    void onFrame() override;
};

} // namespace toad
