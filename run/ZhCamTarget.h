#pragma once

#include "platform/core/Component.h"

#include <optional>

namespace toad {

class ZhabaController;

// The object the game camera follows. It sits on the toad's body unless an override (a camera
// area, a position hold) has claimed it within the last half second.
//
// High over the dunes (after a big crest) the view would show only sky and hide the slope the
// toad comes down on: then the target drops below the body so that `groundInView` units of the
// ground under the toad still show at the bottom, and the view widens when the toad, with
// `toadHeadroom` units above it, would otherwise leave its top.
class ZhCamTarget : public Component {
  public:
    static constexpr float kOverrideLapse = 0.5f;

    bool da = false;
    Ref<ZhabaController> ZH;
    ObjectRef ZHB;
    float timer = 0;
    LayerMask ground;
    float groundInView = 0; // 0: the target stays on the body
    float toadHeadroom = 4;
    // A shake of the view (a hit): how far it throws the view at first, and for how long it
    // dies down.
    float shakeAmplitude = 0;
    float shakeSeconds = 0.3f;

    void Shake();

    void onCreate() override;
    void onLateFrame() override;

  private:
    void keepGroundInView(Vec3 bodyPos);
    // The surface of the ground under `x`, looked for from `above` down.
    std::optional<float> groundUnder(float x, float above) const;
    Vec3 shakeOffset();

    float m_shakeLeft = 0;
};

} // namespace toad
