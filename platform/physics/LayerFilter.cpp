/*
 * Decides whether two fixtures may make contact: each one's user data leads to its collider, a
 * trigger on either side refuses the pair, and otherwise both objects' layers are looked up in the
 * settings.
 */
#include "platform/physics/LayerFilter.h"

#include "platform/physics/Collider.h"

namespace toad {

bool LayerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const Collider* ca = colliderOf(a);
    const Collider* cb = colliderOf(b);
    return !ca->isTrigger && !cb->isTrigger &&
           m_settings.layersCollide(layerOf(ca->object()), layerOf(cb->object()));
}

int LayerFilter::layerOf(const Object& o) {
    return o.layer() >= 0 && o.layer() < 32 ? o.layer() : 0;
}

Collider* LayerFilter::colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

} // namespace toad
