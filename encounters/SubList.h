#pragma once

#include <string>
#include <vector>

namespace toad {

// One sequence of a dialogue: its lines, shown one after another, and what follows it. In a
// sequence reached through a choice, line 0 is the choice's caption. A line holding "#" fires
// the character's event whose index follows the "#" and passes straight on.
struct SubList {
    static constexpr int kNone = -1;

    std::vector<std::string> replicas;   // English
    std::vector<std::string> replicasRU; // Russian, line by line; English shows where one is missing
    int firstSequence = kNone;           // the next sequence; kNone: the dialogue ends here
    int secondSequence = kNone;          // kNone: no choice; else the player picks first or second
};

} // namespace toad
