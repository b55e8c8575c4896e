/*
 * Copies a hierarchy in two passes. The first creates the objects and components and records in
 * two maps which copy stands for which original. The second copies the field values and uses those
 * maps to redirect references. Placement and activation follow once the copied data is complete.
 */
#include "platform/core/ObjectCopier.h"

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

#include <vector>

namespace toad {

Object& ObjectCopier::copy(const Object& original, Object* parent, const Vec3* position,
                           const Quat* rotation) {
    Object& root = copyTree(original, parent);
    // Starts only after the whole tree exists, since a field may refer to an object or component
    // anywhere in it. With both maps complete, the order of this loop does not matter.
    for (const auto& [from, to] : m_components) {
        copyFields(*from, *to);
    }
    if (position) {
        // These are world values, converted through the new parent. Without them the copy keeps
        // the original's local place.
        root.setPosition(*position);
    }
    if (rotation) {
        root.setRotation(*rotation);
    }
    // Activity last: creation steps see every field and reference in place.
    root.refreshActiveInHierarchy(parent ? parent->activeInHierarchy() : true);
    return root;
}

Object& ObjectCopier::copyTree(const Object& original, Object* parent) {
    // Every original is listed before the first copy is made: a copy placed inside its own
    // original is not copied again, and a deep hierarchy is walked without recursion.
    struct Listed {
        const Object* original;
        std::size_t parentIndex; // into `listed`; kNoParent for the root
    };
    constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);
    std::vector<Listed> listed;
    std::vector<Listed> toVisit{{&original, kNoParent}};
    while (!toVisit.empty()) {
        const Listed next = toVisit.back();
        toVisit.pop_back();
        listed.push_back(next);
        const auto& children = next.original->children();
        // Pushed in reverse so that children come off the stack in their own order. For A with
        // children B and C, and D under B, the list is A, B, D, C with parent indices none, 0, 1,
        // 0.
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            toVisit.push_back({*child, listed.size() - 1});
        }
    }
    std::vector<Object*> made;
    made.reserve(listed.size());
    for (const Listed& entry : listed) {
        // A parent is listed before its children, so made[parentIndex] is already filled.
        made.push_back(
            &copyOne(*entry.original, entry.parentIndex == kNoParent ? parent : made[entry.parentIndex]));
    }
    return *made.front();
}

Object& ObjectCopier::copyOne(const Object& original, Object* parent) {
    Object& copy = m_scene.newObject(original.name(), parent);
    copy.m_tag = original.m_tag;
    copy.m_layer = original.m_layer;
    // Written straight to the field, as setActive would refresh activity before the components and
    // their values are there.
    copy.m_activeSelf = original.m_activeSelf;
    copy.m_localPosition = original.m_localPosition;
    copy.m_localRotation = original.m_localRotation;
    copy.m_localScale = original.m_localScale;
    copy.markTransformChanged();
    m_objects[&original] = &copy;
    for (const auto& component : original.components()) {
        auto made = component->type().make();
        // The address must be taken before the move below empties `made`. attachComponent, unlike
        // addComponent, does not run the creation step.
        m_components[component.get()] = made.get();
        copy.attachComponent(std::move(made));
    }
    return copy;
}

void ObjectCopier::copyFields(const Component& from, Component& to) {
    for (const FieldInfo& field : from.type().fields) {
        // Both components share one TypeInfo, so the same accessor fits both. The cast only
        // satisfies its signature; remap then touches the copy alone.
        void* src = field.access(const_cast<Component*>(&from));
        void* dst = field.access(&to);
        field.desc->assign(dst, src);
        remap(*field.desc, dst);
    }
}

void ObjectCopier::remap(const ValueDesc& desc, void* value) {
    switch (desc.kind) {
    case ValueKind::ObjectReference: {
        auto* ref = static_cast<ObjectRef*>(value);
        // An empty reference looks up null, which is never a key, so it stays empty. A target
        // outside the hierarchy is not found either and is kept.
        auto it = m_objects.find(ref->get());
        if (it != m_objects.end()) {
            ref->reset(it->second);
        }
        break;
    }
    case ValueKind::ComponentReference: {
        auto it = m_components.find(desc.getComponent(value));
        if (it != m_components.end()) {
            desc.setComponent(value, it->second);
        }
        break;
    }
    case ValueKind::Event:
        for (Action& action : static_cast<Event*>(value)->actions) {
            auto it = m_objects.find(action.target.get());
            if (it != m_objects.end()) {
                action.target.reset(it->second);
            }
            // An action can name an object in its argument as well as in its target; other kinds
            // of argument stay as assigned.
            if (auto* target = std::get_if<ObjectRef>(&action.arg)) {
                auto found = m_objects.find(target->get());
                if (found != m_objects.end()) {
                    target->reset(found->second);
                }
            }
        }
        break;
    case ValueKind::Array:
        for (std::size_t i = 0, n = desc.size(value); i < n; ++i) {
            // Recursion reaches references at any depth, such as those in an array of records.
            remap(*desc.element, desc.at(value, i));
        }
        break;
    case ValueKind::Record:
        if (const RecordInfo* record = desc.record()) {
            for (const FieldInfo& field : record->fields) {
                remap(*field.desc, field.access(value));
            }
        }
        break;
    default:
        break;
    }
}

} // namespace toad
