#include "platform/replay/Fingerprint.h"

#include "platform/files/DataFolder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace toad {

namespace {

void mix(std::uint64_t& hash, std::string_view bytes) {
    for (const unsigned char c : bytes) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    hash = (hash ^ 0xff) * 1099511628211ull; // ends each part, so that "ab"+"c" differs from "a"+"bc"
}

} // namespace

std::string fingerprintOfFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code code;
    for (std::filesystem::recursive_directory_iterator it(folder, code), end; !code && it != end;
         it.increment(code)) {
        if (it->is_regular_file(code)) {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    std::uint64_t hash = 14695981039346656037ull;
    for (const auto& file : files) {
        std::string error;
        mix(hash, std::filesystem::relative(file, folder, code).generic_string());
        mix(hash, readWholeFile(file, error).value_or(""));
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace toad
