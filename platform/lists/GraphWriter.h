#pragma once

#include "platform/lists/ObjectGraph.h"

#include <string>

namespace toad {

// Writes an object graph as a list file, in the order the format's reference writer uses: the
// header, the root, then every referenced object once, breadth first. Objects are numbered afresh
// in that order. Strings and in-place objects are written where first used and referenced after;
// each class layout is written in full with its first object, later objects reuse it; a library
// record comes right before the first record that names it; runs of null array entries become
// null or multiple-null records; the end record closes the stream.
class GraphWriter {
  public:
    static std::string write(const ObjectGraph& graph);
};

} // namespace toad
