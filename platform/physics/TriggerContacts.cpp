/*
 * Turns Box2D's begin and end events into a sorted list of overlapping collider pairs, each with a
 * count of its touching pieces. Both events reduce a contact to the same ordered key and find its
 * entry by binary search, so the list must stay sorted.
 */
#include "platform/physics/TriggerContacts.h"

#include "platform/physics/Collider.h"
#include "platform/physics/LayerFilter.h"

#include <algorithm>

namespace toad {

bool TriggerContacts::isStandIn(const b2Fixture& fixture) {
    return fixture.GetFilterData().categoryBits == kStandInCategory;
}

// The contact filter lets no sensor pair through but those of trigger areas (a stand-in is a
// sensor too), so a sensor on either side tells a trigger contact from a solid one.
bool TriggerContacts::isTriggerContact(const b2Contact& contact) {
    return contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor();
}

TriggerPair TriggerContacts::pairOf(const b2Contact& contact) {
    Collider* a = LayerFilter::colliderOf(contact.GetFixtureA());
    Collider* b = LayerFilter::colliderOf(contact.GetFixtureB());
    // Box2D may report the two fixtures either way round; colliders 7 and 3 give the key (3, 7) in
    // both cases.
    if (b->m_id < a->m_id) {
        std::swap(a, b);
    }
    return {a->m_id, b->m_id, a, b};
}

void TriggerContacts::BeginContact(b2Contact* contact) {
    if (!isTriggerContact(*contact)) {
        return;
    }
    const TriggerPair pair = pairOf(*contact);
    auto at = std::lower_bound(m_entries.begin(), m_entries.end(), pair.key(),
                               [](const Entry& e, const auto& key) { return e.pair.key() < key; });
    if (at == m_entries.end() || at->pair.key() != pair.key()) {
        // Inserting at the lower bound keeps the order; the count starts at 0 because the line
        // below adds this piece.
        at = m_entries.insert(at, Entry{pair, 0});
    }
    ++at->touchingPieces;
}

void TriggerContacts::EndContact(b2Contact* contact) {
    if (!isTriggerContact(*contact)) {
        return;
    }
    const auto key = pairOf(*contact).key();
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                                     [](const Entry& e, const auto& k) { return e.pair.key() < k; });
    // With two pieces touching, the first end leaves 1 and the second removes the pair. An end
    // without an entry changes nothing.
    if (at != m_entries.end() && at->pair.key() == key && --at->touchingPieces == 0) {
        m_entries.erase(at);
    }
}

std::vector<TriggerPair> TriggerContacts::overlaps() const {
    std::vector<TriggerPair> pairs;
    pairs.reserve(m_entries.size());
    for (const Entry& e : m_entries) {
        pairs.push_back(e.pair);
    }
    return pairs;
}

} // namespace toad
