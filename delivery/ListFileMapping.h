#pragma once

#include "delivery/ListFileDecoder.h"
#include "delivery/ListFileNames.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace toad::list_file {

// What the two readers of list files share: the one that maps a file's object graph and the one
// that maps the records of a plain file straight.

// What a record class is to the game, by its class name whatever library the file names.
enum class Shape : std::uint8_t { Other, Item, Task, Status, Type, ItemList, TaskDataList };
Shape shapeOf(std::string_view className);

// The members a load takes from a list container and from an enumeration.
inline constexpr std::array<std::string_view, 2> kListMembers = {kListItems, kListSize};
inline constexpr std::array<std::string_view, 1> kEnumMembers = {kEnumValue};

// Where the members `names` are in `layout`, in that order; nothing when one is missing, and then
// `missing` names it.
template <std::size_t N>
std::optional<std::array<std::uint32_t, N>> findMembers(const ClassLayout& layout,
                                                        const std::array<std::string_view, N>& names,
                                                        std::string_view* missing = nullptr) {
    std::array<std::uint32_t, N> slots{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::optional<std::size_t> slot = layout.memberIndex(names[i]);
        if (!slot) {
            if (missing != nullptr) {
                *missing = names[i];
            }
            return std::nullopt;
        }
        slots[i] = static_cast<std::uint32_t>(*slot);
    }
    return slots;
}

// What a load has copied: objects the file shares load as copies, so a small file could unfold
// into a huge list. False once past ListFileDecoder's bounds.
struct LoadBudget {
    std::size_t entries = 0;
    std::size_t textBytes = 0;

    bool spendEntries(std::size_t count) {
        entries += count;
        return entries <= ListFileDecoder::kMaxEntries;
    }
    bool spendText(std::size_t bytes) {
        textBytes += bytes;
        return textBytes <= ListFileDecoder::kMaxTextBytes;
    }
};

} // namespace toad::list_file
