/*
 * Keeps a scene object's activity, its transform and its place among parents and siblings, and
 * leaves ownership and lifecycle work to the scene. World transforms are not stored: reading one
 * walks up the parents, and setting one first converts it to local values. Local changes stamp the
 * object from a shared clock. Activity travels the other way, from the changed object down through
 * its children, and at each object the components hear of it before the scene does.
 */
#include "platform/core/Object.h"

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace toad {

namespace {
// One clock for all transform changes, so the newest stamp along a chain of parents tells
// whether anything on it moved since it was last read.
std::uint64_t g_transformClock = 0;
} // namespace

Object::Object(Scene& scene, std::string name) : m_scene(&scene), m_name(std::move(name)) {}

Object::~Object() = default;

Engine& Object::engine() const {
    return m_scene->engine();
}

std::string Object::path() const {
    // The template root's own name is left out, so a template directly under it gets a path like
    // that of a root object.
    if (m_parent == nullptr || m_parent == &m_scene->templateRoot()) {
        return m_name;
    }
    return m_parent->path() + "/" + m_name;
}

void Object::setActive(bool active) {
    if (m_activeSelf == active) {
        return;
    }
    m_activeSelf = active;
    // Without a parent, the object counts as standing under an active one unless it is a template.
    const bool parentActive = m_parent == nullptr ? !m_isTemplate : m_parent->activeInHierarchy();
    refreshActiveInHierarchy(parentActive);
}

void Object::refreshActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && m_activeSelf && !m_isTemplate && !m_removed;
    // Children depend on this object only through this flag, so an unchanged flag ends the walk.
    // Switching on an object under an inactive parent therefore stores m_activeSelf and goes no
    // further.
    if (now == m_activeInHierarchy) {
        return;
    }
    // Set before the calls below, so that activeInHierarchy() already gives the new state to
    // whatever they run.
    m_activeInHierarchy = now;
    for (const auto& c : m_components) {
        c->refreshRunnable();
    }
    if (now) {
        m_scene->onActivated(*this);
    } else {
        m_scene->onDeactivated(*this);
    }
    // The loop walks a copy of the list, so a change to m_children during these calls cannot
    // invalidate its iterators.
    for (Object* child : std::vector<Object*>(m_children)) {
        child->refreshActiveInHierarchy(now);
    }
}

void Object::markTransformChanged() {
    m_transformVersion = ++g_transformClock;
}

std::uint64_t Object::transformVersion() const {
    std::uint64_t newest = 0;
    for (const Object* o = this; o != nullptr; o = o->m_parent) {
        newest = std::max(newest, o->m_transformVersion);
    }
    return newest;
}

void Object::setLocalPosition(Vec3 p) {
    m_localPosition = p;
    markTransformChanged();
}

void Object::setLocalRotation(Quat q) {
    m_localRotation = q.normalized();
    markTransformChanged();
}

void Object::setLocalScale(Vec3 s) {
    m_localScale = s;
    markTransformChanged();
}

Vec3 Object::transformPoint(Vec3 local) const {
    // Scale, then rotation, then offset. Unrotated, with scale 2 and position (5, 0, 0), the local
    // point (1, 0, 0) becomes (7, 0, 0) in the parent's space.
    Vec3 p = m_localRotation.rotate(local.scaled(m_localScale)) + m_localPosition;
    return m_parent ? m_parent->transformPoint(p) : p;
}

Vec3 Object::inverseTransformPoint(Vec3 world) const {
    // Undoes transformPoint from the outermost parent inwards: 7 - 5 = 2, then 2 / 2 = 1. The
    // conjugate is the inverse only of a unit quaternion, which setLocalRotation provides by
    // normalizing.
    const Vec3 inParent = m_parent ? m_parent->inverseTransformPoint(world) : world;
    const Vec3 unrotated = m_localRotation.conjugate().rotate(inParent - m_localPosition);
    // An axis scaled to zero cannot be inverted and yields 0 rather than infinity or NaN.
    auto safeDiv = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, m_localScale.x), safeDiv(unrotated.y, m_localScale.y),
            safeDiv(unrotated.z, m_localScale.z)};
}

Vec3 Object::position() const {
    return m_parent ? m_parent->transformPoint(m_localPosition) : m_localPosition;
}

void Object::setPosition(Vec3 p) {
    setLocalPosition(m_parent ? m_parent->inverseTransformPoint(p) : p);
}

Quat Object::rotation() const {
    return m_parent ? (m_parent->rotation() * m_localRotation).normalized() : m_localRotation;
}

void Object::setRotation(Quat q) {
    setLocalRotation(m_parent ? m_parent->rotation().conjugate() * q : q);
}

Vec3 Object::lossyScale() const {
    return m_parent ? m_parent->lossyScale().scaled(m_localScale) : m_localScale;
}

void Object::setParent(Object* parent, bool keepWorld) {
    // Parenting an object to itself or to its own descendant would close a loop, and the walks up
    // the parents would never end.
    if (parent == m_parent || parent == this || (parent && parent->isDescendantOf(*this))) {
        return;
    }
    // World values are derived through the current parent, so they must be read before the object
    // is detached.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();
    m_scene->detachFromParent(*this);
    m_scene->addToParent(*this, parent);
    if (keepWorld) {
        m_localPosition = parent ? parent->inverseTransformPoint(worldPosition) : worldPosition;
        m_localRotation =
            parent ? (parent->rotation().conjugate() * worldRotation).normalized() : worldRotation;
        const Vec3 parentScale = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        // A world scale of 6 under a parent scale of 2 gives 3; under a zero parent scale the
        // world value is kept as it is.
        auto safeDiv = [](float v, float s) { return s != 0 ? v / s : v; };
        m_localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                        safeDiv(worldScale.z, parentScale.z)};
    }
    // Needed even when no local value changed: the world place may have moved, while the new
    // parents may carry only older stamps.
    markTransformChanged();
    const bool parentActive = parent ? parent->activeInHierarchy() : true;
    m_isTemplate = parent ? parent->m_isTemplate : false;
    refreshActiveInHierarchy(parentActive);
}

Object* Object::findChild(std::string_view name) const {
    for (Object* child : m_children) {
        if (child->name() == name) {
            return child;
        }
    }
    return nullptr;
}

int Object::siblingIndex() const {
    const auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Object::setSiblingIndex(int index) {
    auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    list.erase(std::find(list.begin(), list.end(), this));
    // The size is taken after the erase. In A, B, C, moving A to index 5 clamps to 2 and gives B,
    // C, A.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

bool Object::isDescendantOf(const Object& ancestor) const {
    for (const Object* o = m_parent; o != nullptr; o = o->m_parent) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

Component* Object::getComponent(const TypeInfo& type) const {
    // An exact type match wins over a derived one, even when the derived component was added
    // earlier.
    for (const auto& c : m_components) {
        if (&c->type() == &type) {
            return c.get();
        }
    }
    for (const auto& c : m_components) {
        if (type.isInstance(*c)) {
            return c.get();
        }
    }
    return nullptr;
}

void Object::attachComponent(std::shared_ptr<Component> c) {
    c->m_object = this;
    m_components.push_back(c);
    m_scene->registerComponent(*c);
}

Component& Object::addComponent(const TypeInfo& type) {
    auto c = type.make();
    Component& ref = *c;
    attachComponent(std::move(c));
    if (m_activeInHierarchy) {
        m_scene->createComponent(ref);
    }
    return ref;
}

void Object::remove() {
    if (!m_removed) {
        m_scene->scheduleRemoval(*this);
    }
}

} // namespace toad
