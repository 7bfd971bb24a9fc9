#pragma once

#include <cstdint>
#include <string>

// Bytes of a language file: the byte order mark (unless left out) and the
// text as UTF-16 little-endian units.
inline std::string Utf16File(const std::u16string& text, bool byteOrderMark = true) {
    std::string bytes;
    if (byteOrderMark) {
        bytes += "\xFF\xFE";
    }
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// A UTF-16 text for a failure message: ASCII as it stands, the rest as codes.
inline std::string Printable(const std::u16string& text) {
    std::string out;
    for (char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F) {
            out += static_cast<char>(unit);
        } else {
            out += "\\u" + std::to_string(static_cast<unsigned>(unit));
        }
    }
    return out;
}

// Makes the next `count` nothrow allocations of the test program fail, so the
// paths that run out of memory can be driven (see FailingAllocation.cpp).
void FailNothrowAllocations(int count);
