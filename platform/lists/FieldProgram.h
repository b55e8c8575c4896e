#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace toad {

// How the members of a class layout become the fields of one of the caller's records, for a reader
// that sets each field as it reads its member (PlainRecordReader::readFields): one step per member,
// in the layout's order, naming the field the member sets.
template <class Record> struct FieldProgram {
    struct Step {
        enum class Kind : std::uint8_t { Text, Int32, Boolean };

        Kind kind = Kind::Text;
        std::optional<std::string> Record::*text = nullptr;
        std::int32_t Record::*int32 = nullptr;
        bool Record::*boolean = nullptr;
    };

    std::vector<Step> steps;
};

} // namespace toad
