/*
 * Hashes bytes with FNV-1a and builds folder fingerprints on top of it. fingerprintOfFolder()
 * looks in a process-wide map and on a miss has fingerprintNow() list, sort and hash the files.
 */
#include "platform/replay/Fingerprint.h"

#include "platform/files/DataFolder.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace toad {

namespace {

constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Ends each part, so that "ab" then "c" differs from "a" then "bc".
void mix(std::uint64_t& hash, std::string_view bytes) {
    // The extra 0xff step changes the hash even after an empty part.
    hash = (fnv1a(bytes, hash) ^ 0xff) * kFnvPrime;
}

std::string fingerprintNow(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code code;
    for (std::filesystem::recursive_directory_iterator it(folder, code), end; !code && it != end;
         it.increment(code)) {
        if (it->is_regular_file(code)) {
            files.push_back(it->path());
        }
    }
    // Directory iteration has no set order, so without sorting equal folders could hash
    // differently.
    std::sort(files.begin(), files.end());
    std::uint64_t hash = kFnvOffsetBasis;
    for (const auto& file : files) {
        std::string error;
        // Relative, with forward slashes, so the folder's own location doesn't count.
        mix(hash, std::filesystem::relative(file, folder, code).generic_string());
        // An unreadable file is hashed as an empty one.
        mix(hash, readWholeFile(file, error).value_or(""));
    }
    return hexDigits(hash);
}

} // namespace

std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash) {
    for (const unsigned char c : bytes) {
        hash = (hash ^ c) * kFnvPrime;
    }
    return hash;
}

std::string hexDigits(std::uint64_t hash) {
    // Sixteen digits and the terminating null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Engines of their own (a replay watched, a ghost) ask too, some on other threads (tests' bots).
std::string fingerprintOfFolder(const std::filesystem::path& folder) {
    static std::mutex guard;
    static std::map<std::filesystem::path, std::string> known;
    // Held during the hashing too, so a second thread waits for the result instead of repeating
    // the work.
    const std::lock_guard lock(guard);
    auto found = known.find(folder);
    if (found == known.end()) {
        found = known.emplace(folder, fingerprintNow(folder)).first;
    }
    return found->second;
}

} // namespace toad
