#pragma once

#include "platform/core/Component.h"

namespace toad {

class ZhabaController;

// A camera area: while anything stays in its trigger area the camera follows the toad at a
// fixed height above `ded` and zooms to `cam_size`.
class ForceCamOffset : public Component {
  public:
    ObjectRef ZHB;
    Ref<ZhabaController> ZH;
    ObjectRef cam_target;
    ObjectRef ded;
    float offset = 0;
    float cam_size = 0;

    void onCreate() override;
    void onTriggerStay(Collider& other) override;
};

} // namespace toad
