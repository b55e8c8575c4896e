#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace toad {

// Fixed-size slots handed out side by side from chunks that grow as the pool does, and taken back
// for reuse. The components of one type live in one pool (ComponentAllocator), so that the frame
// loop, which walks a step's components in creation order, walks memory in order too.
class SlotPool {
  public:
    SlotPool(std::size_t slotSize, std::size_t alignment);
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;

    void* take();
    void give(void* slot);

  private:
    std::size_t m_slotSize;
    std::size_t m_alignment;
    std::mutex m_lock; // scenes are built on the main thread, but nothing here relies on it
    std::vector<void*> m_free;
    char* m_next = nullptr; // in the newest chunk
    char* m_end = nullptr;
    std::size_t m_chunkSlots = 0;
};

// The allocator that places each component type's objects (with their shared count) in that
// type's pool.
template <class T> class ComponentAllocator {
  public:
    using value_type = T;
    ComponentAllocator() = default;
    template <class U> ComponentAllocator(const ComponentAllocator<U>&) {}

    T* allocate(std::size_t n) {
        return n == 1 ? static_cast<T*>(pool().take()) : std::allocator<T>{}.allocate(n);
    }
    void deallocate(T* p, std::size_t n) { n == 1 ? pool().give(p) : std::allocator<T>{}.deallocate(p, n); }
    template <class U> bool operator==(const ComponentAllocator<U>&) const { return true; }

  private:
    // Never destroyed: a component may be let go of after the program's statics.
    static SlotPool& pool() {
        static SlotPool* const shared = new SlotPool(sizeof(T), alignof(T));
        return *shared;
    }
};

} // namespace toad
