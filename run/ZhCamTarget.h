#pragma once

#include "platform/core/Component.h"

namespace toad {

class ZhabaController;

// The object the game camera follows. It sits on the toad's body unless an override (a camera
// area, a position hold) has claimed it within the last half second.
class ZhCamTarget : public Component {
  public:
    static constexpr float kOverrideLapse = 0.5f;

    bool da = false;
    Ref<ZhabaController> ZH;
    ObjectRef ZHB;
    float timer = 0;

    void onCreate() override;
    void onLateFrame() override;
};

} // namespace toad
