/*
 * Owns the objects of a scene and drives their components through creation, enabling, starting,
 * stepping and removal. Objects are held by shared pointers in one list, while roots, step lists,
 * pending starts and removals are raw pointers into it, so these must be cleaned before an object
 * is freed. Creation queues a component for its start step, which runs later from the pending
 * list. Removal is likewise split: scheduling only marks a hierarchy, and a later pass runs the
 * callbacks and frees it. Delayed calls and routines wait on the scene's clock and can move with
 * surviving objects to the next scene.
 */
#include "platform/core/Scene.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectCopier.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

namespace toad {

// A delayed call. The owner is weak, so a waiting call does not keep a removed component alive.
// The due time is a point on the scene's clock, not a remaining delay, and the sequence number
// orders calls that fall due together.
struct Scene::Timer {
    std::weak_ptr<Component> owner;
    double due = 0;
    std::uint64_t sequence = 0;
    std::function<void()> fn;
};

// A suspended routine and the scene time at which it resumes.
struct Scene::RoutineEntry {
    std::weak_ptr<Component> owner;
    double due = 0;
    std::shared_ptr<Routine> routine;
};

namespace {

// Maps a step bit to its slot in m_steps: 1, 2, 4 and 8 become 0, 1, 2 and 3. Pass a single bit; a
// combination such as kStepFrame | kStepDraw matches no case and gives 0.
int stepIndex(StepBits step) {
    switch (step) {
    case kStepFrame:
        return 0;
    case kStepLate:
        return 1;
    case kStepPhysics:
        return 2;
    case kStepDraw:
        return 3;
    }
    return 0;
}

} // namespace

// The physics world made here has default settings until setPhysics replaces it. The template root
// is built like any other object, then taken out of m_roots, so walks over the roots do not meet
// it while m_objects still owns it.
Scene::Scene(Engine& engine, std::string name) : m_engine(engine), m_name(std::move(name)) {
    m_physics = std::make_unique<PhysicsWorld>(*this, PhysicsSettings{});
    Object& root = newObject("Templates", nullptr);
    root.m_isTemplate = true;
    root.m_activeSelf = false;
    m_roots.erase(std::find(m_roots.begin(), m_roots.end(), &root));
    m_templateRoot = &root;
}

// All components are marked removed before the first onRemove runs, so a removal step that looks
// at another component already sees it as removed.
Scene::~Scene() {
    // Components go before the physics world that some of them hold bodies in.
    for (auto& o : m_objects) {
        for (auto& c : o->m_components) {
            c->m_removed = true;
            c->refreshRunnable();
        }
    }
    // Waiting routines are destroyed while their components still exist, because a suspended
    // coroutine's locals are destructed here.
    m_timers.clear();
    m_routines.clear();
    for (auto& o : m_objects) {
        for (auto& c : o->m_components) {
            // A component whose object was never active had no creation step, so it gets no
            // removal step either.
            if (c->m_created) {
                runGuarded(*c, "removal", [&] { c->onRemove(); });
            }
        }
    }
    m_objects.clear();
    m_physics.reset();
}

void Scene::setPhysics(std::unique_ptr<PhysicsWorld> physics) {
    m_physics = std::move(physics);
}

// Links the object into the scene and inherits the template flag from its parent, but does not
// work out whether it is active in the hierarchy. That is left to the caller, as createObject
// does.
Object& Scene::newObject(std::string name, Object* parent) {
    auto object = std::make_shared<Object>(*this, std::move(name));
    Object& ref = *object;
    m_objects.push_back(std::move(object));
    addToParent(ref, parent);
    ref.m_isTemplate = parent ? parent->m_isTemplate : false;
    return ref;
}

Object& Scene::createObject(std::string name, Object* parent) {
    Object& o = newObject(std::move(name), parent);
    o.refreshActiveInHierarchy(parent ? parent->activeInHierarchy() : true);
    return o;
}

// Appends at the end, so siblings keep the order in which they were added. It does not unlink the
// object from an earlier parent; detachFromParent does that.
void Scene::addToParent(Object& o, Object* parent) {
    o.m_parent = parent;
    (parent ? parent->m_children : m_roots).push_back(&o);
}

void Scene::detachFromParent(Object& o) {
    auto& list = o.m_parent ? o.m_parent->m_children : m_roots;
    auto it = std::find(list.begin(), list.end(), &o);
    if (it != list.end()) {
        list.erase(it);
    }
    o.m_parent = nullptr;
}

// Adds the component to one list per step its type has. Steps of 9 (kStepFrame | kStepDraw), for
// example, put it in lists 0 and 3.
void Scene::registerComponent(Component& c) {
    const unsigned steps = c.type().steps;
    for (StepBits step : {kStepFrame, kStepLate, kStepPhysics, kStepDraw}) {
        if (steps & step) {
            m_steps[stepIndex(step)].push_back(&c);
        }
    }
}

// Does nothing while the scene is loading; createAll comes back for these components once every
// object stands.
void Scene::createComponent(Component& c) {
    if (m_loading || c.m_created || c.m_removed) {
        return;
    }
    // Set before the call, so that reaching this component again from inside onCreate does not
    // create it twice.
    c.m_created = true;
    runGuarded(c, "creation step", [&] { c.onCreate(); });
    // Checked after onCreate, which may have removed the component or deactivated its object. In
    // that case it stays created but not enabled, and onActivated enables it later.
    if (!c.m_removed && c.object().activeInHierarchy()) {
        c.m_enabledNotified = true;
        runGuarded(c, "enable", [&] { c.onEnable(); });
        m_pendingStarts.push_back(&c);
    }
}

void Scene::onActivated(Object& o) {
    // Works on a copy of the list, because the callbacks may add components to the object. The
    // copied shared pointers also keep each component alive during the loop.
    for (auto& c : std::vector<std::shared_ptr<Component>>(o.m_components)) {
        if (!c->m_created) {
            createComponent(*c);
        } else if (!c->m_enabledNotified && !c->m_removed) {
            c->m_enabledNotified = true;
            runGuarded(*c, "enable", [&] { c->onEnable(); });
            // A component that has already started is only enabled again. One deactivated before
            // its start may be queued twice; runPendingStarts skips the second entry.
            if (!c->m_started) {
                m_pendingStarts.push_back(c.get());
            }
        }
    }
}

void Scene::onDeactivated(Object& o) {
    for (auto& c : std::vector<std::shared_ptr<Component>>(o.m_components)) {
        if (c->m_enabledNotified) {
            // Cleared before the call, so a nested deactivation does not disable the component a
            // second time.
            c->m_enabledNotified = false;
            runGuarded(*c, "disable", [&] { c->onDisable(); });
        }
    }
}

void Scene::createAll() {
    // Every creation step of the loaded scene, then every start step.
    m_loading = false;
    // Collected before any creation step runs, since those steps may create objects and reallocate
    // m_objects. An object deactivated by an earlier creation step still gets its own onCreate,
    // but not onEnable.
    std::vector<Object*> order;
    for (const auto& o : m_objects) {
        if (o->activeInHierarchy()) {
            order.push_back(o.get());
        }
    }
    for (Object* o : order) {
        for (auto& c : std::vector<std::shared_ptr<Component>>(o->m_components)) {
            createComponent(*c);
        }
    }
    runPendingStarts();
}

// Repeats until the queue stays empty, so components queued by a start step are started in the
// same call.
void Scene::runPendingStarts() {
    while (!m_pendingStarts.empty()) {
        std::vector<Component*> batch;
        // Start steps may push to m_pendingStarts, so the loop runs over a batch taken out of it.
        batch.swap(m_pendingStarts);
        for (Component* c : batch) {
            if (c->m_started || c->m_removed) {
                continue;
            }
            if (!c->object().activeInHierarchy()) {
                continue; // starts when its object is activated again
            }
            c->m_started = true;
            c->refreshRunnable();
            runGuarded(*c, "start step", [&] { c->onStart(); });
        }
    }
}

namespace {

// Runs one step over a list; components added meanwhile wait for the next frame.
template <class Call> void runList(const std::vector<Component*>& list, std::string_view what, Call call) {
    // The count is fixed up front and entries are read by index, because a step may append to this
    // same list and move its storage.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // Asked just before each call, so a component stopped by an earlier one in the same pass
        // is skipped.
        if (c->isRunnable()) {
            runGuarded(*c, what, [c, &call] { call(*c); });
        }
    }
}

} // namespace

