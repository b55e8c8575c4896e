#pragma once

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace toad {

class Component;
class Engine;
class PhysicsWorld;

// A loaded scene: its objects, the hidden root of its templates, and the per-step lists.
class Scene {
  public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    Engine& engine() const { return m_engine; }
    PhysicsWorld& physics() const { return *m_physics; }
    void setPhysics(std::unique_ptr<PhysicsWorld> physics);

    // Making objects. A new object is active and sits at the root unless a parent is given.
    Object& createObject(std::string name, Object* parent = nullptr);
    // Copies an object's whole hierarchy and every component. References inside the copied
    // hierarchy point to the copies; references outside it are kept. The copy keeps the original's
    // active flag and is placed under `parent` (the root when null) with the original's local
    // transform; creation steps run at once where the copy is active.
    Object& instantiate(const Object& original, Object* parent = nullptr);
    Object& instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent = nullptr);

    // Finding. Inactive objects and templates are never found by tag.
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    // By name or scene-data id, active or not, templates excluded. Of several objects of one name
    // the first one shown is found, else the first one.
    Object* findByName(std::string_view name) const;
    Object* findById(std::string_view id) const;
    Object* findTemplate(std::string_view id) const;
    // Every component of a kind on objects active in their hierarchy (templates excluded).
    template <class T> std::vector<T*> componentsOf(bool includeInactive = false) const {
        std::vector<T*> found;
        forEachComponent(includeInactive, [&](Component& c) {
            if (auto* t = componentAs<T>(&c)) {
                found.push_back(t);
            }
        });
        return found;
    }
    template <class T> T* findComponent() const {
        T* result = nullptr;
        forEachComponent(false, [&](Component& c) {
            if (result == nullptr) {
                result = componentAs<T>(&c);
            }
        });
        return result;
    }
    void forEachComponent(bool includeInactive, const std::function<void(Component&)>& fn) const;

    const std::vector<Object*>& roots() const { return m_roots; }
    Object& templateRoot() const { return *m_templateRoot; }
    std::size_t objectCount() const { return m_objects.size(); }

    // Components of live objects whose type has the step (kStepFrame, kStepLate, kStepPhysics,
    // kStepDraw), in creation order. Entries of removed or inactive objects are to be skipped.
    const std::vector<Component*>& stepList(StepBits step) const;

    // The engine drives these.
    void runPendingStarts();
    void runStep(StepBits step);
    void runTimers(double now);
    void processRemovals();
    void createAll(); // creation steps of every active object, after a scene load
    void addTimer(Component& owner, double due, std::function<void()> fn);
    void addRoutine(Component& owner, Routine routine, double now);
    void cancelTimers(const Component& owner);
    void cancelRoutines(const Component& owner);
    // Hands the objects kept across loads to the scene loaded next, with their steps, their
    // pending starts, their delayed calls and their routines. `now` is this scene's time; the
    // next scene's time starts at 0, and what is waiting keeps the time it still has to wait.
    void passSurvivorsTo(Scene& next, double now);

  private:
    friend class Object;
    friend class SceneLoader;
    friend class ObjectCopier;
    friend class SceneBuilder;
    struct Timer;
    struct RoutineEntry;

    Object& newObject(std::string name, Object* parent);
    std::vector<Object*> survivingObjects() const;
    void registerComponent(Component& c);
    void createComponent(Component& c);
    void onActivated(Object& o);
    void onDeactivated(Object& o);
    void scheduleRemoval(Object& o);
    void detachFromParent(Object& o);
    void addToParent(Object& o, Object* parent);

    Engine& m_engine;
    std::string m_name;
    std::unique_ptr<PhysicsWorld> m_physics;
    std::vector<std::shared_ptr<Object>> m_objects;
    std::vector<Object*> m_roots;
    Object* m_templateRoot = nullptr;
    std::vector<Component*> m_steps[4];
    std::vector<Component*> m_pendingStarts;
    std::vector<Object*> m_removals;
    std::vector<Timer> m_timers;
    std::vector<RoutineEntry> m_routines;
    std::uint64_t m_timerSequence = 0;
    bool m_loading = false; // creation steps wait until the whole scene stands
};

} // namespace toad
