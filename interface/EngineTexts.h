#pragma once

#include "platform/app/PlayerTexts.h"

namespace toad {

// The game's words for what the engine shows by itself: the window's title, the pause and the
// saves that do not work, in the player's language.
class EngineTexts : public PlayerTexts {
  public:
    std::string windowTitle() const override;
    std::string pausedNotice(const Settings& settings) const override;
    std::string saveNotice(const Settings& settings, SaveTrouble trouble) const override;
};

} // namespace toad