void Scene::runStep(StepBits step) {
    const auto& list = m_steps[stepIndex(step)];
    switch (step) {
    case kStepFrame:
        runList(list, "frame step", [](Component& c) { c.onFrame(); });
        break;
    case kStepLate:
        runList(list, "late step", [](Component& c) { c.onLateFrame(); });
        break;
    case kStepPhysics:
        runList(list, "physics step", [](Component& c) { c.onPhysicsStep(); });
        break;
    case kStepDraw:
        break; // drawing walks its own list with onDraw
    }
}

const std::vector<Component*>& Scene::stepList(StepBits step) const {
    return m_steps[stepIndex(step)];
}

// The due time is absolute on the scene's clock. The growing sequence number records the order of
// the requests.
void Scene::addTimer(Component& owner, double due, std::function<void()> fn) {
    m_timers.push_back({owner.weakSelf(), due, m_timerSequence++, std::move(fn)});
}

// Runs the routine up to its first wait at once, and stores it only if it has more to do.
void Scene::addRoutine(Component& owner, Routine routine, double now) {
    auto shared = std::make_shared<Routine>(std::move(routine));
    // Stays negative when resume throws, so a failed routine is not stored, just like a finished
    // one.
    float wait = -1;
    runGuarded(owner, "routine", [&] { wait = shared->resume(); });
    if (wait >= 0 && !shared->done()) {
        m_routines.push_back({owner.weakSelf(), now + wait, std::move(shared)});
    }
}

