#pragma once

#include <cstdint>

// One argument of a value-name format: an integer for %i and %.2i, or a
// zero-terminated UTF-16 text for %s. Callers pass 0 for unused ones.
struct RegistryArgument {
    RegistryArgument() = default;
    RegistryArgument(int value) : number(value) {}
    RegistryArgument(std::uint32_t value) : number(static_cast<std::int64_t>(value)) {}
    RegistryArgument(const char16_t* value) : text(value) {}

    std::int64_t number = 0;
    const char16_t* text = nullptr;
};

// Formats a value name with %i, %d, %u, %.Ni, %s and %%. Returns the number of
// units written (terminator not counted), or -1 when the result would not fit
// capacity units including the terminator.
int FormatName(const char16_t* format, const RegistryArgument (&arguments)[4], char16_t* out,
               std::uint32_t capacity);
