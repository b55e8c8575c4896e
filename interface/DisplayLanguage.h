#pragma once

namespace toad {

class Settings;

// The language the player reads the game in, as stored under "Language": 1 Russian, anything
// else (and nothing stored) English. Every text of the game asks here.
class DisplayLanguage {
  public:
    static constexpr int kEnglish = 0;
    static constexpr int kRussian = 1;

    static bool isRussian(int stored) { return stored == kRussian; }
    static bool isRussian(const Settings& settings);
};

} // namespace toad
