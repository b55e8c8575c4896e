#include "platform/core/SharedLibrary.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <string>

namespace toad {
namespace {

// A library that is not installed, or one without the function asked for, says which: the line a
// player with a broken installation reads.
TEST(SharedLibrary, AMissingLibraryOrFunctionIsNamed) {
    std::string error;
    EXPECT_EQ(SharedLibrary::open("libtoad-no-such-library.so.0", error), nullptr);
    EXPECT_NE(error.find("cannot load libtoad-no-such-library.so.0"), std::string::npos) << error;

    const auto mixer = SharedLibrary::open("libSDL2_mixer-2.0.so.0", error);
    ASSERT_NE(mixer, nullptr) << error;
    decltype(&Mix_Linked_Version) version = nullptr;
    ASSERT_TRUE(mixer->bind(version, "Mix_Linked_Version", error)) << error;
    EXPECT_EQ(version()->major, SDL_MIXER_MAJOR_VERSION);
    EXPECT_FALSE(mixer->bind(version, "Mix_NoSuchFunction", error));
    EXPECT_EQ(version, nullptr);
    EXPECT_EQ(error, "libSDL2_mixer-2.0.so.0 has no Mix_NoSuchFunction");
}

} // namespace
} // namespace toad
