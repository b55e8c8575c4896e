/*
 * Simulates particles one by one and draws them as world quads or circles. Each frame first ages
 * and moves the live ones, then, while playing, adds new ones, so a new particle first moves in
 * the next frame. Drawing works out size and colour from age, so changing those fields also
 * affects particles already out.
 */
#include "platform/particles/ParticleEmitter.h"

#include "platform/core/Random.h"
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace toad {

TOAD_COMPONENT(ParticleEmitter) {
    t.field("rate", &ParticleEmitter::rate);
    t.field("lifetime", &ParticleEmitter::lifetime);
    t.field("minSpeed", &ParticleEmitter::minSpeed);
    t.field("maxSpeed", &ParticleEmitter::maxSpeed);
    t.field("direction", &ParticleEmitter::direction);
    t.field("spread", &ParticleEmitter::spread);
    t.field("gravity", &ParticleEmitter::gravity);
    t.field("area", &ParticleEmitter::area);
    t.field("startColor", &ParticleEmitter::startColor);
    t.field("endColor", &ParticleEmitter::endColor);
    t.field("startSize", &ParticleEmitter::startSize);
    t.field("endSize", &ParticleEmitter::endSize);
    t.field("round", &ParticleEmitter::round);
    t.field("order", &ParticleEmitter::order);
    t.field("maxParticles", &ParticleEmitter::maxParticles);
    t.field("playOnStart", &ParticleEmitter::playOnStart);
    t.op("Play", &ParticleEmitter::play);
    t.op("Pause", &ParticleEmitter::pause);
    t.op("SetRate", &ParticleEmitter::setRate);
}

void ParticleEmitter::setRate(float particlesPerSecond) {
    // Negative rates become 0, and so does NaN, as std::max keeps its first argument when the
    // comparison fails.
    rate = std::max(0.0f, particlesPerSecond);
}

void ParticleEmitter::clear() {
    m_particles.clear();
    m_emissionDebt = 0;
}

void ParticleEmitter::onStart() {
    if (playOnStart) {
        play();
    }
}

void ParticleEmitter::onFrame() {
    const float seconds = time().deltaTime;
    ageParticles(seconds);
    if (m_playing) {
        emit(seconds);
    }
}

void ParticleEmitter::ageParticles(float seconds) {
    std::erase_if(m_particles, [&](Particle& p) {
        p.age += seconds;
        // Gravity changes the velocity before the move, so the position uses this frame's new
        // speed.
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        return p.age >= lifetime;
    });
}

void ParticleEmitter::emit(float seconds) {
    // Written as a negation so that a NaN lifetime stops emission too; onDraw divides by lifetime.
    if (!(lifetime > 0)) {
        return;
    }
    // Carries the fraction between frames: rate 10 over 0.25 s makes 2.5 due, so 2 leave and 0.5
    // stays. The whole part is taken off even when the cap leaves no room, so dropped particles
    // are not made up later.
    m_emissionDebt += std::max(0.0f, rate) * seconds;
    const float due = std::floor(m_emissionDebt);
    m_emissionDebt -= due;
    const auto cap = static_cast<std::size_t>(std::clamp(maxParticles, 0, kParticleLimit));
    // The inner minimum keeps the unsigned subtraction from wrapping when maxParticles drops below
    // the live count: cap 100 with 150 alive gives 0.
    const std::size_t room = cap - std::min(cap, m_particles.size());
    const std::size_t count = std::min(room, static_cast<std::size_t>(due));
    for (std::size_t i = 0; i < count; ++i) {
        m_particles.push_back(newParticle());
    }
}

ParticleEmitter::Particle ParticleEmitter::newParticle() {
    Random& generator = random();
    const Object& o = object();
    const Vec3 offset{area.x * generator.range(-1.0f, 1.0f), area.y * generator.range(-1.0f, 1.0f)};
    // With direction 90, spread 30 and an unturned object, angles run from 75 to 105 degrees.
    const float degrees = o.rotation().angle() + direction + spread * generator.range(-0.5f, 0.5f);
    const float speed = generator.range(minSpeed, maxSpeed);
    const float radians = degrees * kDegToRad;
    Particle p;
    // Stored in world space, so moving the object later does not drag particles along.
    p.position = o.transformPoint(offset).xy();
    p.velocity = Vec2{std::cos(radians), std::sin(radians)} * speed;
    return p;
}

void ParticleEmitter::onDraw(DrawList& list) {
    const Rect& view = list.viewBounds();
    // A view without width or height turns culling off, and everything is drawn.
    const bool cull = view.w > 0 && view.h > 0;
    for (const Particle& p : m_particles) {
        const float f = p.age / lifetime;
        const float half = 0.5f * lerp(startSize, endSize, f);
        if (cull && (p.position.x + half < view.x || p.position.x - half > view.x + view.w ||
                     p.position.y + half < view.y || p.position.y - half > view.y + view.h)) {
            continue;
        }
        const Color color = Color::lerp(startColor, endColor, f);
        if (round) {
            list.addWorldCircle(order, p.position, half, color);
        } else {
            const Vec2 c = p.position;
            list.addWorldQuad(order,
                              {Vec2{c.x - half, c.y - half}, Vec2{c.x + half, c.y - half},
                               Vec2{c.x + half, c.y + half}, Vec2{c.x - half, c.y + half}},
                              color);
        }
    }
}

} // namespace toad
