#pragma once

#include "platform/files/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace toad::testing {

// The list files written by the reference writer, with their expected JSON.
inline std::filesystem::path nrbfFixtures() {
    return std::filesystem::path(TOAD_LIST_FIXTURES_DIR);
}

inline std::string fixtureBytes(const std::filesystem::path& file) {
    std::string error;
    std::optional<std::string> bytes = readWholeFile(file, error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or(std::string());
}

inline std::string nrbfFixture(std::string_view relative) {
    return fixtureBytes(nrbfFixtures() / relative);
}

// Names (without ".save") of the fixtures that must load.
inline std::vector<std::string> goodNrbfFixtures() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(nrbfFixtures())) {
        if (entry.path().extension() == ".save") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace toad::testing
