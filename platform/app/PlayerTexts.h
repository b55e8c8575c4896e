#pragma once

#include "platform/files/SaveTrouble.h"

#include <string>

namespace toad {

class Settings;

// The words the engine shows the player itself: the window's title, the notice over a paused game
// and the line while saving does not work. They are the game's, in the language the game keeps in
// its settings, so the game hands them in (runGame) and the engine holds no player text and reads
// no key of the game's.
class PlayerTexts {
  public:
    virtual ~PlayerTexts() = default;

    virtual std::string windowTitle() const = 0;
    virtual std::string pausedNotice(const Settings& settings) const = 0;
    // Empty for SaveTrouble::None.
    virtual std::string saveNotice(const Settings& settings, SaveTrouble trouble) const = 0;
};

} // namespace toad
