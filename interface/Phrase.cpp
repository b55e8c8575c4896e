/*
 * Picks one of the two texts and copies it into an owned string.
 */
#include "interface/Phrase.h"

#include "interface/DisplayLanguage.h"

namespace toad {

std::string Phrase::in(const Settings& settings) const {
    return std::string(DisplayLanguage::isRussian(settings) ? ru : en);
}

} // namespace toad
