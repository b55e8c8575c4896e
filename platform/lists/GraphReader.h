#pragma once

#include "platform/lists/ListFault.h"
#include "platform/lists/ObjectGraph.h"

#include <cstddef>
#include <string_view>
#include <variant>

namespace toad {

struct ReaderLimits {
    std::size_t maxRecords = 1'000'000; // records plus primitive array elements
    std::size_t maxDepth = 64;          // records written inside records
};

// Reads a whole list file into an object graph, or says why the file is refused.
//
// The reader builds nothing but the graph: class records stay data, whatever their names. It never
// recurses (records nested in records go on an explicit work list), checks every length and count
// against the bytes that remain before it allocates, takes strings as strict UTF-8 only, requires
// the end record with nothing after it, and refuses references that dangle, ids used twice and
// references that form a cycle: a list file holds a tree of lists with shared leaves, never a loop.
class GraphReader {
  public:
    // The graph keeps a copy of the file for the text of its strings.
    static std::variant<ObjectGraph, ListFault> read(std::string_view bytes, const ReaderLimits& limits = {});
    // The graph's strings point into `bytes`, which must outlive it: for a caller that is done with
    // the graph before it lets go of the file, as a load that turns the graph into a list is.
    static std::variant<ObjectGraph, ListFault> readBorrowing(std::string_view bytes,
                                                              const ReaderLimits& limits = {});
};

} // namespace toad
