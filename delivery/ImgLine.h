#pragma once

#include "platform/core/Component.h"

namespace toad {

// A route line between two markers: each frame after the others, `obj` stands at `from`, turns
// towards `target` and is stretched in x to their distance, so a picture one unit long from its
// object's origin runs from one marker to the other, wherever they move.
class ImgLine : public Component {
  public:
    ObjectRef from;
    ObjectRef target;
    ObjectRef obj;

    void follow();
    void onLateFrame() override { follow(); }
};

} // namespace toad
