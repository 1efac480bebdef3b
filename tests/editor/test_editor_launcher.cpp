// The launcher hands the opener one absolute path as a single argument, never
// through a shell, so no character of a file name can change what runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/launcher.h"
#include "test_folder.h"

namespace vantrelo {
namespace {

std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Launcher, PassesOneAbsolutePathToTheOpener) {
    const auto dir = test_support::fresh_test_folder("launcher");
    const auto bin = dir / "bin";
    std::filesystem::create_directories(bin);
    const auto record = dir / "arguments.txt";
    {
        // A stand-in opener that writes each argument on a line of its own.
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record.string()
               << ".part'\n"
               << "mv '" << record.string() << ".part' '" << record.string() << "'\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const char* old_path = std::getenv("PATH");
    const std::string saved = old_path ? old_path : "";
    setenv("PATH", (bin.string() + ":" + saved).c_str(), 1);

    const std::filesystem::path name = dir / "my comic; rm -rf $HOME `x`.pdf";
    const auto opened = platform::open_with_default_application(name);
    setenv("PATH", saved.c_str(), 1);
    ASSERT_TRUE(opened) << opened.error();

    for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(read_all(record), name.string() + "\n");
}

TEST(Launcher, AMissingOpenerIsAnError) {
    const auto dir = test_support::fresh_test_folder("launcher");
    const char* old_path = std::getenv("PATH");
    const std::string saved = old_path ? old_path : "";
    setenv("PATH", dir.string().c_str(), 1);
    const auto opened = platform::open_with_default_application(dir);
    setenv("PATH", saved.c_str(), 1);
    EXPECT_FALSE(opened);
}

}  // namespace
}  // namespace vantrelo
