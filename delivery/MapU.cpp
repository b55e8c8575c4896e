/*
 * Keeps the map marker under the current city and its route line on the target. Each late frame
 * first checks whether the target is still the current city and, if so, has a random neighbour
 * target itself; then it moves the marker. aimAt stores a new target, turns the line to it and
 * writes the distance, while changeCargo stores the current city and leaves for the cargo screen.
 */
#include "delivery/MapU.h"

#include "delivery/City.h"
#include "delivery/ImgLine.h"
#include "delivery/ScenesManager.h"
#include "interface/Phrase.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/ui/Label.h"
#include "state/SettingsKeys.h"
#include "state/WorldCities.h"

namespace toad {

namespace {

constexpr Phrase kDistanceUnit{" m.", " м."};

} // namespace

TOAD_COMPONENT(MapU) {
    t.field("cur_city", &MapU::cur_city);
    t.field("target_city", &MapU::target_city);
    t.field("distance_text", &MapU::distance_text);
    t.field("map", &MapU::map);
    t.field("cur_city_offset", &MapU::cur_city_offset);
    t.op("changeCargo", &MapU::changeCargo);
}

void MapU::onCreate() {
    WorldCities::current(settings(), log());
    WorldCities::target(settings(), log());
}

void MapU::changeCargo() {
    // Without a current city the stored one stays as it was; the cargo screen opens either way.
    if (cur_city) {
        keys::currentCity.set(settings(), cur_city->cityName());
    }
    ScenesManager::toCargoSt(engine());
}

void MapU::aimAt(City& city, int distance) {
    target_city.reset(&city);
    // The line is optional: without an ImgLine on this object the target and the distance still
    // change.
    if (ImgLine* line = routeLine()) {
        line->target.reset(&city.object());
    }
    showDistance(distance);
}

void MapU::showDistance(int distance) {
    if (Label* label = distance_text.get()) {
        label->setText(std::to_string(distance) + kDistanceUnit.in(settings()));
    }
}

ImgLine* MapU::routeLine() const {
    return object().getComponent<ImgLine>();
}

void MapU::onLateFrame() {
    City* current = cur_city.get();
    if (current == nullptr) {
        return;
    }
    // The two are equal after an arrival, because ScenesManager::arriveToCitySt makes the target
    // the current city and leaves the target alone.
    if (target_city.get() == current) {
        pickRandomTarget(*current);
    }
    followCurrentCity(*current);
}

void MapU::pickRandomTarget(City& current) {
    if (current.connected.empty()) {
        // The target stays equal to the current city here, so this branch is reached again on
        // every frame; the flag keeps the warning to one.
        if (!m_reportedNoNeighbours) {
            m_reportedNoNeighbours = true;
            log().warning("Map: the current city '" + current.cityName() +
                          "' has no neighbours, so no target is chosen");
        }
        return;
    }
    const int pick = random().range(0, static_cast<int>(current.connected.size()));
    // A null neighbour leaves the target unchanged, so the next frame picks again.
    if (City* neighbour = current.connected[static_cast<std::size_t>(pick)].get()) {
        neighbour->targetSelf();
    }
}

void MapU::followCurrentCity(const City& current) {
    const Vec3 at = current.object().localPosition();
    // A city at height 2.0 with an offset of 0.4 puts the marker at 1.6. Depth is set to 0
    // whatever the city's own is.
    object().setLocalPosition({at.x, at.y - cur_city_offset, 0});
}

} // namespace toad