void Scene::cancelTimers(const Component& owner) {
    std::erase_if(m_timers, [&](const Timer& t) { return t.owner.lock().get() == &owner; });
}

void Scene::cancelRoutines(const Component& owner) {
    std::erase_if(m_routines, [&](const RoutineEntry& r) { return r.owner.lock().get() == &owner; });
}

// Runs delayed calls first, then routines.
void Scene::runTimers(double now) {
    // Delayed calls in the order they fall due; a call made now for now runs next frame.
    std::vector<Timer> due;
    // Due entries are moved out before any of them runs, so callbacks can add or cancel timers
    // without disturbing a loop over m_timers.
    std::erase_if(m_timers, [&](Timer& t) {
        if (t.due <= now) {
            due.push_back(std::move(t));
            return true;
        }
        return false;
    });
    // By due time, then by request: calls due at 1.5 with sequences 7 and 4 run as 4, then 7.
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    for (Timer& t : due) {
        auto owner = t.owner.lock();
        if (owner && !owner->m_removed) {
            runGuarded(*owner, "delayed call", t.fn);
        }
    }
    std::vector<RoutineEntry> ready;
    std::erase_if(m_routines, [&](RoutineEntry& r) {
        if (r.due <= now) {
            ready.push_back(std::move(r));
            return true;
        }
        return false;
    });
    for (RoutineEntry& r : ready) {
        auto owner = r.owner.lock();
        if (!owner || owner->m_removed) {
            continue;
        }
        float wait = -1;
        runGuarded(*owner, "routine", [&] { wait = r.routine->resume(); });
        if (wait >= 0 && !r.routine->done()) {
            // Counted from the current time, not from the old due time. A routine due at 2.00 that
            // resumes at 2.03 and waits 0.05 is next due at 2.08.
            r.due = now + wait;
            m_routines.push_back(std::move(r));
        }
    }
}

// Marks the whole hierarchy and queues parents before children. Nothing is freed here, so pointers
// to these objects stay usable until processRemovals.
void Scene::scheduleRemoval(Object& o) {
    o.m_removed = true;
    m_removals.push_back(&o);
    for (Object* child : o.m_children) {
        if (!child->m_removed) {
            scheduleRemoval(*child);
        }
    }
}

void Scene::processRemovals() {
    if (m_removals.empty()) {
        return;
    }
    std::vector<Object*> removals;
    // Callbacks below may schedule further removals; those collect in the emptied member and are
    // handled by the recursive call at the end.
    removals.swap(m_removals);
    // Every disable step of the batch runs before the first removal step.
    for (Object* o : removals) {
        for (auto& c : o->m_components) {
            if (c->m_enabledNotified) {
                c->m_enabledNotified = false;
                runGuarded(*c, "disable", [&] { c->onDisable(); });
            }
        }
    }
    for (Object* o : removals) {
        for (auto& c : o->m_components) {
            c->m_removed = true;
            c->refreshRunnable();
            if (c->m_created) {
                runGuarded(*c, "removal", [&] { c->onRemove(); });
            }
        }
    }
    // The step lists and pending starts hold raw pointers, so they must be cleared of removed
    // components before the objects are freed.
    for (auto& list : m_steps) {
        std::erase_if(list, [](Component* c) { return c->m_removed; });
    }
    std::erase_if(m_pendingStarts, [](Component* c) { return c->m_removed; });
    for (Object* o : removals) {
        // Only the top of each removed hierarchy is unlinked; a child of a removed parent goes
        // together with it.
        if (o->m_parent == nullptr || !o->m_parent->m_removed) {
            detachFromParent(*o);
        }
    }
    // Dropping the last owner empties every reference to the removed objects and components.
    std::erase_if(m_objects, [](const std::shared_ptr<Object>& o) { return o->m_removed; });
    // Removal steps may have removed more.
    processRemovals();
}

Object* Scene::findWithTag(std::string_view tag) const {
    for (const auto& o : m_objects) {
        if (o->m_activeInHierarchy && !o->m_removed && o->m_tag == tag) {
            return o.get();
        }
    }
    return nullptr;
}

std::vector<Object*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> found;
    for (const auto& o : m_objects) {
        if (o->m_activeInHierarchy && !o->m_removed && o->m_tag == tag) {
            found.push_back(o.get());
        }
    }
    return found;
}

