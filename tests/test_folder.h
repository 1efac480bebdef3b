/*
 * Gives the running test a directory of its own, emptied on each call, so a second call in one
 * test discards what the first left.
 */
#pragma once
// A fresh, empty folder for the running test: build/test-output/<area>/<suite>.<test>.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vantrelo::test_support {

inline std::filesystem::path fresh_test_folder(const std::string& area) {
    // Null while no test runs, so call this only from within a test.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::path(VANTRELO_TEST_OUTPUT_DIR) / area /
                                (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace vantrelo::test_support
