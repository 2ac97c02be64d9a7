// Where a test's pictures go: PARTYLINE_SCREENSHOT_DIR when it is set, so a developer can keep
// them for a look, else the test's temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace test {

inline std::string shotPath(const std::string& name) {
    const char* dir = std::getenv("PARTYLINE_SCREENSHOT_DIR");
    std::filesystem::path base = dir && *dir ? dir : ::testing::TempDir();
    return (base / name).string();
}

} // namespace test
