#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>

#include "StoreTestSupport.h"
#include "store/Registry.h"

namespace {

std::string Symbols(std::initializer_list<int> values) {
    std::string text;
    for (int value : values) {
        text += utlRegistry::ALPHABET[value];
    }
    return text;
}

// The decoded text of textBuffer as UTF-16 units, up to its terminator.
std::u16string DecodedText(const utlRegistry& registry) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < sizeof registry.textBuffer; i += 2) {
        char16_t unit =
            static_cast<char16_t>(static_cast<unsigned char>(registry.textBuffer[i]) |
                                  static_cast<unsigned char>(registry.textBuffer[i + 1]) << 8);
        if (unit == 0) {
            break;
        }
        text += unit;
    }
    return text;
}

}  // namespace

TEST(Encoding, AlphabetHas64DistinctPrintableSymbols) {
    std::string alphabet = utlRegistry::ALPHABET;
    ASSERT_EQ(alphabet.size(), 64u);
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        EXPECT_TRUE(alphabet[i] > 0x20 && alphabet[i] < 0x7F) << i;
        EXPECT_EQ(alphabet.find(alphabet[i]), i) << "repeated " << alphabet[i];
        // None may change how a settings line reads.
        EXPECT_EQ(std::string("=#[]@;\\\"").find(alphabet[i]), std::string::npos) << alphabet[i];
    }
}

TEST(Encoding, NameIsSixBitGroupsOfItsUnitsMostSignificantFirst) {
    StoreFolder store;
    utlRegistry registry(store.path);
    struct Case {
        const char16_t* name;
        std::string symbols;
    } cases[] = {
        {u"", ""},
        // 0x0040: 000000 000100, and the four zero bits left are dropped.
        {u"@", Symbols({0, 4})},
        // 0x0041: 000000 000100, and the four bits 0001 left make 000100.
        {u"A", Symbols({0, 4, 4})},
        // 0xFFFF 0x0004: 111111 111111 111100 000000 000001, two zero bits dropped.
        {u"\uFFFF\u0004", Symbols({63, 63, 60, 0, 1})},
        // 0xFFFF 0x0001: 111111 111111 111100 000000 000000, and 01 makes 010000.
        {u"\uFFFF\u0001", Symbols({63, 63, 60, 0, 0, 16})},
        // 0x0061 0x0062 0x0063: 48 bits, eight symbols.
        {u"abc", Symbols({0, 6, 4, 0, 24, 32, 1, 35})},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(registry.EncodeName(c.name, {}), 1);
        EXPECT_EQ(std::string(registry.valueName), c.symbols);
    }
    // 'n' is 0x006E: its last two and four bits are never zero.
    for (std::size_t units = 1; units <= 191; units += 19) {
        std::u16string name(units, u'n');
        ASSERT_EQ(registry.EncodeName(name.c_str(), {}), 1);
        EXPECT_EQ(std::strlen(registry.valueName), units * 16 / 6 + (units % 3 != 0)) << units;
    }
    std::u16string tooLong(192, u'n');
    EXPECT_EQ(registry.EncodeName(tooLong.c_str(), {}), 0);
    EXPECT_EQ(registry.valueName[0], 0);
}

// Names that differ only in the low bits of their last unit: boards named
// with a trailing digit, numbered values, one-letter names.
TEST(Encoding, NamesDifferingOnlyInTheirLastBitsStayApart) {
    StoreFolder store;
    utlRegistry registry(store.path);
    std::set<std::string> seen;
    std::size_t count = 0;
    for (const char16_t* prefix : {u"", u"k", u"name l0 d0 n00 oTorus ", u"Torus", u"ab"}) {
        for (char16_t last = u'0'; last <= u'z'; ++last) {
            std::u16string name = std::u16string(prefix) + last;
            ASSERT_EQ(registry.EncodeName(name.c_str(), {}), 1);
            seen.insert(registry.valueName);
            ++count;
        }
    }
    // Also against names one unit shorter or longer.
    for (const char16_t* name : {u"k", u"k00", u"Torus", u"Torus00"}) {
        ASSERT_EQ(registry.EncodeName(name, {}), 1);
        seen.insert(registry.valueName);
        ++count;
    }
    EXPECT_EQ(seen.size(), count - 1);  // "k" is in both lists
}

TEST(Encoding, TextIsItsLittleEndianBytesAndTerminatorInSixBitGroups) {
    StoreFolder store;
    utlRegistry registry(store.path);
    struct Case {
        const char16_t* text;
        std::string symbols;
    } cases[] = {
        // 00 00: 000000 000000, four bits dropped.
        {u"", Symbols({0, 0})},
        // 41 00 00 00: 010000 010000 000000 000000 000000, two bits dropped.
        {u"A", Symbols({16, 16, 0, 0, 0})},
        // 34 12 00 00: 001101 000001 001000 000000 000000.
        {u"\u1234", Symbols({13, 1, 8, 0, 0})},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(registry.EncodeText(c.text), 1);
        EXPECT_EQ(std::string(registry.textBuffer), c.symbols);
        registry.DecodeText(c.symbols.c_str());
        EXPECT_EQ(DecodedText(registry), c.text);
    }
    std::u16string longest(190, u'\uFFFF');
    ASSERT_EQ(registry.EncodeText(longest.c_str()), 1);
    EXPECT_EQ(std::strlen(registry.textBuffer), 509u);
    std::u16string tooLong(191, u't');
    EXPECT_EQ(registry.EncodeText(tooLong.c_str()), 0);
    EXPECT_EQ(registry.textBuffer[0], 0);
}

TEST(Encoding, DecodingAnEncodedTextGivesItBack) {
    StoreFolder store;
    utlRegistry registry(store.path);
    unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (int round = 0; round < 2000; ++round) {
        std::u16string text(random() % 191, u'x');
        for (char16_t& unit : text) {
            // Mostly the whole range, sometimes units with a zero byte.
            switch (random() % 4) {
                case 0:
                    unit = static_cast<char16_t>(1 + random() % 0xFF);
                    break;
                case 1:
                    unit = static_cast<char16_t>((1 + random() % 0xFF) << 8);
                    break;
                default:
                    unit = static_cast<char16_t>(1 + random() % 0xFFFF);
                    break;
            }
        }
        ASSERT_EQ(registry.EncodeText(text.c_str()), 1);
        std::string symbols = registry.textBuffer;
        ASSERT_TRUE(IsSymbols(symbols));
        registry.DecodeText(symbols.c_str());
        ASSERT_EQ(DecodedText(registry), text)
            << "round " << round << ", " << text.size() << " units";
    }
}

TEST(Encoding, DecodingForeignInputStaysInsideTheBuffer) {
    StoreFolder store;
    utlRegistry registry(store.path);
    // Bytes outside the alphabet count as zero bits.
    registry.DecodeText("!!\x01\xff");
    EXPECT_EQ(DecodedText(registry), u"");
    // Far more symbols than a stored text may have: the output is cut and
    // still ends in zeros inside the buffer.
    std::string many(4000, utlRegistry::ALPHABET[63]);
    registry.DecodeText(many.c_str());
    for (std::size_t i = sizeof registry.textBuffer - 4; i < sizeof registry.textBuffer - 1; ++i) {
        EXPECT_EQ(registry.textBuffer[i], 0) << i;
    }
    EXPECT_EQ(DecodedText(registry).size(), (sizeof registry.textBuffer - 4) / 2);
}
