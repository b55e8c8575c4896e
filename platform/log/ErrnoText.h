#pragma once

#include <string>

namespace toad {

// What a system error number means, in words ("No space left on device"). Safe on any thread,
// unlike std::strerror, whose text may live in one buffer that every thread shares: the list
// writer and the analytics check name their failures from their own threads.
std::string errnoText(int error);

} // namespace toad
