#include "platform/Display.h"

#include <gtest/gtest.h>

// Names of displays where no X server answers, and names that are no display at all.
TEST(Display, NoServerAndNoNameAreNotReachable)
{
    if (!XServerReachable(":9999"))
        GTEST_SKIP() << "built without libxcb: the check is left to Qt";
    for (const char *display : {":9999", ":9999.0", "unix:9999", "127.0.0.1:9999", "nonsense", ":", ""}) {
        SCOPED_TRACE(display);
        EXPECT_EQ(XServerReachable(display), std::optional<bool>(false));
    }
}
