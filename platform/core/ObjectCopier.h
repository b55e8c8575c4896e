#pragma once

#include "platform/core/Math.h"

#include <unordered_map>

namespace toad {

class Component;
class Object;
class Scene;
struct ValueDesc;

// Copies an object hierarchy with its components. References into the copied hierarchy are
// pointed at the copies; references to anything outside it are kept.
class ObjectCopier {
  public:
    explicit ObjectCopier(Scene& scene) : m_scene(scene) {}

    Object& copy(const Object& original, Object* parent, const Vec3* position = nullptr,
                 const Quat* rotation = nullptr);

  private:
    Object& copyTree(const Object& original, Object* parent);
    Object& copyOne(const Object& original, Object* parent);
    void copyFields(const Component& from, Component& to);
    void remap(const ValueDesc& desc, void* value);

    Scene& m_scene;
    std::unordered_map<const Object*, Object*> m_objects;
    std::unordered_map<const Component*, Component*> m_components;
};

} // namespace toad
