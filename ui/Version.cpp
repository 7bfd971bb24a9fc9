/*
 * Packs the build's four version numbers into two 32-bit words and copies in its legal notice
 * while theVersion is constructed. The two formatting functions unpack words passed as arguments
 * and never read theVersion. VersionText adds its prefix to what VersionNumber returns.
 */
#include "ui/Version.h"

#include <cstring>

#include "VersionInfo.h"

// Load packs two parts into a word: a low part above 0xFFFF would spill into the high one, and a
// high part would lose its top bits in the shift.
static_assert(QUARVEL_VERSION_MAJOR >= 0 && QUARVEL_VERSION_MAJOR <= 0xFFFF &&
                  QUARVEL_VERSION_MINOR >= 0 && QUARVEL_VERSION_MINOR <= 0xFFFF &&
                  QUARVEL_VERSION_PATCH >= 0 && QUARVEL_VERSION_PATCH <= 0xFFFF &&
                  QUARVEL_VERSION_TWEAK >= 0 && QUARVEL_VERSION_TWEAK <= 0xFFFF,
              "each part of the version is a 16-bit number");
// sizeof counts the terminating zero too, so the memcpy in Load stays inside the field.
static_assert(sizeof(QUARVEL_LEGAL_NOTICE) <= sizeof(utlVersion::legalNotice),
              "the legal notice holds at most 63 bytes");

utlVersion theVersion;

utlVersion::utlVersion() {
    productVersionMS = 0;
    productVersionLS = 0;
    std::memset(legalNotice, 0, sizeof legalNotice);
    Load();
}

utlVersion::~utlVersion() = default;

int utlVersion::Load() {
    // The build carries its version inside the executable, so there is no
    // resource to look up: the numbers are always there.
    productVersionMS = (std::uint32_t{QUARVEL_VERSION_MAJOR} << 16) | QUARVEL_VERSION_MINOR;
    productVersionLS = (std::uint32_t{QUARVEL_VERSION_PATCH} << 16) | QUARVEL_VERSION_TWEAK;
    const char notice[] = QUARVEL_LEGAL_NOTICE;
    std::memcpy(legalNotice, notice, sizeof notice);
    return notice[0] != 0 ? 1 : 0;
}

std::string VersionNumber(std::uint32_t productVersionMS, std::uint32_t productVersionLS) {
    std::string number = std::to_string(productVersionMS >> 16) + "." +
                         std::to_string(productVersionMS & 0xFFFF) + "." +
                         std::to_string(productVersionLS >> 16);
    // A low half of 5 appends ".5"; zero appends nothing.
    if ((productVersionLS & 0xFFFF) != 0) {
        number += "." + std::to_string(productVersionLS & 0xFFFF);
    }
    return number;
}

std::u16string VersionText(std::uint32_t productVersionMS, std::uint32_t productVersionLS) {
    std::u16string text = u"Quarvel version ";
    for (char c : VersionNumber(productVersionMS, productVersionLS)) {
        // Digits and dots are ASCII, so each char widens to the same UTF-16 unit.
        text.push_back(static_cast<char16_t>(c));
    }
    return text;
}
