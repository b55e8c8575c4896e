/*
 * Throws each refusal as a FormatError; the form with a number joins its text, then calls the
 * other.
 */
#include "platform/lists/ListFault.h"

namespace toad {

void refuse(std::size_t offset, std::string fault) {
    throw FormatError(ListFault{std::move(fault), offset});
}

void refuse(std::size_t offset, std::string_view before, std::int64_t number, std::string_view after) {
    refuse(offset, std::string(before) + std::to_string(number) + std::string(after));
}

} // namespace toad
