/*
 * Does three jobs that share little state. Characters ask LifeRequest as they start, and those let
 * through come back to registerBoss. During a frame the tiles report in, and the late step
 * compares the resulting place with both fights and then resets the distance, so reports have to
 * come before it to count for that frame. GodPray keeps its count in the settings and writes the
 * outcome into the altar's dialogue.
 */
#include "encounters/NPCManager.h"

#include "encounters/Boss.h"
#include "encounters/Dialog.h"
#include "encounters/NPCInfo.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "run/Score.h"
#include "state/SettingsKeys.h"

#include <algorithm>
#include <utility>

namespace toad {

TOAD_COMPONENT(NPCManager) {
    t.field("NPCs", &NPCManager::NPCs);
    t.field("whiteList", &NPCManager::whiteList);
    t.field("whiteListGO", &NPCManager::whiteListGO);
    t.field("spawnedBox", &NPCManager::spawnedBox);
    t.field("spawnedPepe", &NPCManager::spawnedPepe);
    t.field("spawnedGod", &NPCManager::spawnedGod);
    t.field("place", &NPCManager::place);
    t.field("oldPlace", &NPCManager::oldPlace);
    t.field("min_dist", &NPCManager::min_dist);
    t.field("needToPray", &NPCManager::needToPray);

    t.op("SetPlace", &NPCManager::SetPlace);
    t.op("SetPlaceToBox", &NPCManager::SetPlaceToBox);
    t.op("GodPray", &NPCManager::GodPray);
}

namespace {

constexpr std::string_view kAltarName = "Altar";
constexpr int kPrayerSequence = 1;
constexpr int kPrayerLine = 3;

} // namespace

// A white-listed character passes without a rule for its name and does not use up that name's
// spawn-once place.
bool NPCManager::LifeRequest(NPCInfo& d) {
    if (whiteListed(d)) {
        return true;
    }
    return passesRule(d);
}

bool NPCManager::whiteListed(const NPCInfo& d) const {
    const bool listed =
        std::any_of(whiteList.begin(), whiteList.end(), [&](const Ref<NPCInfo>& w) { return w.get() == &d; });
    if (listed) {
        return true;
    }
    const Object* parent = d.object().parent();
    return parent != nullptr && std::any_of(whiteListGO.begin(), whiteListGO.end(),
                                            [&](const ObjectRef& go) { return go.get() == parent; });
}

bool NPCManager::passesRule(NPCInfo& d) {
    auto rule = std::find_if(NPCs.begin(), NPCs.end(), [&](const NPC& r) { return r.NPCName == d.NPCName; });
    if (rule == NPCs.end()) {
        return false;
    }
    // A refused altar is remembered too: the prayer writes into the last one that asked.
    if (d.object().name() == kAltarName) {
        spawnedGod.reset(&d);
    }
    // Without a Score the distance is 0, so a rule that asks for more than that refuses. With a
    // spawnDistance of 50, a character at 49 is refused and one at 50 passes.
    const Score* score = object().getComponent<Score>();
    const int distance = score != nullptr ? score->GetDist(d.object().position()) : 0;
    if (distance < rule->spawnDistance) {
        return false;
    }
    if (!rule->spawnOnce) {
        return true;
    }
    if (rule->isSpawned) {
        return false;
    }
    // Marked only after the distance test, so a character refused for standing too near leaves the
    // place free for a later one of its name.
    rule->isSpawned = true;
    return true;
}

// Runs after the character was let live. A later boss of the same name replaces the earlier one.
void NPCManager::registerBoss(NPCInfo& d) {
    if (d.NPCName == kBoxPlace) {
        spawnedBox.reset(d.object().getComponent<Boss>());
    } else if (d.NPCName == kPepePlace) {
        spawnedPepe.reset(d.object().getComponent<Boss>());
    }
}

void NPCManager::reportTile(float distance, const std::string& biomeName, float tileEndX) {
    // On equal distances the tile that reported first keeps the place.
    if (distance < min_dist) {
        min_dist = distance;
        place = biomeName;
    }
    // Noted for a tile that is not the nearest as well, since the end of the stretch depends on
    // the farthest one.
    if (Fight* fight = fightAt(biomeName)) {
        fight->farthestThisFrame = std::max(fight->farthestThisFrame, tileEndX);
    }
}

NPCManager::Fight* NPCManager::fightAt(std::string_view biomeName) {
    if (biomeName == kBoxPlace) {
        return &m_box;
    }
    if (biomeName == kPepePlace) {
        return &m_pepe;
    }
    return nullptr;
}

void NPCManager::onLateFrame() {
    if (place == kNonePlace) {
        log().warning(kNonePlace);
    }
    follow(m_box, spawnedBox, &Boss::StartBoxFight, &Boss::EndBoxFight);
    follow(m_pepe, spawnedPepe, &Boss::StartPepeFight, &Boss::EndPepeFight);
    // Updated after both fights were followed, because follow() compares the two names to notice
    // the frame of entry.
    oldPlace = place;
    // Only the distance starts anew; place keeps its name through a frame in which no tile
    // reports.
    min_dist = kNoTileYet;
}

void NPCManager::follow(Fight& fight, const Ref<Boss>& boss, void (Boss::*start)(), void (Boss::*end)()) {
    const bool here = place == fight.place;
    // Takes this frame's farthest end and clears it for the next. With no report it is minus
    // infinity, which leaves stretchEnd as it was.
    const float farthest = std::exchange(fight.farthestThisFrame, kNowhere);
    fight.stretchEnd = std::max(fight.stretchEnd, farthest);
    // With stretchEnd at 500, a toad at 480 whose nearest tile has another name fights on; at 501
    // the fight ends.
    if (fight.running && !here && object().position().x > fight.stretchEnd) {
        fight.running = false;
        if (boss) {
            ((*boss).*end)();
        }
    }
    if (!here) {
        return;
    }
    if (fight.running) {
        return;
    }
    if (!boss) {
        // Logs on the frame of entry instead of on every frame spent in the stretch.
        if (oldPlace != place) {
            log().warning("The toad rides into the " + place +
                          " stretch, but no boss of that name stands on the "
                          "dunes: the fight does not start");
        }
        return;
    }
    fight.running = true;
    // Starts from this frame's tiles, so the end of an earlier stretch does not carry over.
    fight.stretchEnd = farthest;
    ((*boss).*start)();
}

void NPCManager::GodPray() {
    // Added in 64 bits, since adding 1 to the largest int would overflow.
    const int prayers = saturatedInt(std::int64_t{keys::prayTimes.get(settings())} + 1);
    if (prayers == needToPray) {
        keys::stampGod.set(settings(), 1);
    }
    Dialog* altar = spawnedGod ? spawnedGod->object().getComponent<Dialog>() : nullptr;
    if (altar == nullptr ||
        !altar->setLine(kPrayerSequence, kPrayerLine, prayerResult(prayers), prayerResultRu(prayers))) {
        log().warning("The altar has no dialogue line for the prayer's result (the fourth line of its second "
                      "sequence)");
    }
    // The prayer counts even when no altar line could take its result.
    keys::prayTimes.set(settings(), prayers);
}

// The count includes the prayer just made. With needToPray at 10, the 9th prayer asks for 1 more,
// the 10th brings the stamp and the 11th tells the total.
std::string NPCManager::prayerResult(int prayers) const {
    if (prayers == needToPray) {
        return "Congratulations! You got the God's of the space stamp!";
    }
    if (prayers < needToPray) {
        return "You need to pray " + std::to_string(needToPray - prayers) +
               " more times to get the God's of the space stamp";
    }
    return "You already have the God's of the space stamp, and in total you prayed " +
           std::to_string(prayers) + " times";
}

std::string NPCManager::prayerResultRu(int prayers) const {
    if (prayers == needToPray) {
        return "Поздравляем! Вы получили печать Бога космоса!";
    }
    if (prayers < needToPray) {
        return "Осталось молитв до печати Бога космоса: " + std::to_string(needToPray - prayers);
    }
    return "Печать Бога космоса уже у вас. Всего молитв: " + std::to_string(prayers);
}

} // namespace toad
