// Fuzz entry for the list-file reader: any bytes must be refused or read, never crash. Whatever is
// read must also survive the writer: the graph written, read and written again gives the same
// bytes, and the list written and read back is the same list.

#include "delivery/ListFileDecoder.h"
#include "delivery/ListFileEncoder.h"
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
    const auto graph = toad::GraphReader::read(bytes);
    if (const auto* read = std::get_if<toad::ObjectGraph>(&graph)) {
        checkGraphRoundTrip(*read);
        const auto list = toad::ListFileDecoder::fromGraph(*read);
        if (const auto* decoded = std::get_if<toad::AnyList>(&list)) {
            checkListRoundTrip(*decoded);
        }
    }
    return 0;
}
