/*
 * Holds the toad and the camera target relative to `ded`, one correction per UpdateZhPos call.
 * onCreate has to run first, since it finds the toad and its body by tag.
 */
#include "encounters/ConstZhabkaPos.h"

#include "encounters/Boss.h"
#include "encounters/NPCManager.h"
#include "encounters/Pepe.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody2D.h"
#include "run/ZhCamTarget.h"

namespace toad {

TOAD_COMPONENT(ConstZhabkaPos) {
    t.field("ZHB", &ConstZhabkaPos::ZHB);
    t.field("ZH", &ConstZhabkaPos::ZH);
    t.field("cam_target", &ConstZhabkaPos::cam_target);
    t.field("ded", &ConstZhabkaPos::ded);
    t.field("pep", &ConstZhabkaPos::pep);
    t.field("offset", &ConstZhabkaPos::offset);
    t.field("speed", &ConstZhabkaPos::speed);

    t.op("UpdateZhPos", &ConstZhabkaPos::UpdateZhPos);
}

void ConstZhabkaPos::onCreate() {
    ZHB.reset(scene().findWithTag("ZhabkaBody"));
    ZH.reset(scene().findWithTag("Player"));
}

Pepe* ConstZhabkaPos::fightingPepe() {
    // A Pepe once found is kept; a miss is tried again on the next call, because the toad may not
    // have met him yet.
    if (!pep && ZH) {
        const NPCManager* characters = ZH->getComponent<NPCManager>();
        Boss* met = characters != nullptr ? characters->spawnedPepe.get() : nullptr;
        pep.reset(met != nullptr ? met->object().getComponent<Pepe>() : nullptr);
    }
    return pep.get();
}

void ConstZhabkaPos::UpdateZhPos() {
    // Done before the reference check, so the boss is told even when the positioning below is
    // skipped.
    if (Pepe* boss = fightingPepe()) {
        boss->is_in_wind = true;
    }
    if (!cam_target || !ZHB || !ZH || !ded) {
        return;
    }
    if (auto* holder = cam_target->getComponent<ZhCamTarget>()) {
        holder->da = true;
    }
    const float floorY = ded->position().y;
    const Vec3 bodyPos = ZHB->position();
    cam_target->setPosition({bodyPos.x, floorY + offset, bodyPos.z});

    const Vec3 toadPos = ZH->position();
    // With the floor at 1 and offset 3 the cap is y = 7. At 6.5 the toad keeps its vertical
    // velocity; at 7 or higher it is put at 7 with vertical velocity 0, so it does not keep
    // climbing.
    const bool belowCap = toadPos.y - floorY < 2 * offset;
    if (!belowCap) {
        ZH->setPosition({toadPos.x, floorY + 2 * offset, toadPos.z});
    }
    if (auto* rb = ZH->getComponent<RigidBody2D>()) {
        rb->setVelocity({speed, belowCap ? rb->velocity.y : 0.0f});
    }
}

} // namespace toad
