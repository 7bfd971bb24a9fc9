#pragma once

#include <cstdint>
#include <string>

// The program's own version block, read once when the program is loaded. The
// About box reads the three fields directly.
class utlVersion {
  public:
    // Fields zero and empty, then Load; a failed Load simply leaves them so.
    utlVersion();
    virtual ~utlVersion();

    // Non-zero when the version numbers and the legal notice were found.
    int Load();

    // Major number in the high 16 bits, minor number in the low 16 bits.
    std::uint32_t productVersionMS = 0;
    // Third number in the high 16 bits, build number in the low 16 bits.
    std::uint32_t productVersionLS = 0;
    // 8-bit (Latin-1) text, zero-terminated, at most 63 characters.
    char legalNotice[64] = {};
};

// Constructed by static initialisation, before main runs.
extern utlVersion theVersion;

// "1.2.3" for 1.2.3.0, "1.2.3.5" for 1.2.3.5: the numbers as the build's
// version gives them, the fourth only when it is there. The About box,
// --version, the board tool and the package all show this one form.
std::string VersionNumber(std::uint32_t productVersionMS, std::uint32_t productVersionLS);

// "Quarvel version 1.2.3", the About box's line.
std::u16string VersionText(std::uint32_t productVersionMS, std::uint32_t productVersionLS);
