#pragma once

#include "platform/audio/SoundSource.h"
#include "platform/core/Component.h"

namespace toad {

class ZhabaController;

// The sounds of the toad's own ride: sand under its belly while it rides, a thud on landing and
// a puff on take-off, and a wind that swells with the riding speed and blows full in wind zones.
// The effects volume is read once at the start of the scene.
class ToadAudio : public Component {
  public:
    Ref<ZhabaController> zh;
    Ref<SoundSource> sand;
    Ref<SoundSource> wind;
    Ref<SoundSource> wind2;
    Ref<SoundSource> sand_drop;
    Ref<SoundSource> sand_up;
    Ref<SoundSource> death;
    Ref<SoundSource> coin;
    Ref<SoundSource> hit;
    bool last_clip_mode = false;
    float vol = 0;

    void hitHHp();

    // The volume the wind eases toward this frame; false when it keeps the volume it has.
    bool windTarget(float& target) const;

    void onStart() override;
    void onFrame() override;

  private:
    void followClipMode();
};

} // namespace toad
