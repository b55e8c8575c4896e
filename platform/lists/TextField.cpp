/*
 * Replaces the optional's string with a new copy of any text.
 */
#include "platform/lists/TextField.h"

namespace toad {

void setAnyText(std::optional<std::string>& out, std::string_view text) {
    out.emplace(text);
}

} // namespace toad
