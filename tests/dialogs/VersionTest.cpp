#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ui/Version.h"

namespace {

std::uint32_t Half(std::uint32_t high, std::uint32_t low) {
    return high << 16 | low;
}

TEST(VersionTest, TextShowsTheNumbersAsTheProjectGivesThem) {
    struct Case {
        std::uint32_t ms;
        std::uint32_t ls;
        std::u16string text;
    };
    const Case cases[] = {
        {Half(1, 0), Half(0, 0), u"Quarvel version 1.0.0"},
        {Half(1, 2), Half(3, 0), u"Quarvel version 1.2.3"},
        // Minor and third number never run together.
        {Half(1, 10), Half(0, 0), u"Quarvel version 1.10.0"},
        {Half(1, 1), Half(10, 0), u"Quarvel version 1.1.10"},
        // The fourth number only when there is one.
        {Half(1, 2), Half(3, 5), u"Quarvel version 1.2.3.5"},
        {0, 0, u"Quarvel version 0.0.0"},
        {Half(65535, 65535), Half(65535, 65535), u"Quarvel version 65535.65535.65535.65535"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VersionText(c.ms, c.ls), c.text);
    }
}

TEST(VersionTest, TheProgramCarriesTheBuildsVersionAndNotice) {
    EXPECT_EQ(VersionText(theVersion.productVersionMS, theVersion.productVersionLS),
              QUARVEL_EXPECTED_VERSION_TEXT);
    const std::size_t length = strnlen(theVersion.legalNotice, sizeof theVersion.legalNotice);
    ASSERT_LT(length, sizeof theVersion.legalNotice);
    EXPECT_GT(length, 0u);
    // The notice is Latin-1: the copyright sign is its one byte, never the
    // two bytes of UTF-8.
    EXPECT_NE(std::strchr(theVersion.legalNotice, '\xA9'), nullptr);
    EXPECT_EQ(std::strstr(theVersion.legalNotice, "\xC2\xA9"), nullptr);
    // The licence the repository's LICENSE gives, which distributions need.
    EXPECT_NE(std::strstr(theVersion.legalNotice, "GPL-3.0-or-later"), nullptr);

    utlVersion again;
    EXPECT_NE(again.Load(), 0);
    EXPECT_EQ(again.productVersionMS, theVersion.productVersionMS);
    EXPECT_EQ(again.productVersionLS, theVersion.productVersionLS);
}

}  // namespace
