#include "run/TileInfo.h"

#include "platform/core/Scene.h"
#include "run/TileGenerator.h"
#include "run/TileWatcher.h"

#include <cmath>

namespace toad {

TOAD_COMPONENT(TileInfo) {
    t.field("isExample", &TileInfo::isExample);
    t.field("generator", &TileInfo::generator);
    t.field("tileLength", &TileInfo::tileLength);
    t.field("ZH", &TileInfo::ZH);
    t.field("biome_name", &TileInfo::biome_name);
    t.field("fromShare", &TileInfo::fromShare);
    t.field("fromLeg", &TileInfo::fromLeg);
}

void TileInfo::onCreate() {
    ZH.reset(scene().findWithTag("Player"));
}

void TileInfo::onFrame() {
    if (isExample || !ZH) {
        return;
    }
    removeWhenFarBehind();
    // The toad's character manager keeps the biome name of the tile whose midpoint is
    // horizontally nearest to the toad, and starts and ends the boss fights by it.
    if (auto* watcher = ZH->getComponent<TileWatcher>()) {
        watcher->reportTile(std::abs(ZH->position().x - object().position().x), biome_name, endPoint().x);
    }
}

void TileInfo::removeWhenFarBehind() {
    const TileGenerator* owner = generator ? generator->getComponent<TileGenerator>() : nullptr;
    if (owner == nullptr || owner->lastTile.get() == &object()) {
        return;
    }
    const float behind = ZH->position().x - tileLength.x - object().position().x;
    if (behind > owner->genDistance) {
        object().remove();
    }
}

} // namespace toad
