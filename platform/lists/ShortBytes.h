#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace toad {

// Most of the text in list files is a few bytes long. Text of one to two words is reached by two
// overlapping word loads - its first word and its last - rather than a loop or a call, which cost
// more than the work on such text.

template <class Word> struct HeadTail {
    Word head = 0;
    Word tail = 0;
};

// The first and the last word of `size` bytes, sizeof(Word) <= size <= 2 * sizeof(Word).
template <class Word> HeadTail<Word> headTail(const char* bytes, std::size_t size) {
    HeadTail<Word> words;
    std::memcpy(&words.head, bytes, sizeof(Word));
    std::memcpy(&words.tail, bytes + size - sizeof(Word), sizeof(Word));
    return words;
}

template <class Word> void putHeadTail(char* out, std::size_t size, const HeadTail<Word>& words) {
    std::memcpy(out, &words.head, sizeof(Word));
    std::memcpy(out + size - sizeof(Word), &words.tail, sizeof(Word));
}

// Copies 4 to 16 bytes.
inline void copyShortBytes(char* out, const char* in, std::size_t size) {
    if (size >= 8) {
        putHeadTail(out, size, headTail<std::uint64_t>(in, size));
    } else {
        putHeadTail(out, size, headTail<std::uint32_t>(in, size));
    }
}

} // namespace toad
