/*
 * Reads the stored language and lets the int overload judge it.
 */
#include "interface/DisplayLanguage.h"

#include "state/SettingsKeys.h"

namespace toad {

bool DisplayLanguage::isRussian(const Settings& settings) {
    return isRussian(keys::language.get(settings));
}

} // namespace toad
