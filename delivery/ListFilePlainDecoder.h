#pragma once

#include "delivery/AnyList.h"

#include <optional>
#include <string_view>

namespace toad {

// Reads the list of a list file straight from its records, without its object graph, when the file
// is of the plain forms (see PlainRecordReader) and laid out as the writers of list files lay it
// out: every object after the record that first refers to it, breadth first, and no object shared
// but strings. Such a file gives what ListFileDecoder::fromGraph gives for its graph; any other
// file, or one that fromGraph would refuse, gives nothing, for ListFileDecoder to read through the
// graph, which names the fault.
class ListFilePlainDecoder {
  public:
    static std::optional<AnyList> decode(std::string_view bytes);
};

} // namespace toad
