#include "platform/core/ParsedSceneCache.h"

#include <optional>

namespace toad {

namespace {

using nlohmann::json;

// The loader walks objects in objects and values in values by recursion, so a file may nest its
// lists and objects only so deep; the real scenes stay far below.
constexpr int kMaxNesting = 256;

// Where the text opens a list or object deeper than kMaxNesting, if it does. Only valid JSON is
// read further, and for valid JSON this is its real nesting.
std::optional<std::size_t> firstTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNesting) {
                return i;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

} // namespace

// Never destroyed: freeing every parsed tree on the way out would only lengthen the exit.
ParsedSceneCache& ParsedSceneCache::instance() {
    static ParsedSceneCache* const cache = new ParsedSceneCache;
    return *cache;
}

std::shared_ptr<const json> ParsedSceneCache::parse(std::string_view text, const std::string& fileLabel,
                                                    std::vector<std::string>& errors) {
    if (const auto at = firstTooDeep(text)) {
        errors.push_back(fileLabel + ": lists and objects nested deeper than " + std::to_string(kMaxNesting) +
                         " levels (at byte " + std::to_string(*at) + ")");
        return nullptr;
    }
    try {
        return std::make_shared<const json>(json::parse(text));
    } catch (const json::exception& e) { // a syntax fault, or a number beyond a double (1e400)
        errors.push_back(fileLabel + ": not valid JSON: " + e.what());
        return nullptr;
    }
}

std::shared_ptr<const json> ParsedSceneCache::parseFile(const std::string& path, std::string_view text,
                                                        const std::string& fileLabel,
                                                        std::vector<std::string>& errors) {
    {
        const std::lock_guard hold(m_lock);
        const auto it = m_files.find(path);
        if (it != m_files.end() && it->second.text == text) {
            return it->second.root;
        }
    }
    // Parsed outside the lock, so that parts parse side by side.
    std::shared_ptr<const json> root = parse(text, fileLabel, errors);
    if (root != nullptr) {
        const std::lock_guard hold(m_lock);
        m_files[path] = Entry{std::string(text), root};
    }
    return root;
}

} // namespace toad
