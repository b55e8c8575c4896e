#pragma once

#include <string>
#include <string_view>

namespace toad {

class Settings;

// A text the player reads that the code composes itself, in English and Russian, shown in the
// display language (DisplayLanguage), the same choice the localized labels follow.
struct Phrase {
    std::string_view en;
    std::string_view ru;

    std::string in(const Settings& settings) const;
};

} // namespace toad
