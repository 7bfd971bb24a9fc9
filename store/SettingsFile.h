#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::uint32_t VALUE_TEXT = 1;    // a zero-terminated 8-bit string
inline constexpr std::uint32_t VALUE_NUMBER = 4;  // four bytes, little-endian

struct StoredValue {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
};

// The program's key on this platform: one text file in the user's config
// folder. Reads open it afresh, so another running instance's writes are seen;
// a write rewrites it under a lock and replaces it by rename, so readers and a
// crash never see half a file and two writers never lose each other's values.
// Lines it does not understand are kept as they stand; a file that exists but
// cannot be read is never replaced. The unnamed value is the line "@=...".
class SettingsFile {
  public:
    explicit SettingsFile(std::string path);

    // $XDG_CONFIG_HOME/Tarnwick/Quarvel.conf, with ~/.config as the default.
    static std::string DefaultPath();

    // False when the file cannot be read or holds no such value.
    bool Read(const std::string& name, StoredValue* value) const;
    // Creates the folder and the file on the first write.
    bool Write(const std::string& name, const StoredValue& value) const;

    const std::string& Path() const { return path; }

  private:
    std::string path;
};
