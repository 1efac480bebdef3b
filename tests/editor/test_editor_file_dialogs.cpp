// What the native save dialog does with a typed name.
#include <gtest/gtest.h>

#include "platform/gtk_file_dialogs.h"

namespace vantrelo::platform {
namespace {

TEST(SaveDialog, TypedNameGainsTheFilterExtension) {
    const FileFilter project{"Vantrelo Project", {"vantrelo"}};
    struct Case {
        const char* typed;
        const char* written;
    };
    const Case cases[] = {
        {"/home/a/comic", "/home/a/comic.vantrelo"},     {"/home/a/comic.vantrelo", "/home/a/comic.vantrelo"},
        {"/home/a/comic.zip", "/home/a/comic.zip"},  // the user chose that name
        {"/home/a.b/comic", "/home/a.b/comic.vantrelo"}, {"/home/a/.hidden", "/home/a/.hidden.vantrelo"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(with_default_extension(c.typed, project).string(), c.written) << c.typed;
    EXPECT_EQ(with_default_extension("/x/page", FileFilter{"PNG", {}}).string(), "/x/page");
}

}  // namespace
}  // namespace vantrelo::platform