Object* Scene::findByName(std::string_view name) const {
    Object* hidden = nullptr;
    for (const auto& o : m_objects) {
        if (o->m_isTemplate || o->m_removed || o->m_name != name) {
            continue;
        }
        if (o->m_activeInHierarchy) {
            return o.get();
        }
        // Remembers the first inactive match and keeps looking for an active one.
        hidden = hidden != nullptr ? hidden : o.get();
    }
    return hidden;
}

Object* Scene::findById(std::string_view id) const {
    for (const auto& o : m_objects) {
        if (!o->m_isTemplate && !o->m_removed && o->m_id == id) {
            return o.get();
        }
    }
    return nullptr;
}

Object* Scene::findTemplate(std::string_view id) const {
    for (const auto& o : m_objects) {
        if (o->m_isTemplate && o.get() != m_templateRoot && o->m_id == id) {
            return o.get();
        }
    }
    return nullptr;
}

// The function is called while m_objects and the component lists are being walked, so it must not
// create objects or add components.
void Scene::forEachComponent(bool includeInactive, const std::function<void(Component&)>& fn) const {
    for (const auto& o : m_objects) {
        if (o->m_isTemplate || o->m_removed || (!includeInactive && !o->m_activeInHierarchy)) {
            continue;
        }
        for (const auto& c : o->m_components) {
            if (!c->m_removed) {
                fn(*c);
            }
        }
    }
}

Object& Scene::instantiate(const Object& original, Object* parent) {
    return ObjectCopier(*this).copy(original, parent);
}

Object& Scene::instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent) {
    Object& copy = ObjectCopier(*this).copy(original, parent, &position, &rotation);
    return copy;
}

// Lists each kept root followed by its descendants, level by level. The flag counts on roots only;
// children follow their root whatever their own flag says.
std::vector<Object*> Scene::survivingObjects() const {
    std::vector<Object*> survivors;
    for (Object* root : m_roots) {
        if (!root->m_keepAcrossLoads || root->m_removed) {
            continue;
        }
        const std::size_t first = survivors.size();
        survivors.push_back(root);
        // The list grows as children are appended, so it doubles as the work queue and is read by
        // index. Starting at first avoids walking earlier roots again.
        for (std::size_t i = first; i < survivors.size(); ++i) {
            for (Object* child : survivors[i]->m_children) {
                survivors.push_back(child);
            }
        }
    }
    return survivors;
}

// Call it before this scene is destroyed: what has moved to the next scene is no longer touched by
// the destructor.
void Scene::passSurvivorsTo(Scene& next, double now) {
    const std::vector<Object*> survivors = survivingObjects();
    const auto survives = [&](const std::weak_ptr<Component>& owner) {
        const auto component = owner.lock();
        return component &&
               std::find(survivors.begin(), survivors.end(), component->m_object) != survivors.end();
    };
    for (Object* o : survivors) {
        auto it = std::find_if(m_objects.begin(), m_objects.end(),
                               [o](const std::shared_ptr<Object>& p) { return p.get() == o; });
        next.m_objects.push_back(std::move(*it));
        m_objects.erase(it);
        o->m_scene = &next;
        // Children stay linked to their parents, which move too, so only roots change lists.
        if (o->m_parent == nullptr) {
            std::erase(m_roots, o);
            next.m_roots.push_back(o);
        }
        for (auto& c : o->m_components) {
            for (auto& list : m_steps) {
                std::erase(list, c.get());
            }
            // Registered after leaving the old lists, so the component is stepped by the next
            // scene alone.
            next.registerComponent(*c);
            std::erase(m_pendingStarts, c.get());
            // Created and enabled but not started yet: it starts in the next scene.
            if (c->m_enabledNotified && !c->m_started) {
                next.m_pendingStarts.push_back(c.get());
            }
        }
    }
    // Delayed calls and routines keep the time they still have to wait; the next scene's clock
    // starts at 0. Calls falling due together keep their order.
    std::vector<Timer> timers;
    std::erase_if(m_timers, [&](Timer& t) {
        if (!survives(t.owner)) {
            return false;
        }
        timers.push_back(std::move(t));
        return true;
    });
    std::sort(timers.begin(), timers.end(),
              [](const Timer& a, const Timer& b) { return a.sequence < b.sequence; });
    for (Timer& t : timers) {
        // Turns the due time into the remaining wait: due at 12.5 with the clock at 10 becomes 2.5
        // on a clock that starts at 0.
        t.due -= now;
        // Renumbered from the next scene's counter, so moved calls cannot share a number with
        // calls already waiting there.
        t.sequence = next.m_timerSequence++;
        next.m_timers.push_back(std::move(t));
    }
    std::erase_if(m_routines, [&](RoutineEntry& r) {
        if (!survives(r.owner)) {
            return false;
        }
        r.due -= now;
        next.m_routines.push_back(std::move(r));
        return true;
    });
}

} // namespace toad
