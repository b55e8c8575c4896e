/*
 * Offers the last run for watching and the best run of the chosen route for racing. Each frame
 * compares the stored route with the one last shown and looks at the replay files again only when
 * it differs. The buttons' operations load their replay afresh, then either hand it to the engine
 * or store its random state and open the main scene.
 */
#include "delivery/ReplayChoices.h"

#include "delivery/ScenesManager.h"
#include "platform/app/ReplayPlayer.h"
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
    // Current city A and target city B give "A-B", which both names the best run's file and tells
    // a change of target.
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

// A replay made before the game or its scene data changed would play something else: it is not
// offered.
bool ReplayChoices::playable(std::string_view file) const {
    // Having no replay is an ordinary case, answered here before any load is tried.
    if (!dataFolder().fileExists(file)) {
        return false;
    }
    const auto replay = ReplayStore::load(dataFolder(), log(), file);
    return replay &&
           !ReplayPlayer::whyNotPlayable(*replay, engine().gameVersion(), engine().contentFingerprint());
}

void ReplayChoices::showChoices() {
    // Remembered before the files are looked at, so onFrame stays quiet until the route changes
    // again.
    m_shownRoute = route();
    if (watchButton) {
        watchButton->setActive(playable(ReplayStore::kLastRun));
    }
    if (raceButton) {
        raceButton->setActive(playable(ReplayStore::bestRunFile(m_shownRoute)));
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
    // Seed 7 with 3 draws is stored as "7 3". It is set before the main scene is requested, so it
    // is already there when that scene loads.
    keys::ghostRace.set(settings(),
                        std::to_string(best->atStart.seed) + " " + std::to_string(best->atStart.draws));
    ScenesManager::toMainSt(engine());
}

} // namespace toad
