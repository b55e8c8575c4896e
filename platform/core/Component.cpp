/*
 * Gives components short access to the engine's and scene's services, and ties timers and routines
 * to the component that started them. Everything here goes through m_object or m_type, which are
 * null at construction, so a component's constructor must not use it.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

#include <exception>
#include <string>

namespace toad {

Component::~Component() = default;

Scene& Component::scene() const {
    return m_object->scene();
}
Engine& Component::engine() const {
    return m_object->engine();
}

Log& Component::log() const {
    return engine().log();
}
Settings& Component::settings() const {
    return engine().settings();
}
Random& Component::random() const {
    return engine().random();
}
const Time& Component::time() const {
    return engine().time();
}
Input& Component::input() const {
    return engine().input();
}
PhysicsWorld& Component::physics() const {
    return scene().physics();
}
Audio& Component::audio() const {
    return engine().audio();
}
Clock& Component::clock() const {
    return engine().clock();
}
AnalyticsClient& Component::analytics() const {
    return engine().analytics();
}
const DataFolder& Component::dataFolder() const {
    return engine().dataFolder();
}

void Component::invoke(std::function<void()> fn, float seconds) {
    // The due time is on the sinceLoad clock: 2 seconds asked for at 12.5 falls due at 14.5.
    scene().addTimer(*this, engine().time().sinceLoad + seconds, std::move(fn));
}

void Component::invoke(std::string_view operation, float seconds) {
    // The name is looked up now, so a wrong one is logged at the call and not when the delay ends.
    const OpInfo* op = m_type->op(operation);
    if (op == nullptr) {
        log().error("invoke: " + m_type->name + " has no operation " + std::string(operation));
        return;
    }
    // The lambda holds a bare this, so it relies on the timer being dropped when the component is
    // removed.
    invoke([this, op] { op->call(*this, ArgValue{}); }, seconds);
}

void Component::cancelInvokes() {
    scene().cancelTimers(*this);
}

void Component::startRoutine(Routine routine) {
    scene().addRoutine(*this, std::move(routine), engine().time().sinceLoad);
}

void Component::stopRoutines() {
    scene().cancelRoutines(*this);
}

void reportFailure(Component& component, std::string_view what, const char* reason) {
    component.log().error(std::string(what) + " of " + component.type().name + " on '" +
                          component.object().path() + "' failed" +
                          (reason ? std::string(": ") + reason : std::string(" with an unknown error")));
}

} // namespace toad
