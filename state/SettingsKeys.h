#pragma once

// Every key of the stored settings the game's code names, with its type. An absent key reads as
// 0, 0.0 or ""; where a key needs another initial value its owner writes it when absent (the
// owner and that value are noted here).

#include "state/StoredKey.h"

#include <string>

namespace toad::keys {

// Volumes, 0 to 1; 1 written by the music and effects player when absent.
inline constexpr StoredKey<float> musicVolume{"music_volume"};
inline constexpr StoredKey<float> sfxVolume{"sfx_volume"};
// Best final score (distance plus trick points) and best run distance.
inline constexpr StoredKey<int> highScore{"HighScore"};
inline constexpr StoredKey<int> highDist{"HighDist"};
// Second lives owned.
inline constexpr StoredKey<int> secondLives{"SL"};
// Length of the current journey in distance units; 149 by the dune generator when absent,
// 142 by the HUD in a scene without a generator.
inline constexpr StoredKey<int> distanceToTargetCity{"DistanceToTargetCity"};
// The city the toad is in ("Da" when absent, by the HUD) and the one the journey leads to
// ("Lork"); the current city also names that city's list files.
inline constexpr StoredKey<std::string> currentCity{"CurrentCity"};
inline constexpr StoredKey<std::string> targetCity{"TargetCity"};
// Journeys that reached their target city, over the whole game; the dunes grow harder with them.
inline constexpr StoredKey<int> legsRidden{"LegsRidden"};
// A race against the route's best run asked for on the map: where the random generator stood when
// that run began ("SEED DRAWS"), so that the race rides the same dunes; emptied when the race starts.
inline constexpr StoredKey<std::string> ghostRace{"GhostRace"};
// 1 while a race against the best run is ridden: its arrival brings the toad back where it set out.
inline constexpr StoredKey<int> racingGhost{"RacingGhost"};
// While 0, every random biome change ends in the open desert.
inline constexpr StoredKey<int> qrertonDF{"QrertonDF"};
// Stamps: the box boss beaten, the frog boss beaten, the altar's stamp; prayers at the altar.
inline constexpr StoredKey<int> stampBox{"SBox"};
inline constexpr StoredKey<int> stampPepe{"SPepe"};
inline constexpr StoredKey<int> stampGod{"SGod"};
inline constexpr StoredKey<int> prayTimes{"PrayTimes"};
// Display language: 1 Russian, anything else English; 0 when absent.
inline constexpr StoredKey<int> language{"Language"};
// Experience points of the toad and its level.
inline constexpr StoredKey<int> hp{"hp"};
inline constexpr StoredKey<int> level{"level"};
// Time of the last feeding, "MM/dd/yyyy HH:mm:ss"; "10/10/0010 00:00:00" when absent.
inline constexpr StoredKey<std::string> lastFeed{"last_feed"};
// The selected toad and hat (-1: no hat, written when absent).
inline constexpr StoredKey<int> selectedToad{"SelectedToad"};
inline constexpr StoredKey<int> selectedHat{"SelectedHat"};
// Carry limit of the selected toad and the weight of its cargo, in kilograms.
inline constexpr StoredKey<int> maxWeight{"MaxWeight"};
inline constexpr StoredKey<int> currentWeight{"current_weight"};
// The story objective shown to the player; "Come to Qrerton" when absent.
inline constexpr StoredKey<std::string> currentObjective{"current_objective"};

// The coin balance of every wallet with this id.
inline ComposedKey<int> coins(int walletId) {
    return ComposedKey<int>("Coins_" + std::to_string(walletId));
}
// A toad's upgrade level; 1 when absent, by its unlock handler.
inline ComposedKey<int> toadLevel(int toadIndex) {
    return ComposedKey<int>("ToadLvl" + std::to_string(toadIndex));
}
// 1 or absent: the toad is locked; any other value: unlocked unless the scene data locks it.
inline ComposedKey<int> toadLock(int toadNumber) {
    return ComposedKey<int>("ToadLock" + std::to_string(toadNumber));
}
// 1: the player has heard the dialogue of the character of that name to its end.
inline ComposedKey<int> dialogueHeard(const std::string& characterName) {
    return ComposedKey<int>("Heard:" + characterName);
}
// The task has been completed.
inline ComposedKey<int> taskCompleted(const std::string& taskName) {
    return ComposedKey<int>(taskName + "_completed");
}

} // namespace toad::keys
