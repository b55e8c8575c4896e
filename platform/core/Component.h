#pragma once

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace toad {

class AnalyticsClient;
class Audio;
class Clock;
class Collider;
class DataFolder;
class DrawList;
class Engine;
class Input;
class Log;
class PhysicsWorld;
class Random;
class Scene;
class Settings;

// The base of every component. Steps are virtual; the engine keeps, per step, the list of
// components whose type overrides it, so a step a type leaves alone costs nothing.
class Component : public std::enable_shared_from_this<Component> {
  public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    std::weak_ptr<Component> weakSelf() { return weak_from_this(); }

    Object& object() const { return *m_object; }
    Scene& scene() const;
    Engine& engine() const;
    const TypeInfo& type() const { return *m_type; }
    bool isRemoved() const { return m_removed; }
    bool isActive() const { return !m_removed && m_object->activeInHierarchy(); }
    // Started, not removed, and on an object active in its hierarchy: its steps run.
    // Kept in the component itself: the frame loop asks it of every component of a step, and the
    // object's flags sit in another part of memory.
    bool isRunnable() const { return m_runnable; }

    // Steps.
    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onLateFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerLeave(Collider&) {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onRemove() {}
    virtual void onDraw(DrawList&) {}

    // Faults of the scene data that only this component's own rules can see (a city without
    // neighbours, a dialogue that points past its lines). The scene checker asks every component
    // of a loaded scene, active or not, and reports what they add with the file's other faults.
    virtual void reportSceneFaults(std::vector<std::string>& /*faults*/) const {}

    // Engine services.
    Log& log() const;
    Settings& settings() const;
    Random& random() const;
    const Time& time() const;
    Input& input() const;
    PhysicsWorld& physics() const;
    Audio& audio() const;
    Clock& clock() const;
    AnalyticsClient& analytics() const;
    const DataFolder& dataFolder() const;

    // Calls `fn` after `seconds` of game time, unless this component is removed first.
    void invoke(std::function<void()> fn, float seconds);
    // Calls a bindable operation of this component (one without an argument) by name.
    void invoke(std::string_view operation, float seconds);
    void cancelInvokes();
    // Starts a timed routine owned by this component; it runs to its first wait now.
    void startRoutine(Routine routine);
    void stopRoutines();

    template <class T> static constexpr unsigned stepsOf() {
        return (std::is_same_v<decltype(&T::onFrame), void (Component::*)()> ? 0u : kStepFrame) |
               (std::is_same_v<decltype(&T::onLateFrame), void (Component::*)()> ? 0u : kStepLate) |
               (std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()> ? 0u : kStepPhysics) |
               (std::is_same_v<decltype(&T::onDraw), void (Component::*)(DrawList&)> ? 0u : kStepDraw);
    }

  private:
    friend class Object;
    friend class Scene;
    template <class T> friend struct ComponentRegistrar;
    template <class T> friend T* componentAs(Component* c);
    Object* m_object = nullptr;
    const TypeInfo* m_type = nullptr;
    bool m_created = false;
    bool m_started = false;
    bool m_enabledNotified = false;
    bool m_removed = false;
    bool m_runnable = false; // m_started && !m_removed && m_object->activeInHierarchy()
    void refreshRunnable() { m_runnable = m_started && !m_removed && m_object->activeInHierarchy(); }
};

// Asking an object for its component of a kind is on every frame's path, and a dynamic_cast that
// fails walks the class's whole ancestry: the answer for each component type is worked out once,
// by one dynamic_cast, and kept as the offset of T within it (the same for every component of
// that type). Engines may run on several threads at once (the journey bots do): the answers are
// atomics, and two threads working one out at once store the same value.
template <class T> T* componentAs(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN, kNone = PTRDIFF_MAX;
        struct Offsets {
            std::size_t count = TypeRegistry::instance().count(); // every type is registered before main
            std::unique_ptr<std::atomic<std::ptrdiff_t>[]> byType {
                new std::atomic<std::ptrdiff_t>[ count ]
            };
            Offsets() {
                for (std::size_t i = 0; i < count; ++i) {
                    byType[i].store(kUnknown, std::memory_order_relaxed);
                }
            }
        };
        static const Offsets offsets;
        const TypeInfo* type = c->m_type;
        if (type == nullptr || type->index >= offsets.count) {
            return dynamic_cast<T*>(c);
        }
        std::ptrdiff_t offset = offsets.byType[type->index].load(std::memory_order_relaxed);
        if (offset == kUnknown) {
            T* as = dynamic_cast<T*>(c);
            offset = as == nullptr ? kNone : reinterpret_cast<char*>(as) - reinterpret_cast<char*>(c);
            offsets.byType[type->index].store(offset, std::memory_order_relaxed);
        }
        return offset == kNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
}

template <class T> T& Object::addComponent() {
    return static_cast<T&>(addComponent(*TypeRegistry::instance().find(typeid(T))));
}

// Writes a failure that escaped a step or operation to the log, with the object and component.
void reportFailure(Component& component, std::string_view what, const char* reason);

// Runs `fn`, catching what escapes it: the error goes to the log with the object and component,
// the rest of that step or operation is skipped and the frame goes on.
template <class F> void runGuarded(Component& component, std::string_view what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        reportFailure(component, what, e.what());
    } catch (...) {
        reportFailure(component, what, nullptr);
    }
}

} // namespace toad
