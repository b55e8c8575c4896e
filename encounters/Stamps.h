#pragma once

#include "platform/core/Component.h"

namespace toad {

class Image;

// The stamp board in the menu: the stamps of the altar and of both bosses light up once earned;
// unearned ones keep the look the scene gives them. The board looks again each time it is shown,
// so a stamp won in this run is lit when the menu comes back.
class Stamps : public Component {
  public:
    Ref<Image> god;
    Ref<Image> box;
    Ref<Image> pepe;

    void onStart() override { refresh(); }
    void onEnable() override { refresh(); }

  private:
    void refresh();
};

} // namespace toad
