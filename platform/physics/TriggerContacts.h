#pragma once

#include "platform/physics/TriggerTracker.h"

#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

namespace toad {

// Box2D's contact events for trigger areas, kept as the set of collider pairs that overlap now.
// Box2D reports each touching piece of a pair (a chain link, a capsule's circle) on its own, so
// a pair counts its touching pieces and overlaps while any of them touches. The set is read
// after each step and handed to the TriggerTracker, which turns it into notifications.
class TriggerContacts : public b2ContactListener {
  public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // The pairs that overlap now, ordered by their ids.
    std::vector<TriggerPair> overlaps() const;

    // A fixture that stands in for a kinematic or static body's collider, so that Box2D (which
    // makes contacts only where one body is dynamic) meets trigger areas on it too.
    static constexpr std::uint16_t kStandInCategory = 0x8000;
    static bool isStandIn(const b2Fixture& fixture);

  private:
    struct Entry {
        TriggerPair pair;
        int touchingPieces = 0;
    };
    static bool isTriggerContact(const b2Contact& contact);
    static TriggerPair pairOf(const b2Contact& contact);

    std::vector<Entry> m_entries; // sorted by pair key
};

} // namespace toad
