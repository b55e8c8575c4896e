/*
 * Moves its own object to where the camera should look, late in the frame. Normally it starts from
 * the toad's body, shifts to keep the ground visible and adds the shake last. While `da` is set
 * the position is left to others, until `timer` passes `kOverrideLapse`. A wider view is requested
 * through the toad's `const_cam_size`.
 */
#include "run/ZhCamTarget.h"

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/VirtualCamera.h"
#include "run/ZhabaController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace toad {

namespace {
constexpr float kShakeWobblesPerSecond = 14;
} // namespace

TOAD_COMPONENT(ZhCamTarget) {
    t.field("da", &ZhCamTarget::da);
    t.field("ZH", &ZhCamTarget::ZH);
    t.field("ZHB", &ZhCamTarget::ZHB);
    t.field("timer", &ZhCamTarget::timer);
    t.field("ground", &ZhCamTarget::ground);
    t.field("groundInView", &ZhCamTarget::groundInView);
    t.field("toadHeadroom", &ZhCamTarget::toadHeadroom);
    t.field("shakeAmplitude", &ZhCamTarget::shakeAmplitude);
    t.field("shakeSeconds", &ZhCamTarget::shakeSeconds);
    t.op("Shake", &ZhCamTarget::Shake);
}

void ZhCamTarget::onCreate() {
    if (Object* toad = scene().findWithTag("Player")) {
        ZH.reset(toad->getComponent<ZhabaController>());
    }
    ZHB.reset(scene().findWithTag("ZhabkaBody"));
}

void ZhCamTarget::onLateFrame() {
    if (!da) {
        if (ZH) {
            // Withdraws last frame's fixed size first; `keepGroundInView` sets it again below if
            // it is still needed.
            ZH->const_cam_size = -1;
        }
        if (ZHB) {
            object().setPosition(ZHB->position());
            keepGroundInView(ZHB->position());
            // Added after the ground correction, which writes the whole position and would wipe
            // out an earlier offset.
            object().setPosition(object().position() + shakeOffset());
        }
    }
    // Only grows here, so an override begun with the timer already past the lapse ends in the same
    // frame.
    timer += time().deltaTime;
    if (timer > kOverrideLapse) {
        da = false;
    }
}

void ZhCamTarget::Shake() {
    // A new shake restarts the time in full and does not add to one still running.
    m_shakeLeft = shakeSeconds;
}

// A quick wobble that dies down; steady rather than random, so that a replay of the same input
// shakes the same way and draws nothing from the game's dice.
Vec3 ZhCamTarget::shakeOffset() {
    if (m_shakeLeft <= 0 || shakeSeconds <= 0) {
        return {};
    }
    m_shakeLeft -= time().deltaTime;
    // Fades in a straight line: with half of `shakeSeconds` left, the amplitude is half.
    const float strength = shakeAmplitude * std::max(0.0f, m_shakeLeft) / shakeSeconds;
    const float phase = (shakeSeconds - m_shakeLeft) * kShakeWobblesPerSecond * 2 * std::numbers::pi_v<float>;
    return {strength * std::sin(phase), strength * std::cos(phase * 1.3f), 0};
}

void ZhCamTarget::keepGroundInView(Vec3 bodyPos) {
    if (groundInView <= 0 || !ZH || !ZH->gameCam) {
        return;
    }
    const VirtualCamera& cam = *ZH->gameCam;
    const float viewBottom = bodyPos.y + cam.followOffset.y - cam.size;
    // The ray starts one camera size above the body, so that ground rising higher than the body is
    // found too.
    const auto surface = groundUnder(bodyPos.x, bodyPos.y + cam.size);
    if (!surface || viewBottom <= *surface - groundInView) {
        return;
    }
    const float lowest = *surface - groundInView;
    const float highest = bodyPos.y + toadHeadroom;
    // `size` is half the view's height. With ground at 0, `groundInView` 2, the body at 20 and
    // `toadHeadroom` 4, the view must span -2 to 24, so 13 is needed.
    const float needed = (highest - lowest) * 0.5f;
    // Taken up again by the speed's zoom as soon as the toad is low enough.
    const float size = needed > cam.size ? needed : cam.size;
    if (needed > cam.size) {
        ZH->const_cam_size = needed;
    }
    // Puts the view's bottom edge exactly on `lowest`. In that example, with no follow offset, the
    // target sits at 11. When the present size is enough, the view only moves down.
    object().setPosition({bodyPos.x, lowest + size - cam.followOffset.y, bodyPos.z});
}

std::optional<float> ZhCamTarget::groundUnder(float x, float above) const {
    const auto hits =
        physics().raycastAll({x, above}, {0, -1}, std::numeric_limits<float>::infinity(), ground);
    if (hits.empty()) {
        return std::nullopt;
    }
    return hits.front().point.y;
}

} // namespace toad
