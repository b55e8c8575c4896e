/*
 * Compares this step's overlapping pairs with those of the last step and tells the components on
 * both sides what changed. update merges the two sorted lists into notifications, stores the new
 * list and only then delivers them. Handlers may disable or remove anything, so notifications hold
 * weak references and activity is checked again right before use.
 */
#include "platform/physics/TriggerTracker.h"

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody2D.h"

#include <algorithm>
#include <memory>

namespace toad {

namespace {

enum class Phase { Enter, Stay, Leave };

struct Notification {
    Phase phase;
    // Weak, because a handler that runs earlier in the same delivery may destroy either collider
    // before its turn.
    std::weak_ptr<Component> first, second;
};

bool takesPart(const Component& c) {
    return c.isActive() && !c.object().isRemoved();
}

void notifyObject(Object& recipient, Phase phase, Collider& other) {
    const auto components = recipient.components();
    for (const auto& c : components) {
        // Checked for each component just before its call, since a handler that ran before it may
        // have switched it off.
        if (!takesPart(*c)) {
            continue;
        }
        switch (phase) {
        case Phase::Enter:
            runGuarded(*c, "trigger enter", [&] { c->onTriggerEnter(other); });
            break;
        case Phase::Stay:
            runGuarded(*c, "trigger stay", [&] { c->onTriggerStay(other); });
            break;
        case Phase::Leave:
            runGuarded(*c, "trigger leave", [&] { c->onTriggerLeave(other); });
            break;
        }
    }
}

// The collider's own object hears it, and so does its rigid body's object when that is another.
void notifySide(Collider& self, Phase phase, Collider& other) {
    Object& own = self.object();
    notifyObject(own, phase, other);
    // Looked up after the collider's own object was notified, so a change of body made by those
    // handlers counts here.
    if (RigidBody2D* body = self.attachedRigidBody(); body != nullptr && &body->object() != &own) {
        notifyObject(body->object(), phase, other);
    }
}

void deliver(const Notification& n) {
    // The locked pointers keep both colliders alive while handlers run. The cast holds because
    // notificationOf fills these fields from colliders.
    const auto first = std::static_pointer_cast<Collider>(n.first.lock());
    const auto second = std::static_pointer_cast<Collider>(n.second.lock());
    if (!first || !second || !takesPart(*first) || !takesPart(*second)) {
        return;
    }
    notifySide(*first, n.phase, *second);
    // The first side's handlers may have taken either collider out, in which case the second side
    // hears nothing.
    if (takesPart(*first) && takesPart(*second)) {
        notifySide(*second, n.phase, *first);
    }
}

Notification notificationOf(Phase phase, const TriggerPair& p) {
    return {phase, p.first->weakSelf(), p.second->weakSelf()};
}

} // namespace

void TriggerTracker::update(std::vector<TriggerPair> overlaps) {
    auto byKey = [](const TriggerPair& a, const TriggerPair& b) { return a.key() < b.key(); };
    std::sort(overlaps.begin(), overlaps.end(), byKey);
    overlaps.erase(std::unique(overlaps.begin(), overlaps.end(),
                               [](const TriggerPair& a, const TriggerPair& b) { return a.key() == b.key(); }),
                   overlaps.end());

    std::vector<Notification> present, leaving;
    auto before = m_pairs.begin();
    for (const TriggerPair& now : overlaps) {
        // Old pairs with smaller keys have no match in the new list. With old pairs 1-2 and 1-3
        // and new pairs 1-3 and 2-4, 1-2 leaves, 1-3 stays and 2-4 enters.
        while (before != m_pairs.end() && before->key() < now.key()) {
            leaving.push_back(notificationOf(Phase::Leave, *before++));
        }
        const bool stays = before != m_pairs.end() && before->key() == now.key();
        present.push_back(notificationOf(stays ? Phase::Stay : Phase::Enter, now));
        before += stays ? 1 : 0;
    }
    for (; before != m_pairs.end(); ++before) {
        leaving.push_back(notificationOf(Phase::Leave, *before));
    }
    // The new set stands before anyone hears of it, so colliders leaving the world from inside a
    // handler are dropped from it.
    m_pairs = std::move(overlaps);
    for (const Notification& n : present) {
        deliver(n);
    }
    for (const Notification& n : leaving) {
        deliver(n);
    }
}

// Erasing keeps the remaining pairs in order, which the merge in update relies on. If the collider
// overlaps again later, that counts as an enter, not a stay.
void TriggerTracker::forget(std::uint64_t colliderId) {
    std::erase_if(m_pairs,
                  [colliderId](const TriggerPair& p) { return p.lo == colliderId || p.hi == colliderId; });
}

} // namespace toad
