// Fuzz entry for the list-file reader: any bytes must be refused or read, never crash. Whatever is
// read must also survive the writer: the graph written, read and written again gives the same
// bytes, and the list written and read back is the same list. The straight load of plain files
// must load what the load through the graph loads, or nothing.

#include "delivery/ListFileDecoder.h"
#include "delivery/ListFileEncoder.h"
#include "delivery/ListFilePlainDecoder.h"
#include "platform/lists/GraphReader.h"
#include "platform/lists/GraphWriter.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

void checkGraphRoundTrip(const toad::ObjectGraph& graph) {
    const std::string written = toad::GraphWriter::write(graph);
    const auto again = toad::GraphReader::read(written);
    if (!std::holds_alternative<toad::ObjectGraph>(again) ||
        toad::GraphWriter::write(std::get<toad::ObjectGraph>(again)) != written) {
        std::abort();
    }
}

void checkListRoundTrip(const toad::AnyList& list) {
    const auto again = toad::ListFileDecoder::decode(toad::ListFileEncoder::encode(list));
    if (!std::holds_alternative<toad::AnyList>(again) || std::get<toad::AnyList>(again) != list) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<toad::AnyList> plain = toad::ListFilePlainDecoder::decode(bytes);
    const toad::AnyList* decoded = nullptr;
    const auto graph = toad::GraphReader::read(bytes);
    std::variant<toad::AnyList, toad::ListFault> list = toad::ListFault{};
    if (const auto* read = std::get_if<toad::ObjectGraph>(&graph)) {
        checkGraphRoundTrip(*read);
        list = toad::ListFileDecoder::fromGraph(*read);
        decoded = std::get_if<toad::AnyList>(&list);
        if (decoded != nullptr) {
            checkListRoundTrip(*decoded);
        }
    }
    if (plain && (decoded == nullptr || *plain != *decoded)) {
        std::abort();
    }
    return 0;
}
