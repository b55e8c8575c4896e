#pragma once

#include "platform/clock/Clock.h"
#include "platform/core/Component.h"
#include "run/ToadExperience.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace toad {

class Gauge;
class Label;

// The toad's level. Experience ("hp", not health) grows with each run's score and with a feeding
// every six hours; each entry of `hpVals` is the experience at which that level begins. It also
// drives the level panel: progress gauge, thresholds, levels and the feeding button's text.
// Sits on the toad next to its controller.
class Levels : public Component, public ToadExperience {
  public:
    static constexpr std::int64_t kTicksPerSecond = DateTime::kTicksPerSecond; // 100-nanosecond ticks
    static constexpr std::int64_t kFeedIntervalSeconds = 6 * 60 * 60;
    static constexpr int kHpPerFeeding = 100;

    int hp = 0;
    int level = 0;
    std::vector<int> hpVals; // ascending thresholds, entry n: where level n begins
    Ref<Gauge> sl;
    Ref<Label> hpOld;
    Ref<Label> hpCur;
    Ref<Label> hpNext;
    Ref<Label> lvlOld;
    Ref<Label> lvlNext;
    Ref<Label> feedText;

    // Adds experience and raises the level as many times as the thresholds allow.
    void AddHp(int hpToAdd) override;
    int currentLevel() const override { return level; }
    void NextLevel();
    // (last feeding + 6 hours) - now, in ticks: positive while the toad cannot be fed yet.
    std::int64_t TimeSinceFeed() const;
    void FeedToad();
    void UpdateUI();

    void onCreate() override;
    void onLateFrame() override;

    // The stored form of a feeding time, "MM/dd/yyyy HH:mm:ss", and its reading back.
    static std::string formatFeedTime(const DateTime& t);
    static std::optional<DateTime> parseFeedTime(const std::string& text);

  private:
    // The experience at which `lvl` begins; past the end of the list, the last threshold.
    int threshold(int lvl) const;
    bool hasLevelAfter(int lvl) const;
    void showFeedState() const;

    // What the panel shows, from the experience, the level, the language and the wait for the
    // next feeding in whole seconds: it is written again only when that changes, not every frame.
    struct Shown {
        int hp = 0;
        int level = 0;
        bool russian = false;
        std::int64_t feedWaitSeconds = 0;
        bool operator==(const Shown&) const = default;
    };
    Shown shownNow() const;
    std::optional<Shown> m_shown;
    // The stored feeding time, read back once each time it changes.
    std::optional<DateTime> lastFeed() const;

    mutable std::optional<std::string> m_unreadableFeedTime; // warned about once, not every frame
    mutable std::string m_readFeedTime;
    mutable std::optional<DateTime> m_readFeed;
    mutable bool m_feedRead = false;
};

} // namespace toad
