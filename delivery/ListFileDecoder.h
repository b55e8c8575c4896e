#pragma once

#include "delivery/AnyList.h"
#include "platform/lists/GraphReader.h"

#include <string_view>
#include <variant>

namespace toad {

// Reads the list of items or tasks out of a list file's object graph.
//
// Only the list container, "Item", "TaskData" and its two enumerations are made from the graph,
// matched by class name whatever library the file names. The container's members are taken by
// name; an array longer than "_size" gives "_size" elements, and null entries inside it stay null.
// Objects the file shares (strings, items in two lists) load as independent copies; since copying
// could multiply a small file many times over, a load is bounded in entries and text.
class ListFileDecoder {
  public:
    static constexpr std::size_t kMaxEntries = 1 << 16;
    static constexpr std::size_t kMaxTextBytes = std::size_t(16) << 20;

    static std::variant<AnyList, ListFault> decode(std::string_view bytes);
    static std::variant<AnyList, ListFault> fromGraph(const ObjectGraph& graph);
};

} // namespace toad
