#pragma once

#include <memory>

namespace toad {

class Object;
class Component;

// A reference to a scene object or component that reads as empty once its target is removed.
// It never dangles: the scene owns its objects and a reference only watches them.
template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }

    T* get() const { return m_target.lock().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

    void reset(T* target = nullptr) {
        if (target == nullptr) {
            m_target.reset();
        } else {
            m_target = std::static_pointer_cast<T>(target->weakSelf().lock());
        }
    }

  private:
    std::weak_ptr<T> m_target;
};

using ObjectRef = Ref<Object>;

} // namespace toad
