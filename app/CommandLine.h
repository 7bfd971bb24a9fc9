#pragma once

#include <cstdint>
#include <optional>
#include <string>

class utlVersion;

// What the command line asks for. --help and --version are answered before
// any window or log exists; --seed N plays with the deals that follow from
// seed N, so that a reported sequence of games can be dealt again; --replay
// FILE plays a replay file back once the window is up; Qt's
// standard options are Qt's to read.
enum class CommandLineRequest {
    Play,         // no arguments, or only Qt's options
    ShowUsage,    // --help or -h: the usage on standard output, status 0
    ShowVersion,  // --version: one line on standard output, status 0
    Refuse,       // anything else: the usage on standard error, status 2
};

struct CommandLineReading {
    CommandLineRequest request = CommandLineRequest::Play;
    std::string refused;  // the first argument not understood
    // Qt's -platform and -display, which decide where the window can open.
    std::string platform;
    std::string display;
    std::optional<std::uint32_t> seed;
    // --replay FILE: the replay to watch once the window is up.
    std::string replay;
};

CommandLineReading ReadCommandLine(int argc, const char* const* argv);

// The status the program ends with for a request other than Play.
int CommandLineExitStatus(CommandLineRequest request);

std::string UsageText();

// "quarvel 1.2.3": the version block's number, as the About box shows it.
std::string VersionLine(const utlVersion& version);
