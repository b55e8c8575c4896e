#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace toad {

// Emits small square (or round) particles that fly in world space, fall with `gravity`, and
// fade from the start to the end colour and size over their lifetime.
//
// Particles leave from a box of half-size `area` about the object (in its local units), in
// `direction` (degrees in the object's frame, 90 = up) within a cone `spread` degrees wide, at a
// speed between `minSpeed` and `maxSpeed`. They move with game time. Pausing stops the emission;
// particles already out live their life. At most `maxParticles` are alive at once; what would be
// emitted beyond that is dropped.
class ParticleEmitter : public Component {
  public:
    static constexpr int kParticleLimit = 5000;

    float rate = 10; // particles per second
    float lifetime = 1;
    float minSpeed = 1;
    float maxSpeed = 2;
    float direction = 90;
    float spread = 30;
    Vec2 gravity{};
    Vec2 area{};
    Color startColor{};
    Color endColor{1, 1, 1, 0};
    float startSize = 0.1f;
    float endSize = 0.1f;
    bool round = false;
    int order = 0;
    int maxParticles = 500; // at most kParticleLimit
    bool playOnStart = false;

    void play() { m_playing = true; }
    void pause() { m_playing = false; }
    bool isPlaying() const { return m_playing; }
    void setRate(float particlesPerSecond);
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    // Removes every live particle.
    void clear();

    void onStart() override;
    void onFrame() override;
    void onDraw(DrawList& list) override;

  private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
    };

    void ageParticles(float seconds);
    void emit(float seconds);
    Particle newParticle();

    std::vector<Particle> m_particles;
    float m_emissionDebt = 0; // particles due but not yet emitted, below one
    bool m_playing = false;
};

} // namespace toad
