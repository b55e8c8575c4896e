#include "platform/log/ErrnoText.h"

#include <cstring>

namespace toad {

namespace {

// glibc's strerror_r returns the text, which may or may not be in the buffer; the standard form
// (musl, the browser's C library) fills the buffer and returns 0.
[[maybe_unused]] std::string fromStrerror(const char* text, const char*, int) {
    return text;
}

[[maybe_unused]] std::string fromStrerror(int result, const char* buffer, int error) {
    return result == 0 ? std::string(buffer) : "error " + std::to_string(error);
}

} // namespace

std::string errnoText(int error) {
    char buffer[256] = "";
    return fromStrerror(strerror_r(error, buffer, sizeof buffer), buffer, error);
}

} // namespace toad
