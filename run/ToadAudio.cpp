/*
 * Compares the toad's `clipMode` with the value kept from the previous frame, so that a change
 * plays the landing or take-off sounds exactly once. The wind works differently: each frame
 * `windTarget` picks a volume, `wind` eases toward it and `wind2` copies the result. Both parts
 * scale with or start from `vol`, which `onStart` reads and gives to the sources before the first
 * frame.
 */
#include "run/ToadAudio.h"

#include "platform/physics/RigidBody2D.h"
#include "run/ZhabaController.h"
#include "state/SettingsKeys.h"
#include "state/StoredVolume.h"

#include <algorithm>
#include <cmath>

namespace toad {

TOAD_COMPONENT(ToadAudio) {
    t.field("zh", &ToadAudio::zh);
    t.field("sand", &ToadAudio::sand);
    t.field("wind", &ToadAudio::wind);
    t.field("wind2", &ToadAudio::wind2);
    t.field("sand_drop", &ToadAudio::sand_drop);
    t.field("sand_up", &ToadAudio::sand_up);
    t.field("death", &ToadAudio::death);
    t.field("coin", &ToadAudio::coin);
    t.field("hit", &ToadAudio::hit);
    t.field("last_clip_mode", &ToadAudio::last_clip_mode);
    t.field("vol", &ToadAudio::vol);
    t.op("hitHHp", &ToadAudio::hitHHp);
}

namespace {
// Wind zones hold the toad's gravity scale at exactly this value.
constexpr float kWindZoneGravityScale = 2.0f;
constexpr float kWindEaseRate = 2.0f;
constexpr float kWindCurve = 0.6f;
} // namespace

void ToadAudio::onStart() {
    vol = readVolume(settings(), keys::sfxVolume);
    for (const Ref<SoundSource>* source : {&sand, &wind, &wind2, &sand_drop, &sand_up, &hit, &coin, &death}) {
        if (*source) {
            (*source)->setVolume(vol);
        }
    }
    // Starts from the toad's present state, so that the first frame does not count as a landing or
    // a take-off.
    last_clip_mode = zh ? zh->clipMode : false;
}

void ToadAudio::onFrame() {
    if (!zh) {
        return;
    }
    followClipMode();
    float target = 0;
    if (windTarget(target) && wind) {
        // The share of the gap closed this frame: at 60 frames a second 2/60, about 3%. The clamp
        // keeps a frame longer than half a second from overshooting the target.
        const float eased =
            std::lerp(wind->volume, target, std::clamp(kWindEaseRate * time().deltaTime, 0.0f, 1.0f));
        wind->setVolume(eased);
    }
    if (wind && wind2) {
        wind2->setVolume(wind->volume);
    }
    // Must come after `followClipMode`, which would otherwise never see a difference.
    last_clip_mode = zh->clipMode;
}

void ToadAudio::followClipMode() {
    if (zh->clipMode == last_clip_mode) {
        return;
    }
    if (zh->clipMode) {
        if (sand_drop) {
            sand_drop->play();
        }
        if (sand) {
            sand->play();
        }
    } else {
        if (sand_up) {
            sand_up->play();
        }
        if (sand) {
            sand->stop();
        }
    }
}

bool ToadAudio::windTarget(float& target) const {
    const RigidBody2D* body = zh->object().getComponent<RigidBody2D>();
    const bool inWindZone = body != nullptr && body->gravityScale == kWindZoneGravityScale;
    if (inWindZone) {
        target = vol;
        return true;
    }
    // In the air outside a wind zone there is no new target, so the wind keeps its last volume.
    if (!zh->clipMode) {
        return false;
    }
    // A speed forced below the minimum (a boss holds the toad still) is as quiet as the minimum;
    // the curve's base would be negative there.
    const float span = zh->maxXSpeed - zh->minSpeed;
    const float share = span > 0 ? std::max(0.0f, (zh->curSpeed - zh->minSpeed) / span) : 0.0f;
    // An exponent below 1 lifts the low speeds: halfway between minimum and maximum, the share 0.5
    // gives about 0.66 of `vol`.
    target = std::pow(share, kWindCurve) * vol;
    return true;
}

void ToadAudio::hitHHp() {
    if (hit) {
        hit->play();
    }
}

} // namespace toad
