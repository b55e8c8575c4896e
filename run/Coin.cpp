/*
 * Pays the wallet that touches the coin, then turns the coin into a falling physics body and
 * schedules its removal.
 */
#include "run/Coin.h"

#include "interface/AudioManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody2D.h"
#include "state/CoinCollector.h"

namespace toad {

TOAD_COMPONENT(Coin) {
    t.field("coins", &Coin::coins);
    t.field("collectForce", &Coin::collectForce);
    t.field("onCollect", &Coin::onCollect);
    t.op("VihodVOkno", &Coin::VihodVOkno);
}

void Coin::onTriggerEnter(Collider& other) {
    auto* wallet = other.object().getComponent<CoinCollector>();
    if (wallet == nullptr || m_collected) {
        return;
    }
    // Set before paying, because the coin stays in the scene while it flies off and a second touch
    // must not pay again.
    m_collected = true;
    wallet->AddCoins(coins);
    Collect();
    invoke("VihodVOkno", kSecondsBeforeRemoval);
}

void Coin::Collect() {
    AudioManager::playEffect("coin");
    auto* body = object().getComponent<RigidBody2D>();
    if (body == nullptr) {
        // A coin placed without a body gets one now, since the throw needs it.
        body = &object().addComponent<RigidBody2D>();
    }
    body->setBodyType(BodyType::Dynamic);
    body->setSimulated(true);
    body->setGravityScale(kGravityScaleFlying);
    body->addRelativeForce(collectForce);
    onCollect.fire();
}

void Coin::VihodVOkno() {
    object().remove();
}

} // namespace toad
