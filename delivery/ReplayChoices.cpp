#include "delivery/ReplayChoices.h"

#include "delivery/ScenesManager.h"
#include "platform/core/Engine.h"
#include "platform/files/DataFolder.h"
#include "platform/replay/ReplayStore.h"
#include "state/SettingsKeys.h"

namespace toad {

TOAD_COMPONENT(ReplayChoices) {
    t.field("watchButton", &ReplayChoices::watchButton);
    t.field("raceButton", &ReplayChoices::raceButton);
    t.op("WatchLast", &ReplayChoices::WatchLast);
    t.op("RaceBest", &ReplayChoices::RaceBest);
}

std::string ReplayChoices::route() const {
    return keys::currentCity.get(settings()) + "-" + keys::targetCity.get(settings());
}

void ReplayChoices::onStart() {
    showChoices();
}

// Only a new target changes what the race control offers: the files are looked at then.
void ReplayChoices::onFrame() {
    if (route() != m_shownRoute) {
        showChoices();
    }
}

void ReplayChoices::showChoices() {
    m_shownRoute = route();
    if (watchButton) {
        watchButton->setActive(dataFolder().fileExists(ReplayStore::kLastRun));
    }
    if (raceButton) {
        raceButton->setActive(dataFolder().fileExists(ReplayStore::bestRunFile(m_shownRoute)));
    }
}

void ReplayChoices::WatchLast() {
    if (auto last = ReplayStore::load(dataFolder(), log(), ReplayStore::kLastRun)) {
        engine().requestWatch(std::move(*last));
    }
}

void ReplayChoices::RaceBest() {
    const auto best = ReplayStore::load(dataFolder(), log(), ReplayStore::bestRunFile(route()));
    if (!best) {
        return;
    }
    keys::ghostRace.set(settings(),
                        std::to_string(best->atStart.seed) + " " + std::to_string(best->atStart.draws));
    ScenesManager::toMainSt(engine());
}

} // namespace toad
