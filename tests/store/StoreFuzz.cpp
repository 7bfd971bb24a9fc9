// Fuzz target for what the store reads from outside: the settings file (a
// hand-edited or damaged one), stored symbol strings, and value-name formats.
// Checks besides the sanitizers: reads never write past the caller's buffer,
// a write keeps every other line, and encoded texts decode to themselves.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "store/Registry.h"
#include "store/RegistryArgument.h"

namespace {

const std::string& StorePath() {
    static const std::string path = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quarvel-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        static std::string folder = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return pattern + "/Quarvel.conf";
    }();
    return path;
}

std::u16string Units(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        char16_t unit = static_cast<char16_t>(data[i] | data[i + 1] << 8);
        if (unit != 0) {
            text += unit;
        }
    }
    return text;
}

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

const char16_t* NAMES[] = {u"Level", u"Board", u"", u"A", u"name l%i d%i n%.2i o%s"};

void FuzzSettingsFile(const std::uint8_t* data, std::size_t size, std::uint8_t control) {
    const std::string& path = StorePath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    utlRegistry registry(path);
    std::uint32_t capacity = control % 40;
    for (const char16_t* name : NAMES) {
        char16_t buffer[48];
        std::fill(std::begin(buffer), std::end(buffer), char16_t{0xBEEF});
        if (registry.ReadString(name, buffer, capacity, 1, 2, 3, u"Cube")) {
            Check(capacity > 0);
            std::uint32_t length = 0;
            while (buffer[length] != 0) {
                ++length;
                Check(length < capacity);
            }
        }
        for (std::uint32_t i = capacity; i < 48; ++i) {
            Check(buffer[i] == 0xBEEF);
        }
        std::uint32_t number = 0;
        registry.ReadDword(name, &number, 1, 2, 3, u"Cube");
    }
    if (control & 0x80) {
        std::string before(reinterpret_cast<const char*>(data), size);
        if (!registry.WriteDword(u"Level", 0x1234)) {
            return;
        }
        std::uint32_t number = 0;
        Check(registry.ReadDword(u"Level", &number) == 1 && number == 0x1234);
        // Every line that named another value is still there.
        std::ifstream in(path, std::ios::binary);
        std::stringstream after;
        after << in.rdbuf();
        registry.EncodeName(u"Level", {});
        std::string level = std::string(registry.valueName) + "=";
        std::istringstream lines(before);
        std::string line;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (line.rfind(level, 0) != 0) {
                Check(after.str().find(line) != std::string::npos);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    std::uint8_t mode = data[0];
    std::uint8_t control = data[1];
    data += 2;
    size -= 2;
    utlRegistry registry(StorePath());
    switch (mode % 4) {
        case 0: {
            std::string symbols(reinterpret_cast<const char*>(data), size);
            registry.DecodeText(symbols.c_str());
            // The decoded text ends in a zero unit inside the buffer.
            bool terminated = false;
            for (std::size_t i = 0; i + 1 < sizeof registry.textBuffer && !terminated; i += 2) {
                terminated = registry.textBuffer[i] == 0 && registry.textBuffer[i + 1] == 0;
            }
            Check(terminated);
            break;
        }
        case 1:
            FuzzSettingsFile(data, size, control);
            break;
        case 2: {
            std::u16string format = Units(data, size);
            std::u16string text = Units(data, size / 2);
            char16_t out[64];
            int length = FormatName(
                format.c_str(), {control, -static_cast<int>(control), text.c_str(), 7}, out, 64);
            Check(length < 64);
            if (length >= 0) {
                Check(out[length] == 0);
            }
            registry.EncodeName(format.c_str(), {control, 2, text.c_str(), u"x"});
            Check(std::strlen(registry.valueName) < sizeof registry.valueName);
            break;
        }
        default: {
            std::u16string text = Units(data, size);
            if (registry.EncodeText(text.c_str())) {
                Check(text.size() <= utlRegistry::MAX_TEXT_UNITS);
                std::string symbols = registry.textBuffer;
                registry.DecodeText(symbols.c_str());
                for (std::size_t i = 0; i <= text.size(); ++i) {
                    char16_t unit = static_cast<char16_t>(
                        static_cast<unsigned char>(registry.textBuffer[2 * i]) |
                        static_cast<unsigned char>(registry.textBuffer[2 * i + 1]) << 8);
                    Check(unit == (i < text.size() ? text[i] : 0));
                }
            } else {
                Check(text.size() > utlRegistry::MAX_TEXT_UNITS);
            }
            break;
        }
    }
    return 0;
}
