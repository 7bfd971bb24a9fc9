#pragma once

#include <cstdint>
#include <optional>
#include <string>

class utlVersion;

// What the command line asks for. --help and --version are answered before
// any window or log exists; --seed N plays with the deals that follow from
// seed N, so that a reported sequence of games can be dealt again.
enum class CommandLineRequest {
    Play,         // no arguments
    ShowUsage,    // --help or -h: the usage on standard output, status 0
    ShowVersion,  // --version: one line on standard output, status 0
    Refuse,       // anything else: the usage on standard error, status 2
};

struct CommandLineReading {
    CommandLineRequest request = CommandLineRequest::Play;
    std::string refused;  // the first argument not understood
    std::optional<std::uint32_t> seed;
};

CommandLineReading ReadCommandLine(int argc, const char* const* argv);

// The status the program ends with for a request other than Play.
int CommandLineExitStatus(CommandLineRequest request);

std::string UsageText();

// "quarvel 1.2.3": major, minor and third number of the version block.
std::string VersionLine(const utlVersion& version);
