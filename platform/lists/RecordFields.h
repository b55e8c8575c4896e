#pragma once

#include "platform/lists/ByteReader.h"
#include "platform/lists/ObjectGraph.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

namespace toad {

// What a reader needs of a class layout to read an object of it.
struct LayoutPlan {
    std::uint32_t members = 0;
    // Where the layout's bare types start in the reader's list of them: per member, the primitive
    // type of a member written without a record of its own, 0 for one written as a record.
    std::uint32_t bareTypes = 0;
    bool allBare = false;         // every member bare
    bool intsAndBooleans = false; // every member a bare int or boolean, as in an enumeration
};

// The fields of records that the readers of list files read alike - libraries, class layouts,
// array headers, member and element types - over a reader's cursor, keeping the libraries read so
// far. Each is read after the record's tag and id; a fault is refused at the record's offset.
class RecordFields {
  public:
    explicit RecordFields(ByteReader& in) : m_in(in) {}

    // A library record after its tag; an id used twice is refused. skipLibrary() only notes its id.
    Library library(std::size_t at);
    void skipLibrary(std::size_t at);
    bool knowsLibrary(std::int32_t id) const { return m_libraryIds.contains(id); }
    ClassLayout classLayout(RecordType type, std::size_t at);
    ArrayObject binaryArray(std::size_t at);
    ArrayObject singleArray(RecordType type, std::size_t at);
    // What arrayHeader() keeps of an array record: for a reader that wants no more than that.
    struct ArrayHeader {
        std::int32_t length = 0;
        bool primitives = false; // elements written bare
    };
    ArrayHeader arrayHeader(RecordType type, std::size_t at);
    BinaryType binaryType(std::size_t at);
    static PrimitiveType primitiveType(ByteReader& in, std::size_t at);

    // The plan of a layout, its bare types added to `bareTypes`.
    static LayoutPlan plan(const ClassLayout& layout, std::vector<std::uint8_t>& bareTypes);

  private:
    void readTypeInfo(BinaryType kind, std::size_t at, MemberType* type);
    void readBinaryArray(std::size_t at, ArrayObject& array, MemberType* element);
    std::int32_t libraryId(std::size_t at);
    std::int32_t length(std::size_t at);
    std::vector<MemberType> memberTypes(std::size_t count, std::size_t at);
    static void refuseDuplicateMembers(const ClassLayout& layout, std::size_t at);

    ByteReader& m_in;
    std::unordered_set<std::int32_t> m_libraryIds;
    std::optional<std::int32_t> m_lastLibrary; // one of m_libraryIds
};

} // namespace toad
