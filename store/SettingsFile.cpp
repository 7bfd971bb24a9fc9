#include "store/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "base/ByteOrder.h"
#include "base/Log.h"
#include "base/LogMessages.h"
#include "base/RegularFile.h"
#include "base/WrittenFile.h"

namespace {

constexpr const char* KEY_HEADER = "[SOFTWARE\\Tarnwick\\Quarvel]";

struct Line {
    std::string name;  // empty for lines kept as they stand
    std::string text;
    // The line's bytes as read, with its line break ("\n", or none for a
    // last line without one). A line the write does not change goes back
    // exactly so: dropping a CR would change what a stray CR before it means.
    std::string raw;
};

const char HEX[] = "0123456789abcdef";

// Far more than the settings and every best-times list of every board.
constexpr std::uint64_t MAX_SETTINGS_FILE_BYTES = 64u << 20;

std::string EncodeValue(const StoredValue& value) {
    if (value.type == VALUE_NUMBER && value.data.size() == 4) {
        std::uint32_t number = LittleEndian32(value.data.data());
        char buffer[24];
        std::snprintf(buffer, sizeof buffer, "dword:%08x", number);
        return buffer;
    }
    bool printable = value.type == VALUE_TEXT && !value.data.empty() && value.data.back() == 0;
    for (std::size_t i = 0; printable && i + 1 < value.data.size(); ++i) {
        unsigned char c = value.data[i];
        printable = c > 0x20 && c < 0x7F;
    }
    if (printable) {
        return "sz:" + std::string(value.data.begin(), value.data.end() - 1);
    }
    std::string out = "hex(" + std::to_string(value.type) + "):";
    for (std::uint8_t byte : value.data) {
        out += HEX[byte >> 4];
        out += HEX[byte & 15];
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool DecodeValue(const std::string& text, StoredValue* value) {
    if (text.rfind("dword:", 0) == 0) {
        std::string digits = text.substr(6);
        if (digits.empty() || digits.size() > 8)
            return false;
        std::uint32_t number = 0;
        for (char c : digits) {
            int d = HexDigit(c);
            if (d < 0)
                return false;
            number = number * 16 + static_cast<std::uint32_t>(d);
        }
        value->type = VALUE_NUMBER;
        value->data = {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
                       static_cast<std::uint8_t>(number >> 16),
                       static_cast<std::uint8_t>(number >> 24)};
        return true;
    }
    if (text.rfind("sz:", 0) == 0) {
        value->type = VALUE_TEXT;
        value->data.assign(text.begin() + 3, text.end());
        value->data.push_back(0);
        return true;
    }
    if (text.rfind("hex(", 0) == 0) {
        std::size_t close = text.find("):");
        if (close == std::string::npos)
            return false;
        value->type = static_cast<std::uint32_t>(std::strtoul(text.c_str() + 4, nullptr, 10));
        value->data.clear();
        for (std::size_t i = close + 2; i + 1 < text.size(); i += 2) {
            int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
            if (high < 0 || low < 0)
                return false;
            value->data.push_back(static_cast<std::uint8_t>(high * 16 + low));
        }
        return true;
    }
    return false;
}

// The key's unnamed value is written "@", as in registry export files; '@'
// is no symbol of the name alphabet, so it cannot clash with a real name.
std::string LineName(const std::string& name) {
    return name.empty() ? std::string("@") : name;
}

// Names come from the program's own encoder; anything that would change how
// the line is read back (a separator, a line break, a comment or section
// mark at the start) is refused rather than written.
bool UsableName(const std::string& name) {
    if (name == "@") {
        return false;
    }
    if (!name.empty() && (name[0] == '#' || name[0] == '[')) {
        return false;
    }
    for (char c : name) {
        if (c == '=' || c == '\n' || c == '\r' || c == 0) {
            return false;
        }
    }
    return true;
}

// A value line is "name=kind:data"; every other line is kept as it stands so
// that a hand-edited file loses nothing when the program writes to it. One CR
// before the line break belongs to the break (a file saved with CR LF).
std::vector<Line> Parse(const std::string& content) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        std::size_t next = end == std::string::npos ? content.size() : end + 1;
        std::string text = content.substr(start, (end == std::string::npos ? next : end) - start);
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        std::size_t equals = text.find('=');
        bool value = !text.empty() && text[0] != '#' && text[0] != '[' &&
                     equals != std::string::npos && equals > 0;
        Line line{value ? text.substr(0, equals) : std::string(),
                  value ? text.substr(equals + 1) : text, content.substr(start, next - start)};
        lines.push_back(std::move(line));
        start = next;
    }
    return lines;
}

// The last readable value of each name: a later readable duplicate (a hand
// edit, or a change added at the end of a large file) wins, as a later write
// would; an unreadable one leaves the value found before it alone.
std::map<std::string, StoredValue> Values(const std::string& content) {
    std::map<std::string, StoredValue> values;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        std::size_t next = end == std::string::npos ? content.size() : end + 1;
        std::string_view text(content.data() + start,
                              (end == std::string::npos ? next : end) - start);
        start = next;
        if (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
        }
        std::size_t equals = text.find('=');
        if (text.empty() || text[0] == '#' || text[0] == '[' || equals == std::string::npos ||
            equals == 0) {
            continue;
        }
        StoredValue decoded;
        if (DecodeValue(std::string(text.substr(equals + 1)), &decoded)) {
            values[std::string(text.substr(0, equals))] = std::move(decoded);
        }
    }
    return values;
}

}  // namespace

SettingsFile::SettingsFile(std::string filePath) : path(std::move(filePath)) {}

