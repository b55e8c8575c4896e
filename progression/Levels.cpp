#include "progression/Levels.h"

#include "interface/DisplayLanguage.h"
#include "interface/IfPresent.h"
#include "interface/Phrase.h"
#include "platform/clock/Clock.h"
#include "platform/core/Math.h"
#include "platform/log/Log.h"
#include "platform/ui/Gauge.h"
#include "platform/ui/Label.h"
#include "state/SettingsKeys.h"

#include <algorithm>
#include <cstdio>

namespace toad {

TOAD_COMPONENT(Levels) {
    t.field("hp", &Levels::hp);
    t.field("level", &Levels::level);
    t.field("hpVals", &Levels::hpVals);
    t.field("sl", &Levels::sl);
    t.field("hpOld", &Levels::hpOld);
    t.field("hpCur", &Levels::hpCur);
    t.field("hpNext", &Levels::hpNext);
    t.field("lvlOld", &Levels::lvlOld);
    t.field("lvlNext", &Levels::lvlNext);
    t.field("feedText", &Levels::feedText);
    t.op("AddHp", &Levels::AddHp);
    t.op("NextLevel", &Levels::NextLevel);
    t.op("FeedToad", &Levels::FeedToad);
    t.op("UpdateUI", &Levels::UpdateUI);
}

namespace {

// Far enough in the past that a new player can feed the toad at once.
constexpr DateTime kLongAgo{10, 10, 10, 0, 0, 0};
constexpr Color kWaitColour{0.6603774f, 0.6603774f, 0.6603774f, 1};
constexpr Color kReadyColour{0.1960784f, 0.1960784f, 0.1960784f, 1};
constexpr Phrase kFeedToad{"Feed toad", "Покормить жабу"};

} // namespace

// Zero padding gives the text a fixed layout, and parseFeedTime depends on it when it compares its
// input with this output: 5 March 2024, 07:08:09 becomes "03/05/2024 07:08:09".
std::string Levels::formatFeedTime(const DateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour,
                  t.minute, t.second);
    return text;
}

// Accepts just what formatFeedTime writes. %n records how many characters were read, so trailing
// text is refused; formatting the result again refuses unpadded input such as "3/5/2024 7:8:9",
// which sscanf alone would take.
std::optional<DateTime> Levels::parseFeedTime(const std::string& text) {
    DateTime t;
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &t.month, &t.day, &t.year, &t.hour, &t.minute,
                    &t.second, &consumed) != 6 ||
        static_cast<std::size_t>(consumed) != text.size() || formatFeedTime(t) != text) {
        return std::nullopt;
    }
    // A calendar date that does not exist (31 February) comes back as another day.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.hour > 23 || t.minute > 59 || t.second > 59 ||
        DateTime::fromSeconds(t.toSeconds()) != t) {
        return std::nullopt;
    }
    return t;
}

void Levels::onCreate() {
    hp = keys::hp.get(settings());
    level = keys::level.get(settings());
    keys::lastFeed.initialise(settings(), formatFeedTime(kLongAgo));
    UpdateUI();
}

// Late in the frame, so a panel opened by this frame's presses shows what it must at once.
void Levels::onLateFrame() {
    if (shownNow() != m_shown) {
        UpdateUI();
    }
}

Levels::Shown Levels::shownNow() const {
    Shown now{hp, level, DisplayLanguage::isRussian(settings()), 0};
    if (feedText) {
        // The wait shows whole seconds, and reads "Feed toad" once it is over.
        const std::int64_t wait = TimeSinceFeed();
        now.feedWaitSeconds = wait > 0 ? wait / kTicksPerSecond + 1 : 0;
    }
    return now;
}

// With hpVals {0, 100, 300}, level 1 begins at 100 and level 5 is clamped to the last entry, 300.
// An empty list or a negative level gives 0.
int Levels::threshold(int lvl) const {
    if (hpVals.empty() || lvl < 0) {
        return 0;
    }
    return hpVals[std::min(static_cast<std::size_t>(lvl), hpVals.size() - 1)];
}

