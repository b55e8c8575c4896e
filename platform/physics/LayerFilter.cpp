#include "platform/physics/LayerFilter.h"

#include "platform/physics/Collider.h"
#include "platform/physics/TriggerContacts.h"

namespace toad {

bool LayerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const bool standInA = TriggerContacts::isStandIn(*a);
    const bool standInB = TriggerContacts::isStandIn(*b);
    if ((standInA && !standInMeets(*b)) || (standInB && !standInMeets(*a))) {
        return false;
    }
    const Collider* ca = colliderOf(a);
    const Collider* cb = colliderOf(b);
    const bool trigger = ca->isTrigger || cb->isTrigger;
    if ((standInA || standInB) && (!trigger || ca->attachedRigidBody() == cb->attachedRigidBody())) {
        return false; // a stand-in serves trigger areas only, and never its own body
    }
    if (trigger && ca->attachedRigidBody() == nullptr && cb->attachedRigidBody() == nullptr) {
        return false; // two colliders standing on their own never meet
    }
    return m_settings.layersCollide(layerOf(ca->object()), layerOf(cb->object()));
}

// A stand-in meets what the real body cannot: the colliders of kinematic and static bodies, and
// the trigger areas standing on their own (which sleep).
bool LayerFilter::standInMeets(const b2Fixture& other) const {
    return !TriggerContacts::isStandIn(other) && (other.GetBody()->GetType() != b2_dynamicBody ||
                                                  colliderOf(&other)->attachedRigidBody() == nullptr);
}

int LayerFilter::layerOf(const Object& o) {
    return o.layer() >= 0 && o.layer() < 32 ? o.layer() : 0;
}

Collider* LayerFilter::colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

} // namespace toad
