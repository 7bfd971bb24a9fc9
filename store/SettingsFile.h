#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

inline constexpr std::uint32_t VALUE_TEXT = 1;    // a zero-terminated 8-bit string
inline constexpr std::uint32_t VALUE_NUMBER = 4;  // four bytes, little-endian

struct StoredValue {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
};

// The program's key on this platform: one text file in the user's config
// folder. Each read looks whether the file changed since it was last read (so
// another running instance's writes are seen) and reads it again only then; a
// write rewrites it under a lock and replaces it by rename, so readers and a
// crash never see half a file and two writers never lose each other's values.
// Lines it does not understand are kept as they stand; a file that exists but
// cannot be read is never replaced, nor is one reached through a link. The
// unnamed value is the line "@=...".
//
// The program's own file stays a few kilobytes. One far larger is not the
// program's making: it is read once, logged, and a change is added at its end
// (a later line wins) rather than the whole file rewritten for every change.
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

    // Larger than this, a file is read once and added to, never rewritten.
    static constexpr std::uint64_t SANE_FILE_BYTES = 1u << 20;

  private:
    // The file as it was last read, and what tells whether it changed since.
    struct Snapshot {
        bool valid = false;
        bool oversized = false;
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t modified = 0, changed = 0;
        std::string content;  // empty for an oversized file
        std::map<std::string, StoredValue> values;
    };
    // Brings the snapshot up to date: false when the file exists but cannot
    // be read (missing is an empty file). A write reads the file afresh
    // whatever it looks like: a file replaced within one tick of the clock
    // can look unchanged, and a write must never drop another's value.
    bool Refresh(bool afresh = false) const;
    bool Append(const std::string& line) const;

    std::string path;
    mutable Snapshot snapshot;
};