bool Levels::hasLevelAfter(int lvl) const {
    return lvl >= 0 && static_cast<std::size_t>(lvl) + 1 < hpVals.size();
}

void Levels::AddHp(int hpToAdd) {
    // A stored hp at the top of the int range stays there instead of wrapping to a negative one.
    hp = saturatedInt(std::int64_t{hp} + hpToAdd);
    keys::hp.set(settings(), hp);
    // One call can pass several thresholds; past the last one the level stays where it is.
    while (hasLevelAfter(level) && hp >= threshold(level + 1)) {
        NextLevel();
        keys::hp.set(settings(), hp);
    }
    UpdateUI();
}

void Levels::NextLevel() {
    level = saturatedInt(std::int64_t{level} + 1);
    if (hp < threshold(level)) {
        hp = threshold(level);
    }
    keys::level.set(settings(), level);
    UpdateUI();
}

std::optional<DateTime> Levels::lastFeed() const {
    std::string stored = keys::lastFeed.get(settings());
    if (!m_feedRead || stored != m_readFeedTime) {
        m_readFeed = parseFeedTime(stored);
        m_readFeedTime = std::move(stored);
        m_feedRead = true;
    }
    return m_readFeed;
}

std::int64_t Levels::TimeSinceFeed() const {
    std::optional<DateTime> fed = lastFeed();
    if (!fed) {
        if (m_readFeedTime != m_unreadableFeedTime) {
            m_unreadableFeedTime = m_readFeedTime;
            log().warning("last_feed '" + m_readFeedTime +
                          "' cannot be read; the toad counts as fed long ago");
        }
        fed = kLongAgo;
    }
    // The stored time keeps whole seconds only, so the wait is kept in ticks from the clock's own
    // part of a second: right after a feeding it is a little under six hours, and reads 5:59:59.
    return fed->toTicks() + kFeedIntervalSeconds * kTicksPerSecond - clock().now().toTicks();
}

void Levels::FeedToad() {
    if (TimeSinceFeed() > 0) {
        return;
    }
    // The new time is stored before AddHp, whose UpdateUI then already shows the restarted wait.
    keys::lastFeed.set(settings(), formatFeedTime(clock().now()));
    AddHp(kHpPerFeeding);
}

void Levels::UpdateUI() {
    const int t0 = threshold(level);
    const bool hasNext = hasLevelAfter(level);
    const int t1 = hasNext ? threshold(level + 1) : t0;
    if (sl) {
        // At the top level (or with equal thresholds) the bar simply stays full.
        sl->setValue(t1 > t0 ? static_cast<float>(std::int64_t{hp} - t0) /
                                   static_cast<float>(std::int64_t{t1} - t0)
                             : 1.0f);
    }
    IfPresent::setText(hpOld, std::to_string(t0));
    IfPresent::setText(hpCur, std::to_string(hp));
    IfPresent::setText(hpNext, hasNext ? std::to_string(t1) : std::string());
    IfPresent::setText(lvlOld, std::to_string(level));
    IfPresent::setText(lvlNext, hasNext ? std::to_string(level + 1) : std::string());
    showFeedState();
    m_shown = shownNow();
}

void Levels::showFeedState() const {
    if (!feedText) {
        return;
    }
    const std::int64_t wait = TimeSinceFeed();
    if (wait <= 0) {
        feedText->setText(kFeedToad.in(settings()));
        feedText->color = kReadyColour;
        return;
    }
    // Whole days are not shown: only the hours within the day, then minutes and seconds.
    const std::int64_t seconds = wait / kTicksPerSecond;
    feedText->setText(std::to_string(seconds / 3600 % 24) + ":" + std::to_string(seconds / 60 % 60) + ":" +
                      std::to_string(seconds % 60));
    feedText->color = kWaitColour;
}

} // namespace toad
