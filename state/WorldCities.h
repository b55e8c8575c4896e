#pragma once

#include <array>
#include <string>
#include <string_view>

namespace toad {

class Log;
class Settings;

// The cities of the world, by the names their markers carry on the map: the only names that
// "CurrentCity" and "TargetCity" hold and the only ones a city's list files are named after. A
// stored name that is none of them (another list's name such as "ZhabkaItems", an empty or made-up
// one) came from outside the game; used as a list name it would mix up or lose lists.
class WorldCities {
  public:
    static constexpr std::array<std::string_view, 8> kNames = {"Da",         "Lork",  "Zing", "Qrerton",
                                                               "Big Floppa", "Flark", "Nand", "Zlork"};
    // The route of a new player, written when the keys are absent.
    static constexpr std::string_view kFirstCurrent = "Da";
    static constexpr std::string_view kFirstTarget = "Lork";

    static bool isCity(std::string_view name);

    // The city stored under "CurrentCity" or "TargetCity". An absent key, or one holding no city
    // of the world (logged with its value), reads as the new player's route.
    static std::string current(const Settings& settings, const Log& log);
    static std::string target(const Settings& settings, const Log& log);
    // The same without the log line, for readers that a scene holds many of (the map's cities),
    // where one reader of the scene logs it.
    static std::string current(const Settings& settings);
    static std::string target(const Settings& settings);
};

} // namespace toad
