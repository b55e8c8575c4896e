#pragma once

#include "encounters/NPC.h"
#include "platform/core/Component.h"
#include "run/TileWatcher.h"

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace toad {

class Boss;
class NPCInfo;

// The character manager on the toad. It decides which characters on the dunes may live (by name,
// distance from the run's start and a once-per-run rule, with two white lists that always let
// through), follows which biome the toad rides in to start and end the boss fights, and runs
// the prayer at the altar.
class NPCManager : public Component, public TileWatcher {
  public:
    static constexpr float kNoTileYet = 1e11f;
    static constexpr std::string_view kBoxPlace = "Box";
    static constexpr std::string_view kPepePlace = "Pepe";
    static constexpr std::string_view kNonePlace = "None";

    std::vector<NPC> NPCs; // for a name only the first rule counts
    std::vector<Ref<NPCInfo>> whiteList;
    std::vector<ObjectRef> whiteListGO; // a character whose parent is one of these may live
    Ref<Boss> spawnedBox;
    Ref<Boss> spawnedPepe;
    Ref<NPCInfo> spawnedGod; // the last altar that went through the name rule
    std::string place;
    std::string oldPlace;
    float min_dist = kNoTileYet;
    int needToPray = 0;

    bool LifeRequest(NPCInfo& d);
    void SetPlace(std::string name) { place = std::move(name); }
    void SetPlaceToBox() {}
    void GodPray();

    // A laid dune tile's report for this frame: the tile nearest to the toad names the place.
    void reportTile(float distance, const std::string& biomeName, float tileEndX) override;
    // A character that was let live: the bosses register here.
    void registerBoss(NPCInfo& d);
    bool boxFightRunning() const { return m_box.running; }
    bool pepeFightRunning() const { return m_pepe.running; }

    void onLateFrame() override;

  private:
    // One boss fight as the manager follows it. It keeps running until the toad is past the far
    // end of the boss's stretch (the farthest end of any tile of that name laid so far), so a
    // frame in which a tile of another name happens to be nearest does not end the fight, and
    // pay for it, in the middle.
    struct Fight {
        std::string_view place;
        bool running = false;
        float stretchEnd = kNowhere;
        float farthestThisFrame = kNowhere; // of the tiles of this name that reported
    };
    static constexpr float kNowhere = -std::numeric_limits<float>::infinity();
    void follow(Fight& fight, const Ref<Boss>& boss, void (Boss::*start)(), void (Boss::*end)());
    bool whiteListed(const NPCInfo& d) const;
    bool passesRule(NPCInfo& d);
    std::string prayerResult(int prayers) const;
    std::string prayerResultRu(int prayers) const;

    Fight* fightAt(std::string_view biomeName);

    Fight m_box{kBoxPlace};
    Fight m_pepe{kPepePlace};
};

} // namespace toad
