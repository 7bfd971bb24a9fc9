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

// Makes the next `count` nothrow allocations of the test program fail, so the
// paths that run out of memory can be driven (see FailingAllocation.cpp).
void FailNothrowAllocations(int count);
