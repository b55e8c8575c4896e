/*
 * Turns contact with a trigger area into lift for the toad. Each stay callback marks the zone
 * active and sets the controller's turning direction and the body's gravity scale; each frame
 * while active, the tilt of the visible body decides the upward speed and the particle rate.
 * Leaving switches these effects off again. All zones write to the same toad and emitter, so the
 * last one to act decides their state.
 */
#include "run/Wind.h"

#include "interface/Tutorial.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody2D.h"
#include "run/ZhabaController.h"

namespace toad {

TOAD_COMPONENT(Wind) {
    t.field("active", &Wind::active);
    t.field("velocity", &Wind::velocity);
    t.field("PS", &Wind::PS);
    t.field("customRotDir", &Wind::customRotDir);
    t.op("ToActive", &Wind::ToActive);
    t.op("EndEffect", &Wind::EndEffect);
    t.op("ApplyForce", &Wind::ApplyForce);
}

namespace {
// The particle rate while lifting: kBaseRate at the faintest lift, kBaseRate + kLiftRate at full.
constexpr float kBaseRate = 20;
constexpr float kLiftRate = 80;
// The horizontal speed eases toward the toad's minimum speed at this rate per second.
constexpr float kSpeedEase = 0.5f;
} // namespace

void Wind::onCreate() {
    ZHB.reset(scene().findWithTag("ZhabkaBody"));
    Object* toad = scene().findWithTag("Player");
    ZH.reset(toad);
    ZHC.reset(toad != nullptr ? toad->getComponent<ZhabaController>() : nullptr);
    Object* particles = scene().findWithTag("WindParticles");
    PS.reset(particles != nullptr ? particles->getComponent<ParticleEmitter>() : nullptr);
}

bool Wind::isToad(const Collider& other) const {
    return ZH && &other.object() == ZH.get();
}

RigidBody2D* Wind::toadBody() const {
    return ZH ? ZH->getComponent<RigidBody2D>() : nullptr;
}

void Wind::onTriggerStay(Collider& other) {
    if (isToad(other)) {
        ToActive();
    }
}

void Wind::onTriggerLeave(Collider& other) {
    if (isToad(other)) {
        EndEffect();
    }
}

void Wind::onFrame() {
    if (active) {
        ApplyForce();
    }
}

// Runs again on each stay callback, so everything done here has to bear repetition.
void Wind::ToActive() {
    active = true;
    if (ZHC) {
        ZHC->doCustomRotDir = true;
        ZHC->customRotDir = customRotDir;
    }
    if (auto* body = toadBody()) {
        body->setGravityScale(kInsideGravityScale);
    }
    askForHint();
}

void Wind::EndEffect() {
    active = false;
    if (ZHC) {
        ZHC->doCustomRotDir = false;
    }
    if (auto* body = toadBody()) {
        body->setGravityScale(kOutsideGravityScale);
    }
    setParticleRate(0);
}

float Wind::liftFactor(float degrees) {
    if (degrees >= 90) {
        return 0; // every downward tilt too
    }
    // The lift rises to 45 degrees and falls off evenly beyond: 30 gives 30 / 45 = 0.67, and 60
    // gives 2 - 1.33 = 0.67.
    const float rising = degrees / 45;
    return rising > 1 ? 2 - rising : rising;
}

void Wind::ApplyForce() {
    RigidBody2D* body = toadBody();
    if (!ZHB || !ZHC || body == nullptr) {
        return;
    }
    const float lift = liftFactor(ZHB->rotation().angle());
    // Within the landing grace time after a take-off the wind does not lift.
    if (lift <= 0 || ZHC->jumpTime <= ZHC->maxjumpTime) {
        setParticleRate(0);
        return;
    }
    const Vec2 v = body->velocity;
    // At 60 frames per second this closes about 0.8 percent of the gap to minSpeed per frame, so
    // the toad drifts to that speed over seconds.
    const float vx = lerp(v.x, ZHC->minSpeed, time().deltaTime * kSpeedEase);
    // The vertical speed is replaced, not added to, so a falling toad turns upward at once; with
    // velocity 10, a tilt of 30 degrees gives 6.7.
    body->setVelocity({vx, lift * velocity});
    setParticleRate(kBaseRate + kLiftRate * lift);
}

void Wind::setParticleRate(float rate) const {
    if (PS) {
        PS->setRate(rate);
    }
}

void Wind::askForHint() const {
    Object* panel = scene().findWithTag("tutorial");
    if (auto* tutorial = panel != nullptr ? panel->getComponent<Tutorial>() : nullptr) {
        tutorial->tryShow();
    }
}

} // namespace toad
