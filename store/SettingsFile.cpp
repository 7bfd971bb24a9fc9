#include "store/SettingsFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* KEY_HEADER = "[SOFTWARE\\Tarnwick\\Quarvel]";

struct Line {
    std::string name;  // empty for lines kept as they stand
    std::string text;
};

const char HEX[] = "0123456789abcdef";

std::string EncodeValue(const StoredValue& value) {
    if (value.type == VALUE_NUMBER && value.data.size() == 4) {
        std::uint32_t number = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                               (std::uint32_t{value.data[3]} << 24);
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
// that a hand-edited file loses nothing when the program writes to it.
std::vector<Line> Parse(std::istream& in) {
    std::vector<Line> lines;
    std::string text;
    while (std::getline(in, text)) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        std::size_t equals = text.find('=');
        bool value = !text.empty() && text[0] != '#' && text[0] != '[' &&
                     equals != std::string::npos && equals > 0;
        lines.push_back({value ? text.substr(0, equals) : std::string(),
                         value ? text.substr(equals + 1) : text});
    }
    return lines;
}

class FileLock {
  public:
    explicit FileLock(const std::string& path)
        : descriptor(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (descriptor >= 0) {
            int result;
            while ((result = ::flock(descriptor, LOCK_EX)) != 0 && errno == EINTR) {
            }
            locked = result == 0;
        }
    }
    ~FileLock() {
        if (descriptor >= 0) {
            if (locked) {
                ::flock(descriptor, LOCK_UN);
            }
            ::close(descriptor);
        }
    }
    bool Held() const { return locked; }

  private:
    int descriptor;
    bool locked = false;
};

// Reads every line of the file. A missing file is an empty key; a file that
// exists but cannot be read is an error, so that a write never replaces
// values it could not see.
bool ReadLines(const std::string& path, std::vector<Line>* lines) {
    lines->clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::error_code error;
        return !std::filesystem::exists(path, error) && !error;
    }
    *lines = Parse(in);
    return !in.bad();
}

void SyncFolder(const std::filesystem::path& folder) {
    int descriptor =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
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

bool SettingsFile::Read(const std::string& name, StoredValue* value) const {
    if (!UsableName(name)) {
        return false;
    }
    std::vector<Line> lines;
    if (!ReadLines(path, &lines)) {
        return false;
    }
    const std::string key = LineName(name);
    bool found = false;
    for (const Line& line : lines) {
        // A later readable duplicate (a hand edit) wins, as a later write
        // would; an unreadable one leaves the value found before it alone.
        StoredValue decoded;
        if (line.name == key && DecodeValue(line.text, &decoded)) {
            *value = std::move(decoded);
            found = true;
        }
    }
    return found;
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
    FileLock lock(path + ".lock");
    if (!lock.Held()) {
        return false;
    }
    std::vector<Line> lines;
    if (!ReadLines(path, &lines)) {
        return false;
    }
    if (lines.empty()) {
        lines.push_back({"", "# Quarvel settings and best times; names and values are encoded."});
        lines.push_back({"", KEY_HEADER});
    }
    const std::string key = LineName(name);
    std::string encoded = EncodeValue(value);
    bool replaced = false;
    for (Line& line : lines) {
        if (!line.name.empty() && line.name == key) {
            line.text = encoded;
            replaced = true;
        }
    }
    if (!replaced) {
        lines.push_back({key, encoded});
    }
    std::ostringstream out;
    for (const Line& line : lines) {
        out << (line.name.empty() ? line.text : line.name + "=" + line.text) << '\n';
    }
    std::string data = out.str();
    std::string temporary = path + ".new";
    int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return false;
    }
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t wrote = ::write(descriptor, data.data() + done, data.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            break;
        done += static_cast<std::size_t>(wrote);
    }
    bool ok = done == data.size() && ::fsync(descriptor) == 0;
    ok = ::close(descriptor) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    SyncFolder(file.parent_path());
    return true;
}
