#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace toad {

class Component;
class Engine;
class Scene;
struct TypeInfo;

// The component as a T, or null when it is none (see Component.h).
template <class T> T* componentAs(Component* c);

// A scene object: name, tag, physics layer, active flag, transform and components.
// The scene owns it; code holds raw pointers within a step and Ref<Object> across frames.
class Object : public std::enable_shared_from_this<Object> {
  public:
    Object(Scene& scene, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<Object> weakSelf() { return weak_from_this(); }

    // Identity.
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void setLayer(int layer) { m_layer = layer; }
    const std::string& id() const { return m_id; } // the id given in the scene data, if any
    void setId(std::string id) { m_id = std::move(id); }
    // The path of names from the root, "Canvas/Hud/Score".
    std::string path() const;

    // Activity. Only objects active in their hierarchy run steps, draw and take part in physics.
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void setActive(bool active);

    // Transform: local values relative to the parent, world values derived.
    Vec3 localPosition() const { return m_localPosition; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return m_localRotation; }
    void setLocalRotation(Quat q);
    Vec3 localScale() const { return m_localScale; }
    void setLocalScale(Vec3 s);
    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 lossyScale() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 up() const { return rotation().rotate({0, 1, 0}); }
    Vec3 right() const { return rotation().rotate({1, 0, 0}); }
    // Bumped on every change of this object's or an ancestor's transform (physics syncs by it).
    std::uint64_t transformVersion() const;

    // Hierarchy. Reparenting keeps the world place unless `keepWorld` is false.
    Object* parent() const { return m_parent; }
    void setParent(Object* parent, bool keepWorld = true);
    const std::vector<Object*>& children() const { return m_children; }
    Object* findChild(std::string_view name) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    bool isDescendantOf(const Object& ancestor) const;

    // Components.
    const std::vector<std::shared_ptr<Component>>& components() const { return m_components; }
    Component* getComponent(const TypeInfo& type) const;
    template <class T> T* getComponent() const {
        for (const auto& c : m_components) {
            if (auto* t = componentAs<T>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (const auto& c : m_components) {
            if (auto* t = componentAs<T>(c.get())) {
                found.push_back(t);
            }
        }
        return found;
    }
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (auto* t = getComponent<T>()) {
            return t;
        }
        for (Object* child : m_children) {
            if (includeInactive || child->activeSelf()) {
                if (auto* t = child->getComponentInChildren<T>(includeInactive)) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    template <class T> T* getComponentInParent() const {
        for (const Object* o = this; o != nullptr; o = o->parent()) {
            if (auto* t = o->getComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    // Adds a component of a registered type; its creation step runs now when the object is active.
    Component& addComponent(const TypeInfo& type);
    template <class T> T& addComponent();

    // Removal happens at the end of the frame; references read as empty afterwards.
    void remove();
    bool isRemoved() const { return m_removed; }
    // Keeps the object (a root object) across scene loads.
    void keepAcrossLoads(bool keep = true) { m_keepAcrossLoads = keep; }
    bool keptAcrossLoads() const { return m_keepAcrossLoads; }
    // True for templates: they sit under the hidden template root and never run.
    bool isTemplate() const { return m_isTemplate; }

    Scene& scene() const { return *m_scene; }
    Engine& engine() const;

  private:
    friend class Scene;
    friend class ObjectCopier;
    friend class SceneBuilder;
    friend class SceneLoader;
    void attachComponent(std::shared_ptr<Component> c);
    void refreshActiveInHierarchy(bool parentActive);
    void markTransformChanged();

    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    std::string m_id;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_removed = false;
    bool m_keepAcrossLoads = false;
    bool m_isTemplate = false;
    Vec3 m_localPosition{};
    Quat m_localRotation{};
    Vec3 m_localScale{1, 1, 1};
    std::uint64_t m_transformVersion = 0;
    Object* m_parent = nullptr;
    std::vector<Object*> m_children;
    std::vector<std::shared_ptr<Component>> m_components;
};

} // namespace toad