std::string SettingsFile::DefaultPath() {
    std::string base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME");
        config != nullptr && config[0] == '/') {
        base = config;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != 0) {
        base = std::string(home) + "/.config";
    } else {
        base = ".config";
    }
    return base + "/Tarnwick/Quarvel.conf";
}

bool SettingsFile::Refresh(bool afresh) const {
    // An oversized file was read once; what this instance adds to it is in
    // the snapshot already.
    if (snapshot.valid && snapshot.oversized) {
        return true;
    }
    RegularFile file;
    FileStatus status =
        file.Open(path.c_str(), MAX_SETTINGS_FILE_BYTES, RegularFile::Links::Refuse);
    if (status == FileStatus::Missing) {
        snapshot = Snapshot{};
        return true;
    }
    if (status == FileStatus::NotRegular) {
        LogRefusedPath(path);
    }
    struct stat identity {};
    if (status != FileStatus::Read || fstat(file.Descriptor(), &identity) != 0) {
        snapshot = Snapshot{};
        return false;
    }
    Snapshot seen;
    seen.valid = true;
    seen.device = static_cast<std::uint64_t>(identity.st_dev);
    seen.inode = static_cast<std::uint64_t>(identity.st_ino);
    seen.size = static_cast<std::uint64_t>(identity.st_size);
    seen.modified = std::int64_t{identity.st_mtim.tv_sec} * 1000000000 + identity.st_mtim.tv_nsec;
    seen.changed = std::int64_t{identity.st_ctim.tv_sec} * 1000000000 + identity.st_ctim.tv_nsec;
    if (!afresh && snapshot.valid && snapshot.device == seen.device &&
        snapshot.inode == seen.inode && snapshot.size == seen.size &&
        snapshot.modified == seen.modified && snapshot.changed == seen.changed) {
        return true;
    }
    try {
        seen.content.resize(static_cast<std::size_t>(seen.size));
    } catch (const std::bad_alloc&) {
        snapshot = Snapshot{};
        return false;
    }
    if (file.Read(seen.content.data(), seen.content.size()) != seen.content.size()) {
        snapshot = Snapshot{};
        return false;
    }
    seen.values = Values(seen.content);
    if (seen.size > SANE_FILE_BYTES) {
        seen.oversized = true;
        seen.content.clear();
        seen.content.shrink_to_fit();
        LogLine(LOG_SETTINGS_TOO_LARGE);
    }
    snapshot = std::move(seen);
    return true;
}

bool SettingsFile::Read(const std::string& name, StoredValue* value) const {
    if (!UsableName(name) || !Refresh()) {
        return false;
    }
    auto found = snapshot.values.find(LineName(name));
    if (found == snapshot.values.end()) {
        return false;
    }
    *value = found->second;
    return true;
}

// Adds one line at the end of an oversized file, after a line break when its
// last line has none.
bool SettingsFile::Append(const std::string& line) const {
    bool refused = false;
    int descriptor = OpenWrittenFile(path, O_RDWR | O_APPEND, &refused);
    if (descriptor < 0) {
        if (refused) {
            LogRefusedPath(path);
        }
        return false;
    }
    struct stat status {};
    char last = '\n';
    bool ok = fstat(descriptor, &status) == 0;
    if (ok && status.st_size > 0) {
        ok = ::pread(descriptor, &last, 1, status.st_size - 1) == 1;
    }
    const std::string text = (last == '\n' ? std::string() : std::string("\n")) + line;
    ok = ok && WriteAll(descriptor, text.data(), text.size()) && ::fsync(descriptor) == 0;
    if (!ok && status.st_size > 0) {
        (void)::ftruncate(descriptor, status.st_size);
    }
    ok = ::close(descriptor) == 0 && ok;
    return ok;
}

bool SettingsFile::Write(const std::string& name, const StoredValue& value) const {
    if (!UsableName(name)) {
        return false;
    }
    std::error_code error;
    std::filesystem::path file(path);
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), error);
    }
    // What is read under the lock and what replaces it belong together.
    FileReplacement replacement(path);
    if (!replacement.RefusedPath().empty()) {
        LogRefusedPath(replacement.RefusedPath());
    }
    if (!replacement.Locked() || !Refresh(true)) {
        return false;
    }
    const std::string key = LineName(name);
    std::string encoded = EncodeValue(value);
    if (snapshot.oversized) {
        if (!Append(key + "=" + encoded + "\n")) {
            return false;
        }
        snapshot.values[key] = value;
        return true;
    }
    std::vector<Line> lines = Parse(snapshot.content);
    if (lines.empty()) {
        lines.push_back(
            {"", "", "# Quarvel settings and best times; names and values are encoded.\n"});
        lines.push_back({"", "", std::string(KEY_HEADER) + "\n"});
    }
    bool replaced = false;
    for (Line& line : lines) {
        if (!line.name.empty() && line.name == key) {
            // The new value keeps the line's own break, CR LF or LF.
            bool crlf =
                line.raw.size() >= 2 && line.raw.compare(line.raw.size() - 2, 2, "\r\n") == 0;
            line.raw = key + "=" + encoded + (crlf ? "\r\n" : "\n");
            replaced = true;
        }
    }
    std::string data;
    for (const Line& line : lines) {
        data += line.raw;
        if (data.back() != '\n') {
            data += '\n';  // a last line without a break gets one before the next
        }
    }
    if (!replaced) {
        data += key + "=" + encoded + "\n";
    }
    if (!replacement.Commit(data)) {
        if (!replacement.RefusedPath().empty()) {
            LogRefusedPath(replacement.RefusedPath());
        }
        return false;
    }
    // The next read finds the new file changed and reads it: what was written
    // is what is read, whatever the clock's grain.
    snapshot = Snapshot{};
    return true;
}
