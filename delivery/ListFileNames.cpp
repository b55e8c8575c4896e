/*
 * Builds the class names of generic list containers and takes the element class back out of such
 * names.
 */
#include "delivery/ListFileNames.h"

namespace toad::list_file {

namespace {
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
constexpr std::string_view kListSuffix = "]]";
} // namespace

std::string containerClass(std::string_view element) {
    return std::string(kListPrefix) + std::string(element) + ", " + std::string(kRecordLibrary) +
           std::string(kListSuffix);
}

std::optional<std::string_view> containerElement(std::string_view className) {
    if (!className.starts_with(kListPrefix) || !className.ends_with(kListSuffix)) {
        return std::nullopt;
    }
    std::string_view argument = className.substr(kListPrefix.size());
    argument.remove_suffix(kListSuffix.size());
    return argument.substr(0, argument.find(','));
}

} // namespace toad::list_file
