#include "app/CommandLine.h"

#include <cstring>
#include <string_view>

#include "ui/Version.h"

namespace {

// The options every Qt program takes (QGuiApplication's and QApplication's,
// and those of the X11 platform), which Qt itself reads from the command line
// once the program goes on to play. Qt also takes each with two dashes.
struct QtOption {
    const char* name;
    bool takesValue;  // the next argument, or after "=" where Qt allows it
};
constexpr QtOption QT_OPTIONS[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"reverse", false},
    {"session", true},
    {"display", true},
    {"geometry", true},
    {"title", true},
    {"icon", true},
    {"name", true},
    {"visual", true},
    {"style", true},
    {"stylesheet", true},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
    {"qmljsdebugger", true},
    {"testability", false},
};

// The options among them whose value may follow an "=" in the same argument.
bool JoinsItsValue(std::string_view name) {
    return name == "style" || name == "stylesheet" || name == "qmljsdebugger";
}

// How many arguments from argv[at] on are one of Qt's options: 0 for none,
// 1 or 2 (the option and its value); -1 when the value is missing.
int QtOptionLength(int argc, const char* const* argv, int at, std::string* value) {
    std::string_view argument = argv[at];
    if (argument.size() < 2 || argument[0] != '-') {
        return 0;
    }
    argument.remove_prefix(argument[1] == '-' ? 2 : 1);
    for (const QtOption& option : QT_OPTIONS) {
        if (argument == option.name) {
            if (!option.takesValue) {
                return 1;
            }
            if (at + 1 >= argc) {
                return -1;
            }
            *value = argv[at + 1];
            return 2;
        }
        const std::size_t length = std::strlen(option.name);
        if (JoinsItsValue(option.name) && argument.size() > length &&
            argument.substr(0, length) == option.name && argument[length] == '=') {
            *value = std::string(argument.substr(length + 1));
            return 1;
        }
    }
    return 0;
}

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
        std::string value;
        std::string_view text = argument;
        if (text == "--seed" || text.rfind("--seed=", 0) == 0) {
            std::uint32_t seed = 0;
            std::string_view seedText =
                text == "--seed" ? (i + 1 < argc ? argv[++i] : "") : text.substr(7);
            if (!ReadSeed(seedText, seed)) {
                reading.request = CommandLineRequest::Refuse;
                reading.refused =
                    std::string(argument) + (text == "--seed" ? " " + std::string(seedText) : "");
                return reading;
            }
            reading.seed = seed;
        } else if (text == "--replay" || text.rfind("--replay=", 0) == 0) {
            const bool joined = text != "--replay";
            if (!joined && i + 1 >= argc) {
                reading.request = CommandLineRequest::Refuse;
                reading.refused = argument;
                return reading;
            }
            reading.replay = joined ? std::string(text.substr(9)) : std::string(argv[++i]);
            if (reading.replay.empty()) {
                reading.request = CommandLineRequest::Refuse;
                reading.refused = argument;
                return reading;
            }
        } else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            usage = true;
        } else if (std::strcmp(argument, "--version") == 0) {
            version = true;
        } else if (int length = QtOptionLength(argc, argv, i, &value); length > 0) {
            const std::string_view name =
                std::string_view(argument).substr(argument[1] == '-' ? 2 : 1);
            if (name == "platform") {
                reading.platform = value;
            } else if (name == "display") {
                reading.display = value;
            }
            i += length - 1;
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
    return "Usage: quarvel [--help | --version | --seed N | --replay FILE] [Qt's options]\n"
           "Minesweeper on the surface of a 3D solid.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "      --seed N   deal the games that follow from seed N (0 to 4294967295)\n"
           "                 instead of a new random one, to play a reported run again\n"
           "      --replay FILE\n"
           "                 watch the game recorded in FILE (a .quarvel-replay file)\n"
           "\n"
           "Qt's standard options (-platform NAME, -display NAME, -style NAME,\n"
           "-reverse and the others) go to Qt.\n"
           "\n"
           "Boards, languages and background pictures of your own go into\n"
           "~/.local/share/quarvel/objects, locale and texture. An installed copy\n"
           "keeps its log in ~/.local/state/quarvel/quarvel.log. With no display,\n"
           "xvfb-run quarvel gives it a virtual one.\n";
}

std::string VersionLine(const utlVersion& version) {
    return "quarvel " + VersionNumber(version.productVersionMS, version.productVersionLS);
}
