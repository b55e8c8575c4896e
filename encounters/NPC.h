#pragma once

#include <string>

namespace toad {

// The spawn rule of one kind of character: how far from the run's start it may stand, and
// whether only the first one of its name may live in a run.
struct NPC {
    std::string NPCName = "Zhabka";
    int spawnDistance = 50; // in run distance units
    bool spawnOnce = true;
    // Set when the first character of a spawn-once name was let live; reset by a scene load.
    bool isSpawned = false;
};

} // namespace toad
