/*
 * Checks which strings count as addresses to open: plain http and https ones pass, while other
 * schemes, blanks, line breaks, a leading dash, an empty string and null are refused.
 */
#include "engine/platform/SdlDevice.h"

#include <gtest/gtest.h>

TEST(Device, OnlyWebAddressesReachTheBrowser) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"-https://example.com", false},
    };
    for (auto& c : cases)
        EXPECT_EQ(eng::isOpenableUrl(c.url), c.ok) << c.url;
    EXPECT_FALSE(eng::isOpenableUrl(nullptr));
}
