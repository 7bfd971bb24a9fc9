#include "app/CommandLine.h"

#include <cstring>
#include <string_view>

#include "ui/Version.h"

namespace {

// A decimal number from 0 to 4294967295, nothing else.
bool ReadSeed(std::string_view text, std::uint32_t& seed) {
    if (text.empty() || text.size() > 10) {
        return false;
    }
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > 0xFFFFFFFFu) {
        return false;
    }
    seed = static_cast<std::uint32_t>(value);
    return true;
}

}  // namespace

CommandLineReading ReadCommandLine(int argc, const char* const* argv) {
    CommandLineReading reading;
    bool usage = false;
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        std::string_view text = argument;
        if (text == "--seed" || text.rfind("--seed=", 0) == 0) {
            std::uint32_t seed = 0;
            std::string_view value =
                text == "--seed" ? (i + 1 < argc ? argv[++i] : "") : text.substr(7);
            if (!ReadSeed(value, seed)) {
                reading.request = CommandLineRequest::Refuse;
                reading.refused =
                    std::string(argument) + (text == "--seed" ? " " + std::string(value) : "");
                return reading;
            }
            reading.seed = seed;
        } else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            usage = true;
        } else if (std::strcmp(argument, "--version") == 0) {
            version = true;
        } else {
            reading.request = CommandLineRequest::Refuse;
            reading.refused = argument;
            return reading;
        }
    }
    if (usage) {
        reading.request = CommandLineRequest::ShowUsage;
    } else if (version) {
        reading.request = CommandLineRequest::ShowVersion;
    }
    return reading;
}

int CommandLineExitStatus(CommandLineRequest request) {
    return request == CommandLineRequest::Refuse ? 2 : 0;
}

std::string UsageText() {
    return "Usage: quarvel [--help | --version | --seed N]\n"
           "Minesweeper on the surface of a 3D solid.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "      --seed N   deal the games that follow from seed N (0 to 4294967295)\n"
           "                 instead of a new random one, to play a reported run again\n"
           "\n"
           "Boards, languages and background pictures of your own go into\n"
           "~/.local/share/quarvel/objects, locale and texture. An installed copy\n"
           "keeps its log in ~/.local/state/quarvel/quarvel.log. With no display,\n"
           "xvfb-run quarvel gives it a virtual one.\n";
}

std::string VersionLine(const utlVersion& version) {
    return "quarvel " + std::to_string(version.productVersionMS >> 16) + "." +
           std::to_string(version.productVersionMS & 0xFFFF) + "." +
           std::to_string(version.productVersionLS >> 16);
}
