#include "delivery/ScenesManager.h"

#include "platform/analytics/AnalyticsClient.h"
#include "platform/core/Engine.h"
#include "state/SettingsKeys.h"
#include "state/WorldCities.h"

namespace toad {

TOAD_COMPONENT(ScenesManager) {
    t.op("toMap", &ScenesManager::toMap);
    t.op("toCargo", &ScenesManager::toCargo);
    t.op("toTasks", &ScenesManager::toTasks);
    t.op("toMain", &ScenesManager::toMain);
    t.op("arriveToCity", &ScenesManager::arriveToCity);
}

void ScenesManager::toMapSt(Engine& engine) {
    engine.requestSceneLoad(kMap);
}

void ScenesManager::toCargoSt(Engine& engine) {
    engine.requestSceneLoad(kCargo);
}

void ScenesManager::toTasksSt(Engine& engine) {
    engine.requestSceneLoad(kTasks);
}

void ScenesManager::toMainSt(Engine& engine) {
    engine.requestSceneLoad(kMain);
}

void ScenesManager::arriveToCitySt(Engine& engine) {
    Settings& settings = engine.settings();
    // A race against the best run rides the route for its score and coins: the toad and its cargo
    // stay where they set out.
    if (keys::racingGhost.get(settings) == 1) {
        keys::racingGhost.set(settings, 0);
        toMapSt(engine);
        return;
    }
    const std::string target = WorldCities::target(settings, engine.log());
    // Sent before the current city changes, so it names the city the journey left.
    engine.analytics().logEvent(
        "arrive_to_city", {{"current", WorldCities::current(settings, engine.log())}, {"target", target}});
    // The target stays as it is: the map picks a new one for the city just reached.
    keys::currentCity.set(settings, target);
    keys::legsRidden.set(settings, keys::legsRidden.get(settings) + 1);
    toMapSt(engine);
}

} // namespace toad
