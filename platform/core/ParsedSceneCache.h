#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace toad {

// The scene and part files of a process, each parsed once: a later load of the same file takes
// the tree parsed before instead of parsing (and freeing) it again. The game's files do not
// change while it runs, but a file whose text did change is parsed anew, so what a load builds
// always follows the text it was given. One tree is kept per file, so the cache stays as large
// as the game's scenes. Parts are read on worker threads: the cache takes a lock.
class ParsedSceneCache {
  public:
    static ParsedSceneCache& instance();

    // The parsed text of the file at `path`, or null with the reason in `errors` (a fault is not
    // kept: the next load reports it again). `fileLabel` names the file in the messages.
    std::shared_ptr<const nlohmann::json> parseFile(const std::string& path, std::string_view text,
                                                    const std::string& fileLabel,
                                                    std::vector<std::string>& errors);
    // A text that is no file's (a test's, a tool's), parsed every time and kept nowhere.
    static std::shared_ptr<const nlohmann::json> parse(std::string_view text, const std::string& fileLabel,
                                                       std::vector<std::string>& errors);

  private:
    struct Entry {
        std::string text;
        std::shared_ptr<const nlohmann::json> root;
    };
    std::mutex m_lock;
    std::unordered_map<std::string, Entry> m_files; // by path
};

} // namespace toad
