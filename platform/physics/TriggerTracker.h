#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace toad {

class Collider;

// Two colliders that overlap where at least one is a trigger area. `lo` is the smaller id.
struct TriggerPair {
    std::uint64_t lo = 0, hi = 0;
    Collider* first = nullptr; // the collider with id `lo`
    Collider* second = nullptr;
    auto key() const { return std::pair{lo, hi}; }
};

// Remembers which trigger pairs overlapped at the last step and turns each step's overlaps into
// enter, stay and leave notifications for the components of both colliders' objects (and of the
// rigid body's object when a collider sits on a child of it).
class TriggerTracker {
  public:
    // Takes this step's overlaps (in any order, duplicates allowed) and delivers every enter and
    // stay, then every leave. A handler may change the scene; a collider that leaves the world
    // meanwhile gets nothing more.
    void update(std::vector<TriggerPair> overlaps);
    // Drops a collider's pairs without notifications: it left the world.
    void forget(std::uint64_t colliderId);
    std::size_t pairCount() const { return m_pairs.size(); }

  private:
    std::vector<TriggerPair> m_pairs; // sorted by key
};

} // namespace toad
