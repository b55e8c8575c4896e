#pragma once

#include "platform/core/Component.h"

namespace toad {

class ParticleEmitter;
class RigidBody2D;
class ZhabaController;

// An updraft on a trigger collider. While the toad is in it, its gravity is lowered, its body
// turns toward `customRotDir`, and it is lifted like a kite while its body is tilted nose-up
// between 0 and 90 degrees (full lift at 45). The first visit shows the wind hint. All wind
// zones share one particle emitter, the one tagged "WindParticles".
class Wind : public Component {
  public:
    static constexpr float kInsideGravityScale = 2;
    static constexpr float kOutsideGravityScale = 6;

    bool active = false;
    float velocity = 0; // upward speed at full lift, world units per second
    Ref<ParticleEmitter> PS;
    Vec2 customRotDir;

    void ToActive();
    void EndEffect();
    void ApplyForce();

    // The lift factor for a body tilted `degrees` (in [0, 360)): 0 at 0, 1 at 45, 0 from 90 on.
    static float liftFactor(float degrees);

    void onCreate() override;
    void onFrame() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerLeave(Collider& other) override;

  private:
    bool isToad(const Collider& other) const;
    RigidBody2D* toadBody() const;
    void setParticleRate(float rate) const;
    void askForHint() const;

    ObjectRef ZHB; // the toad's visible body
    ObjectRef ZH;  // the toad
    Ref<ZhabaController> ZHC;
};

} // namespace toad
