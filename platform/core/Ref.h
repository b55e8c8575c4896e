#pragma once

#include <memory>

namespace toad {

class Object;
class Component;

// A reference to a scene object or component that reads as empty once its target is removed.
// It never dangles: the scene owns its objects and a reference only watches them.
//
// Reading one is on every frame's path (components reach their labels, cameras and bodies
// through references), so it keeps the target's address beside its watch and only asks
// whether the target still lives: no reference count changes hands. Scenes live on the main
// thread, so a target cannot go between that question and the use of the address.
template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }

    T* get() const { return m_watch.expired() ? nullptr : m_target; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

    void reset(T* target = nullptr) {
        if (target == nullptr) {
            m_watch.reset();
            m_target = nullptr;
        } else {
            m_watch = target->weakSelf();
            m_target = m_watch.expired() ? nullptr : target;
        }
    }

  private:
    std::weak_ptr<const void> m_watch;
    T* m_target = nullptr;
};

using ObjectRef = Ref<Object>;

} // namespace toad
