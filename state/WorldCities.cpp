/*
 * Reads the two stored route cities and lets through only names found in a fixed list. The four
 * public readers differ in key, fallback and whether a log is passed, and share one helper. The
 * settings are not written here, so a bad value stays stored and is judged again at the next read.
 */
#include "state/WorldCities.h"

#include "platform/log/Log.h"
#include "state/SettingsKeys.h"

#include <algorithm>

namespace toad {

namespace {

std::string checked(const StoredKey<std::string>& key, std::string_view fallback, const Settings& settings,
                    const Log* log) {
    // An absent key is normal for a new player, so the fallback is returned without a warning.
    if (!key.exists(settings)) {
        return std::string(fallback);
    }
    std::string stored = key.get(settings);
    if (WorldCities::isCity(stored)) {
        return stored;
    }
    if (log != nullptr) {
        log->warning(std::string(key.name()) + " holds \"" + stored + "\", which is no city of the world; " +
                     std::string(fallback) + " stands in for it");
    }
    return std::string(fallback);
}

} // namespace

bool WorldCities::isCity(std::string_view name) {
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

std::string WorldCities::current(const Settings& settings, const Log& log) {
    return checked(keys::currentCity, kFirstCurrent, settings, &log);
}

std::string WorldCities::target(const Settings& settings, const Log& log) {
    return checked(keys::targetCity, kFirstTarget, settings, &log);
}

std::string WorldCities::current(const Settings& settings) {
    return checked(keys::currentCity, kFirstCurrent, settings, nullptr);
}

std::string WorldCities::target(const Settings& settings) {
    return checked(keys::targetCity, kFirstTarget, settings, nullptr);
}

} // namespace toad
