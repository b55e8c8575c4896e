#pragma once

#include "interface/TextLocalization.h"

namespace toad {

// A text the player reads that the code builds itself, in English and Russian. It is shown in
// the stored display language, the same choice the localized labels follow.
struct Phrase {
    const char* en;
    const char* ru;

    const char* in(const Settings& s) const { return TextLocalization::showsRussian(s) ? ru : en; }
};

} // namespace toad
