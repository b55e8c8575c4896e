#include "run/TileGenerator.h"

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "run/Score.h"
#include "run/TileInfo.h"
#include "state/SettingsKeys.h"

#include <algorithm>
#include <string>

namespace toad {

TOAD_COMPONENT(TileGenerator) {
    t.field("Target", &TileGenerator::Target);
    t.field("score", &TileGenerator::score);
    t.field("genDistance", &TileGenerator::genDistance);
    t.field("bioms", &TileGenerator::bioms);
    t.field("currentBiom", &TileGenerator::currentBiom);
    t.field("currentBiomSize", &TileGenerator::currentBiomSize);
    t.field("currentBiomFilling", &TileGenerator::currentBiomFilling);
    t.field("lastTile", &TileGenerator::lastTile);
    t.field("target_distance", &TileGenerator::target_distance);
    t.field("stagePerLeg", &TileGenerator::stagePerLeg);
    t.field("maxLegStage", &TileGenerator::maxLegStage);
    t.field("calmDistance", &TileGenerator::calmDistance);

    t.op("SrartGen", &TileGenerator::SrartGen);
    t.op("GenNewTile", &TileGenerator::GenNewTile);
    t.op("ChangeBiom", &TileGenerator::ChangeBiom, TileGenerator::kNoBiom);
    t.op("GenTile", &TileGenerator::GenTile);
}

void TileGenerator::onCreate() {
    nameRegularTiles();
    keys::distanceToTargetCity.initialise(settings(), kDefaultJourney);
    target_distance = keys::distanceToTargetCity.get(settings());
    m_legsRidden = keys::legsRidden.get(settings());
    m_legStage = std::min(static_cast<float>(m_legsRidden) * stagePerLeg, maxLegStage);
}

// Regular tiles report their biome's name as the toad's place; start and end tiles keep the
// names the scene data gives them.
void TileGenerator::nameRegularTiles() {
    for (const Biom& biom : bioms) {
        for (const ObjectRef& tile : biom.tiles) {
            if (TileInfo* info = tile ? tile->getComponent<TileInfo>() : nullptr) {
                info->biome_name = biom.name;
            }
        }
    }
}

void TileGenerator::onFrame() {
    // At most one regular tile a frame, so the dunes keep ahead of a toad that covers less.
    if (lastTile && Target && lastTile->position().x - Target->position().x < genDistance) {
        GenNewTile();
    }
}

void TileGenerator::SrartGen() {
    GenNewTile();
    GenNewTile();
}

void TileGenerator::GenNewTile() {
    if (currentBiom == kNoBiom) {
        ChangeBiom(kNoBiom);
    }
    if (currentBiomSize == currentBiomFilling) {
        ChangeBiom(kNoBiom);
    }
    currentBiomFilling += 1;
    // Near the journey's end every tile is the target city's, entered anew each time.
    if (lastTile && approachReached()) {
        ChangeBiom(kTargetCity);
    }
    const Biom* biom = biomAt(currentBiom);
    if (biom == nullptr || biom->tiles.empty()) {
        log().error("TileGenerator: biome " + std::to_string(currentBiom) + " has no tiles to lay");
        return;
    }
    const TileInfo* last = lastTile ? lastTile->getComponent<TileInfo>() : nullptr;
    const std::vector<Object*> due =
        tilesDueAt(*biom, stageAt(last ? last->endPoint() : object().position()));
    GenTile(due[static_cast<std::size_t>(RandomInt(0, static_cast<int>(due.size())))]);
}

// The biome's tiles that may be laid at this stage of the ride, in the table's order; all of
// them when none may yet.
std::vector<Object*> TileGenerator::tilesDueAt(const Biom& biom, float stage) const {
    std::vector<Object*> due;
    for (const ObjectRef& tile : biom.tiles) {
        const TileInfo* info = tile ? tile->getComponent<TileInfo>() : nullptr;
        if (info == nullptr || (info->fromShare <= stage && info->fromLeg <= m_legsRidden)) {
            due.push_back(tile.get());
        }
    }
    if (due.empty()) {
        for (const ObjectRef& tile : biom.tiles) {
            due.push_back(tile.get());
        }
    }
    return due;
}

float TileGenerator::stageAt(Vec3 point) const {
    const float share = score && target_distance > 0
                            ? static_cast<float>(score->GetDist(point)) / static_cast<float>(target_distance)
                            : 0;
    return share + m_legStage;
}

bool TileGenerator::calmAt(Vec3 point) const {
    return score && score->GetDist(point) < calmDistance;
}

bool TileGenerator::approachReached() const {
    const TileInfo* last = lastTile->getComponent<TileInfo>();
    if (!score || last == nullptr) {
        return false;
    }
    return score->GetDist(last->endPoint()) >= target_distance - kApproachDistance;
}

void TileGenerator::ChangeBiom(int i) {
    if (i != kNoBiom && biomAt(i) == nullptr) {
        logMissingBiom(i);
        return;
    }
    const int previous = currentBiom;
    if (const Biom* leaving = previous > kOpenDesert ? biomAt(previous) : nullptr) {
        GenTile(leaving->end_tile.get());
    }
    if (i == kNoBiom) {
        currentBiom = drawGeneratedBiom(previous);
        // A new player stays in the open desert.
        if (keys::qrertonDF.get(settings()) == 0) {
            currentBiom = kOpenDesert;
        }
    } else {
        currentBiom = i;
    }
    const Biom* entered = biomAt(currentBiom);
    if (entered == nullptr) {
        logMissingBiom(currentBiom);
        return;
    }
    currentBiomSize = static_cast<float>(RandomInt(entered->minBiomSize, entered->maxBiomSize));
    currentBiomFilling = 0;
    GenTile(entered->start_tile.get());
}

void TileGenerator::logMissingBiom(int index) const {
    log().error("TileGenerator: there is no biome " + std::to_string(index) + " in the table");
}

// A biome other than `previous` that may be generated; `previous` itself, with a warning, when
// the table offers none (drawing would never end).
int TileGenerator::drawGeneratedBiom(int previous) {
    if (!anotherBiomCanGen(previous)) {
        log().warning("TileGenerator: no other biome can follow biome " + std::to_string(previous) +
                      "; the dunes stay in it");
        return previous;
    }
    int drawn = previous;
    while (drawn == previous || !bioms[static_cast<std::size_t>(drawn)].canGen) {
        drawn = RandomInt(0, static_cast<int>(bioms.size()));
    }
    return drawn;
}

bool TileGenerator::anotherBiomCanGen(int previous) const {
    for (std::size_t i = 0; i < bioms.size(); ++i) {
        if (static_cast<int>(i) != previous && bioms[i].canGen) {
            return true;
        }
    }
    return false;
}

const Biom* TileGenerator::biomAt(int index) const {
    if (index < 0 || index >= static_cast<int>(bioms.size())) {
        return nullptr;
    }
    return &bioms[static_cast<std::size_t>(index)];
}

void TileGenerator::GenTile(Object* example) {
    if (example == nullptr) {
        return;
    }
    const TileInfo* model = example->getComponent<TileInfo>();
    if (model == nullptr) {
        log().error("TileGenerator: '" + example->name() + "' is no tile template: it has no TileInfo");
        return;
    }
    // Placed before its creation steps run, so whatever it carries starts where it stands.
    Object& copy = scene().instantiate(*example, placeFor(model->tileLength), example->rotation());
    TileInfo* laid = copy.getComponent<TileInfo>();
    laid->generator.reset(&object());
    laid->isExample = false;
    lastTile.reset(&copy);
}

// The midpoint of a tile of the given length laid against the last tile's end, or, for the
// first tile, starting at the generator's own position.
Vec3 TileGenerator::placeFor(Vec3 tileLength) const {
    const Vec3 half = tileLength * 0.5f;
    if (!lastTile) {
        return object().position() + half;
    }
    const TileInfo* last = lastTile->getComponent<TileInfo>();
    return (last ? last->endPoint() : lastTile->position()) + half;
}

int TileGenerator::RandomInt(int minV, int maxV) {
    return random().range(minV, maxV);
}

} // namespace toad
