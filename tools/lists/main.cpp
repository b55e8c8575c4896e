// toad-lists: shows a list file as JSON, or writes one from JSON.
//
//   toad-lists dump FILE    prints the list in FILE as JSON on standard output
//   toad-lists write FILE   reads the JSON of a list on standard input and writes FILE
//
// A dump only reads and runs beside a game. A write into a game's data folder waits for no game:
// while one is using the folder it is refused, since the game would overwrite it or load half of
// its changes.
//
// Exit status: 0 done, 1 refused file or bad JSON, 2 bad usage.

#include "delivery/ListFileDecoder.h"
#include "delivery/ListFileEncoder.h"
#include "delivery/ListJson.h"
#include "platform/files/CommitJournal.h"
#include "platform/files/DataFolder.h"
#include "platform/files/DataFolderLock.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

constexpr int kDone = 0;
constexpr int kRefused = 1;
constexpr int kBadUsage = 2;

int usage() {
    std::cerr << "usage: toad-lists dump FILE\n"
                 "       toad-lists write FILE < list.json\n";
    return kBadUsage;
}

int dump(const std::string& file) {
    std::string error;
    const std::optional<std::string> bytes = toad::readWholeFile(file, error);
    if (!bytes) {
        std::cerr << "toad-lists: " << error << "\n";
        return kRefused;
    }
    const auto decoded = toad::ListFileDecoder::decode(*bytes);
    if (const auto* fault = std::get_if<toad::ListFault>(&decoded)) {
        std::cerr << fault->message(file) << "\n";
        return kRefused;
    }
    std::cout << toad::ListJson::toJson(std::get<toad::AnyList>(decoded)).dump(2) << "\n";
    return kDone;
}

int write(const std::string& file) {
    const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    nlohmann::ordered_json document;
    try {
        document = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::exception& error) { // a syntax fault, or a number beyond a double
        std::cerr << "toad-lists: standard input is not JSON: " << error.what() << "\n";
        return kRefused;
    }
    const auto list = toad::ListJson::fromJson(document);
    if (const auto* error = std::get_if<std::string>(&list)) {
        std::cerr << "toad-lists: " << *error << "\n";
        return kRefused;
    }
    std::string error;
    const std::filesystem::path path(file);
    toad::DataFolderLock::Refusal refusal{};
    const auto lock = toad::DataFolderLock::takeIfUsed(
        path.has_parent_path() ? path.parent_path() : std::filesystem::path("."), refusal, error);
    if (!lock) {
        std::cerr << "toad-lists: " << error << "\n";
        return kRefused;
    }
    // The game puts an interrupted save in place at its next start, over what is written now.
    const std::filesystem::path journal =
        (path.has_parent_path() ? path.parent_path() : std::filesystem::path(".")) /
        toad::CommitJournal::kFileName;
    if (std::error_code ignored; std::filesystem::exists(std::filesystem::symlink_status(journal, ignored))) {
        std::cerr << "toad-lists: " << journal.string()
                  << " holds a save the game was stopped in the middle of; start the game once to finish it, "
                     "then write\n";
        return kRefused;
    }
    if (!toad::writeFileAtomically(file, toad::ListFileEncoder::encode(std::get<toad::AnyList>(list)),
                                   error)) {
        std::cerr << "toad-lists: " << error << "\n";
        return kRefused;
    }
    return kDone;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return usage();
    }
    const std::string_view command = argv[1];
    if (command == "dump") {
        return dump(argv[2]);
    }
    if (command == "write") {
        return write(argv[2]);
    }
    return usage();
}
