#pragma once

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "store/Registry.h"
#include "support/TemporaryFolder.h"

// A settings file of its own for each test, in a folder that does not exist
// yet, so that the first write has to create it.
struct StoreFolder {
    TemporaryFolder folder;
    std::string path = (folder.Path() / "config" / "Tarnwick" / "Quarvel.conf").string();
};

inline bool IsSymbols(const std::string& text) {
    for (char c : text) {
        if (c == 0 || std::strchr(utlRegistry::ALPHABET, c) == nullptr) {
            return false;
        }
    }
    return true;
}

// The "name=data" lines of a settings file, without comments and headers.
inline std::vector<std::string> ValueLines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(ReadWholeFile(path));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != '#' && line[0] != '[') {
            lines.push_back(line);
        }
    }
    return lines;
}

// Whether every line is one the store writes: a comment, the key header, or
// an encoded name with a number or an encoded text.
inline bool IsWellFormedStore(const std::string& text, std::string* bad) {
    if (text.empty() || text.back() != '\n') {
        *bad = "<no final line break>";
        return false;
    }
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && (line[0] == '#' || line[0] == '[')) {
            continue;
        }
        std::size_t equals = line.find('=');
        bool good = equals != std::string::npos && equals > 0 && IsSymbols(line.substr(0, equals));
        std::string data = good ? line.substr(equals + 1) : std::string();
        if (good && data.rfind("dword:", 0) == 0) {
            good = data.size() == 14 &&
                   data.find_first_not_of("0123456789abcdef", 6) == std::string::npos;
        } else if (good && data.rfind("sz:", 0) == 0) {
            good = data.size() > 3 && IsSymbols(data.substr(3));
        } else {
            good = false;
        }
        if (!good) {
            *bad = line;
            return false;
        }
    }
    return true;
}

inline std::string Hex8(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}
