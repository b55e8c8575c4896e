#pragma once

#include "delivery/AnyList.h"
#include "platform/lists/ObjectGraph.h"

#include <string>

namespace toad {

// Turns a list of items or tasks into the object graph of a list file, and into its bytes.
//
// Each list is a generic list container (a system class) whose array has the capacity a list grown
// one element at a time has (0, then 4, doubling), so files match those the game always wrote.
// Every string is its own string record: loaded lists never share strings, and neither do the files.
class ListFileEncoder {
  public:
    static ObjectGraph toGraph(const ItemList& list);
    static ObjectGraph toGraph(const TaskDataList& list);

    static std::string encode(const ItemList& list);
    static std::string encode(const TaskDataList& list);
    static std::string encode(const AnyList& list);
};

} // namespace toad
