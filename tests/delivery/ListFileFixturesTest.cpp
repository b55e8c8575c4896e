/*
 * Checks the list file codec against stored fixture files. Good files are decoded and compared
 * with their JSON, and their lists are encoded again and compared as lists or as bytes. Bad files
 * must give a known fault, and damaged ones either a fault or a list that still survives encoding
 * and decoding.
 */
#include "delivery/ListFileDecoder.h"
#include "delivery/ListFileEncoder.h"
#include "delivery/ListJson.h"
#include "platform/lists/GraphWriter.h"
#include "tests/platform/lists/FixtureFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace toad {
namespace {

using testing::nrbfFixture;

// ADD_FAILURE doesn't stop the test: the caller goes on with a default AnyList, but the test stays
// failed even if a later comparison of two such lists happens to pass.
AnyList decodeOrFail(std::string_view bytes) {
    auto decoded = ListFileDecoder::decode(bytes);
    if (const auto* fault = std::get_if<ListFault>(&decoded)) {
        ADD_FAILURE() << fault->message("list");
        return {};
    }
    return std::get<AnyList>(std::move(decoded));
}

TEST(ListFileFixtures, EveryReferenceFileLoadsToExactlyItsJson) {
    for (const std::string& name : testing::goodNrbfFixtures()) {
        SCOPED_TRACE(name);
        // ordered_json keeps members in file order and compares them in that order, so toJson must
        // also emit its members in the order of the fixture.
        const auto expected = nlohmann::ordered_json::parse(nrbfFixture(name + ".json"));
        EXPECT_EQ(ListJson::toJson(decodeOrFail(nrbfFixture(name + ".save"))), expected);
    }
}

TEST(ListFileFixtures, EveryReferenceListWrittenByOurWriterReadsBackEqual) {
    for (const std::string& name : testing::goodNrbfFixtures()) {
        SCOPED_TRACE(name);
        const AnyList list = decodeOrFail(nrbfFixture(name + ".save"));
        EXPECT_EQ(decodeOrFail(ListFileEncoder::encode(list)), list);
    }
}

// Where the reference writer shared no string and the capacity is the usual one, our file is its
// file: the strongest sign that the reference reader takes ours.
// A save writes a graph that borrows the list's strings; the public graph copies them. Both must
// come out as the same file.
TEST(ListFileFixtures, SavingWritesWhatTheListsGraphWrites) {
    for (const std::string& name : testing::goodNrbfFixtures()) {
        SCOPED_TRACE(name);
        const AnyList list = decodeOrFail(nrbfFixture(name + ".save"));
        const std::string saved = ListFileEncoder::encode(list);
        // toGraph takes a typed list, so the visit picks the alternative that the AnyList holds.
        const std::string written = std::visit(
            [](const auto& typed) { return GraphWriter::write(ListFileEncoder::toGraph(typed)); }, list);
        EXPECT_EQ(saved, written);
    }
}

TEST(ListFileFixtures, OurFilesEqualTheReferenceWritersByteForByte) {
    for (const char* name :
         {"items_one", "items_empty", "items_capacity", "items_capacity17", "tasks_null_lists"}) {
        SCOPED_TRACE(name);
        const std::string bytes = nrbfFixture(std::string(name) + ".save");
        EXPECT_EQ(ListFileEncoder::encode(decodeOrFail(bytes)), bytes);
    }
}

TEST(ListFileFixtures, RefusesTheBadReferenceFiles) {
    // Each text is searched for within message(), which is also given the file's name. The offsets
    // pin where decoding stops, so a changed fixture or wording needs its row changed too.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"truncated", "file ends inside a string of 13 bytes at byte 938"},
        {"not_nrbf", "not a list file: no stream header at byte 0"},
        {"trailing_bytes", "bytes after the end record at byte 439"},
        {"list_of_string", "the root is a list of System.String, not of Item or TaskData"},
        {"item_not_list", "the root is class 'Item', not a list of Item or TaskData"},
    };
    for (const auto& [name, fault] : cases) {
        SCOPED_TRACE(name);
        const auto decoded = ListFileDecoder::decode(nrbfFixture("bad/" + name + ".save"));
        // Must stop here on a list, since std::get for the other alternative would throw.
        ASSERT_TRUE(std::holds_alternative<ListFault>(decoded));
        EXPECT_NE(std::get<ListFault>(decoded).message(name).find(fault), std::string::npos)
            << std::get<ListFault>(decoded).message(name);
    }
}

TEST(ListFileFixtures, EveryBitFlipIsRefusedOrReadsAsAListThatRoundTrips) {
    const std::string original = nrbfFixture("tasks_mixed.save");
    for (std::size_t at = 0; at < original.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string bytes = original;
            // The xor is done in int and cast back to char: 0x41 with bit 1 becomes 0x43. Such a
            // flip inside a text can leave a valid file, so the result is held to its own round
            // trip, not to the original list.
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
            const auto decoded = ListFileDecoder::decode(bytes);
            if (const auto* list = std::get_if<AnyList>(&decoded)) {
                ASSERT_EQ(decodeOrFail(ListFileEncoder::encode(*list)), *list)
                    << "byte " << at << " bit " << bit;
            }
        }
    }
}

} // namespace
} // namespace toad
