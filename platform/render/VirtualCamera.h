#pragma once

#include "platform/core/Component.h"

#include <cstdint>

namespace toad {

// A place for the camera to be. While active, the one with the highest priority drives the
// camera: the view centres on `follow`'s position plus `followOffset` (on this object's own
// position when it follows nothing) and shows `size`, half the visible height in world units.
class VirtualCamera : public Component {
  public:
    // Priorities beyond any the scene data gives: a camera that takes the view for a moment (a
    // close-up, a toad on show) and one that gives it back.
    static constexpr int kTakesTheView = 9999;
    static constexpr int kGivesUpTheView = -9999;

    int priority = 10;
    ObjectRef follow;
    Vec3 followOffset{};
    float size = 5;

    // Where the view centres while this camera drives it.
    Vec3 viewCentre() const;
    // The frame in which the object last became active, to settle equal priorities.
    std::int64_t activatedFrame() const { return m_activatedFrame; }

    void onEnable() override;
    // Taking part in the late step puts virtual cameras on the engine's late list, where the
    // camera finds them without walking the scene; there is nothing to do in it.
    void onLateFrame() override {}

  private:
    std::int64_t m_activatedFrame = 0;
};

} // namespace toad
