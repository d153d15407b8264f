/*
 * Checks Base64 in both directions over the same table, and that malformed text yields no value
 * instead of a partial result.
 */
#include "platform/os/Base64.h"

#include <gtest/gtest.h>

TEST(Base64, EncodesTheStandardAlphabetWithPadding) {
    // The bytes fb ff split into the 6-bit values 62, 63 and 60, which covers the two symbols '+'
    // and '/' before the final '8'.
    const struct {
        std::string clear, encoded;
    } cases[] = {
        {"",           ""                },
        {"f",          "Zg=="            },
        {"fo",         "Zm8="            },
        {"foo",        "Zm9v"            },
        {"foob",       "Zm9vYg=="        },
        {"\xfb\xff",   "+/8="            },
        {"user:pa:ss", "dXNlcjpwYTpzcw=="}
    };
    for (const auto& c : cases) {
        EXPECT_EQ(os::Base64Encode(c.clear), c.encoded);
        const auto back = os::Base64Decode(c.encoded);
        ASSERT_TRUE(back.has_value()) << c.encoded;
        EXPECT_EQ(std::string(back->begin(), back->end()), c.clear);
    }
}

TEST(Base64, RefusesTextThatIsNotBase64) {
    for (const char* bad : {"Zg=", "Z g=", "Zm9v\n", "Zg=a", "=Zg=", "Zm*v", "Z==="})
        EXPECT_FALSE(os::Base64Decode(bad).has_value()) << bad;
}
