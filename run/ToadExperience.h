#pragma once

namespace toad {

// The toad's experience as the run sees it: every end of a run, a death or an arrival, adds its score, and
// the analytics report the level reached. The level itself (thresholds, feeding, its panel) belongs to the
// progression above the run.
class ToadExperience {
  public:
    virtual ~ToadExperience() = default;

    virtual void AddHp(int hpToAdd) = 0;
    virtual int currentLevel() const = 0;
};

} // namespace toad
