/*
 * Checks GraphReader against streams made in three ways: by GraphWriter from graphs built in the
 * test, by StreamBuilder record by record, and from fixture files. Graphs are compared mostly by
 * writing them again, since equal bytes mean that everything the format carries was kept.
 * Malformed streams must give a ListFault whose text names the trouble. The small helpers at the
 * top follow values to objects, strings and arrays, so that the tests can state what they expect
 * of a graph in a line.
 */
#include "platform/lists/GraphReader.h"
#include "platform/lists/GraphWriter.h"
#include "tests/platform/lists/FixtureFiles.h"
#include "tests/platform/lists/StreamBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace toad {
namespace {

using testing::StreamBuilder;

// Reports a fault as a failed check and hands back an empty graph, because a function that returns
// a value cannot use the ASSERT macros.
ObjectGraph readOrFail(const std::string& bytes) {
    auto read = GraphReader::read(bytes);
    if (const auto* fault = std::get_if<ListFault>(&read)) {
        ADD_FAILURE() << fault->message("stream");
        return {};
    }
    return std::get<ObjectGraph>(std::move(read));
}

// An object value carries an index into the graph, the same number that addClass and addArray
// return. The check does not stop the lookup, so the value has to be an object.
const GraphObject& target(const ObjectGraph& graph, const GraphValue& value) {
    EXPECT_TRUE(value.isObject());
    return graph.object(value.index);
}

std::string_view textOf(const ObjectGraph& graph, const GraphValue& value) {
    EXPECT_TRUE(value.isString());
    return value.isString() ? graph.text(value) : std::string_view();
}

const GraphObject& rootObject(const ObjectGraph& graph) {
    return target(graph, graph.root());
}

std::span<const GraphValue> membersOf(const ObjectGraph& graph, const GraphValue& value) {
    return graph.members(*target(graph, value).asClass());
}

std::vector<ArrayObject::Entry> entriesOf(const ObjectGraph& graph, const ArrayObject& array) {
    const auto entries = graph.entries(array);
    return {entries.begin(), entries.end()};
}

// Entries are sparse: each carries its own index, and null slots have none. An array of length 4
// with entries 0 and 3 gives null for slot 1, since the loop finds no entry with that index. The
// null is static because a reference to it is returned.
const GraphValue& entryAt(const ObjectGraph& graph, const ArrayObject& array, std::int32_t index) {
    for (const auto& entry : graph.entries(array)) {
        if (entry.index == index) {
            return entry.value;
        }
    }
    static const GraphValue null;
    return null;
}

// A graph holds primitive values as raw bit patterns, so a double is put in and compared by its
// bits.
std::uint64_t bitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// An array record and its entries, to go into a graph by addArray.
struct ArrayBody {
    ArrayObject array;
    std::vector<ArrayObject::Entry> entries;
};

// Leaves the array type and the lower bound at their defaults; a case that needs others sets them
// on the result before adding it.
ArrayBody array(ArrayForm form, MemberType element, std::int32_t length,
                std::vector<ArrayObject::Entry> entries) {
    ArrayBody result;
    result.array.form = form;
    result.array.element = std::move(element);
    result.array.length = length;
    result.entries = std::move(entries);
    return result;
}

std::uint32_t addArray(ObjectGraph& graph, ArrayBody body, bool inPlace = false) {
    return graph.addArray(std::move(body.array), body.entries, inPlace);
}

const ArrayObject& arrayAt(const ObjectGraph& graph, const GraphValue& value) {
    const ArrayObject* array = graph.arrayOf(target(graph, value));
    EXPECT_NE(array, nullptr);
    static const ArrayObject none;
    return array != nullptr ? *array : none;
}

const ArrayObject& rootArrayOf(const ObjectGraph& graph) {
    return *graph.arrayOf(rootObject(graph));
}

struct FormCase {
    std::string name;
    std::function<ObjectGraph()> build;
    // Gets the graph that was read back, not the one from build, so it tests the reader's result.
    std::function<void(const ObjectGraph&)> check;
};

// Each graph goes through the writer and the reader; what the reader gives must be written to the
// very same bytes again, so the reader kept everything the format carried.
TEST(GraphReader, ReadsBackEveryRecordFormTheWriterProduces) {
    const std::vector<FormCase> cases = {
        {"untyped class records with primitive value records, reusing a layout",
         [] {
             ObjectGraph graph;
             const std::int32_t library = graph.addLibrary("Shapes");
             const std::uint32_t layout =
                 graph.addLayout({"Point", library, {"x", "label", "next"}, false, {}});
             // Added before the root, because the root's third member needs its index. Both
             // objects use one layout, so the second one written can refer back to the first
             // instead of repeating the member names.
             const std::uint32_t second = graph.addClass(layout, {GraphValue::int32(-3), {}, {}});
             graph.setRoot(GraphValue::object(graph.addClass(
                 layout, {GraphValue::int32(7), graph.addString("a"), GraphValue::object(second)})));
             return graph;
         },
         [](const ObjectGraph& graph) {
             // Two objects but one layout: reading a record that reuses a layout must not add
             // another.
             ASSERT_EQ(graph.layouts().size(), 1u);
             EXPECT_FALSE(graph.layout(0).typed);
             const auto root = graph.members(*rootObject(graph).asClass());
             EXPECT_EQ(root[0].asInt32(), 7);
             EXPECT_EQ(textOf(graph, root[1]), "a");
             EXPECT_EQ(membersOf(graph, root[2])[0].asInt32(), -3);
         }},
        {"untyped system class record",
         [] {
             ObjectGraph graph;
             const std::uint32_t layout =
                 graph.addLayout({"System.Tuple", std::nullopt, {"Item1"}, false, {}});
             // 1 << 40 does not fit in 32 bits, so a value cut to an Int32 would come back as 0.
             graph.setRoot(GraphValue::object(
                 graph.addClass(layout, {GraphValue::of(PrimitiveType::Int64, 1ull << 40)})));
             return graph;
         },
         [](const ObjectGraph& graph) {
             EXPECT_FALSE(graph.layout(0).library);
             EXPECT_EQ(graph.members(*rootObject(graph).asClass())[0].bits, 1ull << 40);
         }},
        {"typed members of every primitive type",
         [] {
             ObjectGraph graph;
             const std::int32_t library = graph.addLibrary("Numbers");
             // Each value is given as the raw bits of its type: Int16 0xFFFE is -2, SByte 0x80 is
             // -128 and Single 0x3F800000 is 1.0. The two Char values are code points of different
             // encoded length, 0x1F438 lying beyond the first 65536.
             const std::vector<std::pair<PrimitiveType, std::uint64_t>> values = {
                 {PrimitiveType::Boolean, 1},           {PrimitiveType::Byte, 0xFE},
                 {PrimitiveType::Char, 0x416},          {PrimitiveType::Char, 0x1F438},
                 {PrimitiveType::Double, bitsOf(-2.5)}, {PrimitiveType::Int16, 0xFFFE},
                 {PrimitiveType::Int32, 0x80000000},    {PrimitiveType::Int64, ~0ull},
                 {PrimitiveType::SByte, 0x80},          {PrimitiveType::Single, 0x3F800000},
                 {PrimitiveType::TimeSpan, 123456789},  {PrimitiveType::DateTime, 0x48D5E8F0C9A4B001},
                 {PrimitiveType::UInt16, 65535},        {PrimitiveType::UInt32, 0xFFFFFFFF},
                 {PrimitiveType::UInt64, 1ull << 63}};
             ClassLayout layout{"AllKinds", library, {}, true, {}};
             std::vector<GraphValue> members;
             for (const auto& [type, bits] : values) {
                 // The number comes from the members added so far, so names, types and values have
                 // to grow together: the fourth pair is called m3 and is found again as root[3].
                 layout.memberNames.push_back("m" + std::to_string(members.size()));
                 layout.memberTypes.push_back({BinaryType::Primitive, type, {}, 0});
                 members.push_back(GraphValue::of(type, bits));
             }
             layout.memberNames.push_back("price");
             layout.memberTypes.push_back({BinaryType::Primitive, PrimitiveType::Decimal, {}, 0});
             // The bits of a decimal stay 0, and its index points to the text in the graph's list
             // of decimals. The text is kept as written: 12.50 must not come back as 12.5.
             GraphValue price = GraphValue::of(PrimitiveType::Decimal, 0);
             price.index = graph.addDecimal("12.50");
             members.push_back(price);
             graph.setRoot(GraphValue::object(graph.addClass(graph.addLayout(std::move(layout)), members)));
             return graph;
         },
         [](const ObjectGraph& graph) {
             const auto root = graph.members(*rootObject(graph).asClass());
             EXPECT_EQ(root[3].bits, 0x1F438u);
             EXPECT_EQ(root[4].bits, bitsOf(-2.5));
             EXPECT_EQ(graph.decimals().at(root.back().index), "12.50");
         }},
        {"single-dimension arrays of every form, in place and referenced",
         [] {
             ObjectGraph graph;
             const MemberType int32{BinaryType::Primitive, PrimitiveType::Int32, {}, 0};
             const MemberType int16{BinaryType::Primitive, PrimitiveType::Int16, {}, 0};
             const MemberType text{BinaryType::String, PrimitiveType::Null, {}, 0};
             const std::uint32_t numbers = addArray(
                 graph,
                 array(ArrayForm::SinglePrimitive, int32, 3,
                       {{0, GraphValue::int32(1)}, {1, GraphValue::int32(2)}, {2, GraphValue::int32(3)}}),
                 true);
             const std::uint32_t strings =
                 addArray(graph, array(ArrayForm::SingleString, text, 4,
                                       {{0, graph.addString("x")}, {3, graph.addString("y")}}));
             // Entry indexes count from the start of the array whatever its lower bound: index 1
             // is the second of two slots, though the bound is 5.
             ArrayBody offset = array(ArrayForm::Binary, text, 2, {{1, graph.addString("z")}});
             offset.array.arrayType = BinaryArrayType::SingleOffset;
             offset.array.lowerBound = 5;
             const std::uint32_t offsetArray = addArray(graph, std::move(offset));
             const std::uint32_t shorts =
                 addArray(graph, array(ArrayForm::Binary, int16, 2,
                                       {{0, GraphValue::of(PrimitiveType::Int16, 7)},
                                        {1, GraphValue::of(PrimitiveType::Int16, 8)}}));
             // The root mixes references to the four arrays with a double held directly in slot 2.
             // Slot 5 gets no entry and has to come back as null.
             graph.setRoot(GraphValue::object(
                 addArray(graph, array(ArrayForm::SingleObject, {}, 6,
                                       {{0, GraphValue::object(numbers)},
                                        {1, GraphValue::object(strings)},
                                        {2, GraphValue::of(PrimitiveType::Double, bitsOf(0.5))},
                                        {3, GraphValue::object(offsetArray)},
                                        {4, GraphValue::object(shorts)}}))));
             return graph;
         },
         [](const ObjectGraph& graph) {
             const ArrayObject& root = rootArrayOf(graph);
             EXPECT_EQ(root.form, ArrayForm::SingleObject);
             EXPECT_EQ(root.length, 6);
             EXPECT_EQ(entriesOf(graph, arrayAt(graph, entryAt(graph, root, 0))).at(2).value.asInt32(), 3);
             const ArrayObject& strings = arrayAt(graph, entryAt(graph, root, 1));
             EXPECT_EQ(strings.form, ArrayForm::SingleString);
             EXPECT_EQ(textOf(graph, entryAt(graph, strings, 3)), "y");
             EXPECT_TRUE(entryAt(graph, strings, 1).isNull());
             EXPECT_EQ(entryAt(graph, root, 2).bits, bitsOf(0.5));
             EXPECT_EQ(arrayAt(graph, entryAt(graph, root, 3)).lowerBound, 5);
             EXPECT_EQ(entriesOf(graph, arrayAt(graph, entryAt(graph, root, 4))).at(1).value.bits, 8u);
             EXPECT_TRUE(entryAt(graph, root, 5).isNull());
         }},
        {"runs of nulls of both multiple-null kinds",
         [] {
             ObjectGraph graph;
             const GraphValue shared = graph.addString("s");
             // Of the 1000 slots only 0, 2 and 300 are filled, which leaves runs of 1, 297 and 699
             // nulls. A one-byte count ends at 255, so the two longer runs need a wider one.
             graph.setRoot(
                 GraphValue::object(addArray(graph, array(ArrayForm::SingleObject, {}, 1000,
                                                          {{0, shared}, {2, shared}, {300, shared}}))));
             return graph;
         },
         [](const ObjectGraph& graph) {
             const std::vector<ArrayObject::Entry> root = entriesOf(graph, rootArrayOf(graph));
             ASSERT_EQ(root.size(), 3u);
             EXPECT_EQ(root[1].index, 2);
             EXPECT_EQ(root[2].index, 300);
             EXPECT_EQ(root[0].value.index, root[2].value.index) << "one shared string";
         }},
    };
    for (const FormCase& form : cases) {
        SCOPED_TRACE(form.name);
        const std::string bytes = GraphWriter::write(form.build());
        const ObjectGraph graph = readOrFail(bytes);
        EXPECT_EQ(GraphWriter::write(graph), bytes);
        // Needed besides the comparison of bytes: a reader and a writer with matching mistakes
        // would still agree on those.
        form.check(graph);
    }
}

TEST(GraphReader, ResolvesForwardReferencesAndLibrariesBeforeTheirClass) {
    // The array has two slots. The first refers to object 3, which comes only after the array is
    // complete. The library record stands between the slots without filling one, so the box is the
    // second element. String 5 is the box's label, while string 3 is a record of its own at the
    // top level.
    const std::string bytes = StreamBuilder()
                                  .header()
                                  .objectArray(1, 2)
                                  .reference(3)
                                  .library(2, "Lib")
                                  .typedClass(4, "Box", {{"label"}}, 2)
                                  .string(5, "inside")
                                  .string(3, "later")
                                  .end()
                                  .bytes();
    const ObjectGraph graph = readOrFail(bytes);
    const ArrayObject& root = rootArrayOf(graph);
    EXPECT_EQ(textOf(graph, entryAt(graph, root, 0)), "later");
    const GraphObject& box = target(graph, entryAt(graph, root, 1));
    EXPECT_EQ(graph.layout(box.asClass()->layout).name, "Box");
    EXPECT_EQ(graph.findLibrary(*graph.layout(box.asClass()->layout).library)->name, "Lib");
    EXPECT_EQ(textOf(graph, graph.members(*box.asClass())[0]), "inside");
}

// Array 1 holds array 2 and so on, with a null in the innermost, so that `depth` arrays lie inside
// each other. Expects a depth of at least 1.
std::string nested(int depth) {
    StreamBuilder stream;
    stream.header();
    for (int i = 0; i < depth; ++i) {
        stream.objectArray(i + 1, 1);
    }
    stream.null();
    return stream.end().bytes();
}

struct Refusal {
    std::string name;
    std::string bytes;
    // Part of the expected fault text. The test searches for it, so the words around it are free
    // to change.
    std::string fault;
};

TEST(GraphReader, RefusesMalformedStreamsNamingTheFault) {
    const auto header = [](std::int32_t root = 1) { return StreamBuilder().header(root); };
    // Stops after the class record, so that the case adds the member values itself. Library 2
    // comes first because the class refers to it.
    const auto box = [](std::initializer_list<StreamBuilder::Member> members) {
        return StreamBuilder().header().library(2, "Lib").typedClass(1, "Box", members, 2);
    };
    // Some streams claim far more than they hold: 1'000'000'000 elements or 1'000'000 members in a
    // few bytes, which must be measured against the rest of the file. In the string length out of
    // range, four bytes of 0xFF give 28 bits and 0x7F adds seven, 35 in all, more than the 31 of a
    // positive Int32. An array of 3 can take neither a run of 4 nulls nor one of 0. The cycles are
    // one array that refers to itself and two that refer to each other.
    const std::vector<Refusal> cases = {
        {"empty file", "", "no stream header"},
        {"another format", "{\"items\": []}\n", "no stream header"},
        {"other version", StreamBuilder().byte(0).int32(1).int32(-1).int32(2).int32(0).end().bytes(),
         "format version 2.0"},
        {"no end record", header().string(1, "a").bytes(), "file ends before the end record"},
        {"bytes after the end", header().string(1, "a").end().byte(0).bytes(), "bytes after the end record"},
        {"dangling reference", header().objectArray(1, 1).reference(9).end().bytes(),
         "reference to object 9"},
        {"id used twice", header().objectArray(1, 2).string(2, "a").string(2, "b").end().bytes(),
         "object id 2 used twice"},
        {"id 0", header(0).string(0, "a").end().bytes(), "object id 0"},
        {"self reference", header().objectArray(1, 1).reference(1).end().bytes(), "cycle"},
        {"two-object cycle",
         header().objectArray(1, 1).reference(2).objectArray(2, 1).reference(1).end().bytes(), "cycle"},
        {"root not in the file", header(5).string(1, "a").end().bytes(), "root object 5"},
        {"overlong UTF-8", header().string(1, "\xC0\xAF").end().bytes(), "not valid UTF-8"},
        {"UTF-16 surrogate", header().string(1, "\xED\xA0\x80").end().bytes(), "not valid UTF-8"},
        {"cut UTF-8 sequence", header().string(1, "ok\xE2\x82").end().bytes(), "not valid UTF-8"},
        {"code point past U+10FFFF", header().string(1, "\xF4\x90\x80\x80").end().bytes(), "not valid UTF-8"},
        {"string length of six bytes",
         header().byte(6).int32(1).byte(0xFF).byte(0xFF).byte(0xFF).byte(0xFF).byte(0x7F).bytes(),
         "string length out of range"},
        {"string longer than the file", header().byte(6).int32(1).byte(100).byte('a').bytes(),
         "file ends inside a string of 100 bytes"},
        {"negative array length", header().objectArray(1, -1).end().bytes(), "negative array length"},
        {"primitive array longer than the file",
         header().byte(15).int32(1).int32(1'000'000'000).byte(9).end().bytes(),
         "exceeds the rest of the file"},
        {"null run past the array", header().objectArray(1, 3).nulls(4).end().bytes(), "run of 4 nulls"},
        {"null run of zero", header().objectArray(1, 3).nulls(0).end().bytes(), "run of 0 nulls"},
        {"null run in a class", box({{"a"}, {"b"}}).nulls(2).end().bytes(),
         "multiple-null record outside an array"},
        {"unknown record", header().objectArray(1, 1).byte(99).end().bytes(),
         "unknown record type 99 where a value is expected"},
        {"null at the top level", header().null().end().bytes(), "null record at the top level"},
        {"end inside an array", header().objectArray(1, 1).end().bytes(),
         "end record where a value is expected"},
        {"method call", header().byte(21).end().bytes(), "method call record at the top level"},
        {"string as a primitive value", header().objectArray(1, 1).byte(8).byte(18).end().bytes(),
         "unknown primitive type 18"},
        {"boolean byte 2",
         box({{"flag", BinaryType::Primitive, PrimitiveType::Boolean}}).byte(2).end().bytes(),
         "boolean byte 2"},
        {"array of rank 2",
         header().byte(7).int32(1).byte(2).int32(2).int32(1).int32(1).byte(2).end().bytes(), "rank 2"},
        {"library not in the file", header().typedClass(1, "Box", {}, 9).end().bytes(),
         "library 9 is not in the file"},
        {"library id used twice", header().library(2, "a").library(2, "b").end().bytes(),
         "library id 2 used twice"},
        {"layout of an unknown object", header().classWithId(1, 7).end().bytes(),
         "reuses the layout of object 7"},
        {"layout of a string", header().string(3, "s").classWithId(1, 3).end().bytes(),
         "reuses the layout of object 3"},
        {"member named twice", box({{"a"}, {"a"}}).end().bytes(), "member 'a' appears twice"},
        {"member count past the file",
         header().byte(2).int32(1).byte(1).byte('C').int32(1'000'000).end().bytes(),
         "member count 1000000 exceeds the rest of the file"},
        {"nesting too deep", nested(65), "nested more than 64 deep"},
    };
    for (const Refusal& refusal : cases) {
        SCOPED_TRACE(refusal.name);
        const auto read = GraphReader::read(refusal.bytes);
        ASSERT_TRUE(std::holds_alternative<ListFault>(read));
        EXPECT_NE(std::get<ListFault>(read).fault.find(refusal.fault), std::string::npos)
            << std::get<ListFault>(read).fault;
    }
    // The deepest nesting allowed, next to the refusal of 65 in the table, so the limit is held
    // from both sides.
    EXPECT_TRUE(std::holds_alternative<ObjectGraph>(GraphReader::read(nested(64))));
}

TEST(GraphReader, NamesTheByteOfTheFaultyRecord) {
    // The header takes 17 bytes (a record byte and four Int32), the array 9 (a record byte, its id
    // and its length) and the null 1, so the reference starts at 17 + 9 + 1 = 27, counted from 0.
    // The message has to point at the record that refers to object 9, although only the rest of
    // the file can show that the object is absent.
    const std::string bytes = StreamBuilder().header().objectArray(1, 2).null().reference(9).end().bytes();
    const ListFault fault = std::get<ListFault>(GraphReader::read(bytes));
    EXPECT_EQ(fault.message("Da.save"),
              "Da.save: refused list file: reference to object 9, which is not in the "
              "file at byte 27");
}

TEST(GraphReader, BoundsTheNumberOfRecords) {
    StreamBuilder stream;
    stream.header().objectArray(1, 20);
    for (int i = 0; i < 20; ++i) {
        stream.string(i + 2, "s");
    }
    const std::string bytes = stream.end().bytes();
    // The array and its strings make 21 records, more than the 10 allowed here. The same bytes are
    // read with the default limits below, which shows that the limit and not the stream causes the
    // refusal.
    const auto read = GraphReader::read(bytes, ReaderLimits{10, 64});
    ASSERT_TRUE(std::holds_alternative<ListFault>(read));
    EXPECT_NE(std::get<ListFault>(read).fault.find("more than 10 records"), std::string::npos);
    EXPECT_TRUE(std::holds_alternative<ObjectGraph>(GraphReader::read(bytes)));
}

// A load reads its graph in place, with strings pointing into the file's bytes: that graph must
// hold what a graph with its own copy of the text holds, down to the bytes it writes.
TEST(GraphReader, ReadingInPlaceGivesTheGraphACopyGives) {
    for (const std::string& name : testing::goodNrbfFixtures()) {
        SCOPED_TRACE(name);
        // Declared before both graphs and so destroyed after them; the one read in place would
        // otherwise point to freed text.
        const std::string bytes = testing::nrbfFixture(name + ".save");
        const auto copied = GraphReader::read(bytes);
        const auto inPlace = GraphReader::readBorrowing(bytes);
        ASSERT_TRUE(std::holds_alternative<ObjectGraph>(copied));
        ASSERT_TRUE(std::holds_alternative<ObjectGraph>(inPlace));
        EXPECT_EQ(GraphWriter::write(std::get<ObjectGraph>(inPlace)),
                  GraphWriter::write(std::get<ObjectGraph>(copied)));
    }
}

TEST(GraphReader, RefusesEveryTruncationOfAReferenceFile) {
    const std::string bytes = testing::nrbfFixture("tasks_mixed.save");
    // Runs from the empty prefix to the file without its last byte. The full length is left out,
    // as it is no truncation.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        ASSERT_TRUE(
            std::holds_alternative<ListFault>(GraphReader::read(std::string_view(bytes).substr(0, length))))
            << "prefix of " << length << " bytes";
    }
}

// Any single flipped bit is either refused or read as a graph that the writer turns into bytes
// which read back and write again identically.
TEST(GraphReader, SurvivesEveryBitFlipOfAReferenceFile) {
    const std::string original = testing::nrbfFixture("tasks_mixed.save");
    for (std::size_t at = 0; at < original.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            // A new copy for each flip, so that exactly one bit differs from the original.
            std::string bytes = original;
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
            auto read = GraphReader::read(bytes);
            if (const auto* graph = std::get_if<ObjectGraph>(&read)) {
                // The flipped bytes are no measure themselves, because a stream can be valid
                // without being laid out as the writer would do it. So the first writing is
                // compared with a second one made after reading it back. A refused stream needs no
                // further check.
                const std::string written = GraphWriter::write(*graph);
                auto again = GraphReader::read(written);
                ASSERT_TRUE(std::holds_alternative<ObjectGraph>(again)) << "byte " << at << " bit " << bit;
                ASSERT_EQ(GraphWriter::write(std::get<ObjectGraph>(again)), written)
                    << "byte " << at << " bit " << bit;
            }
        }
    }
}

} // namespace
} // namespace toad
