#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/CommandLine.h"
#include "ui/Version.h"

namespace {

struct Case {
    std::vector<const char*> arguments;
    CommandLineRequest request;
    const char* refused;
    std::optional<std::uint32_t> seed = std::nullopt;
};

TEST(CommandLineTest, EachArgumentListGetsItsAnswer) {
    const Case cases[] = {
        {{}, CommandLineRequest::Play, ""},
        {{"--help"}, CommandLineRequest::ShowUsage, ""},
        {{"-h"}, CommandLineRequest::ShowUsage, ""},
        {{"--version"}, CommandLineRequest::ShowVersion, ""},
        {{"--version", "--help"}, CommandLineRequest::ShowUsage, ""},
        {{"--bogus"}, CommandLineRequest::Refuse, "--bogus"},
        {{"--help", "extra"}, CommandLineRequest::Refuse, "extra"},
        {{"board.qvm"}, CommandLineRequest::Refuse, "board.qvm"},
        {{"--HELP"}, CommandLineRequest::Refuse, "--HELP"},
        {{""}, CommandLineRequest::Refuse, ""},
        // Qt's own options, with their values, are Qt's to read.
        {{"-platform", "xcb"}, CommandLineRequest::Play, ""},
        {{"--platform", "offscreen", "-reverse", "-style=fusion"}, CommandLineRequest::Play, ""},
        {{"-display", ":3", "--version"}, CommandLineRequest::ShowVersion, ""},
        {{"-platform"}, CommandLineRequest::Refuse, "-platform"},
        {{"-platform=xcb"}, CommandLineRequest::Refuse, "-platform=xcb"},
        {{"-reverse", "board.qvm"}, CommandLineRequest::Refuse, "board.qvm"},
        {{"--seed", "42"}, CommandLineRequest::Play, "", 42u},
        {{"--seed=4294967295"}, CommandLineRequest::Play, "", 4294967295u},
        {{"--seed", "0", "--version"}, CommandLineRequest::ShowVersion, "", 0u},
        {{"--seed"}, CommandLineRequest::Refuse, "--seed "},
        {{"--seed", "4294967296"}, CommandLineRequest::Refuse, "--seed 4294967296"},
        {{"--seed=-1"}, CommandLineRequest::Refuse, "--seed=-1"},
        {{"--seed", "12x"}, CommandLineRequest::Refuse, "--seed 12x"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"quarvel"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        CommandLineReading reading = ReadCommandLine(static_cast<int>(argv.size()), argv.data());
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
        EXPECT_EQ(reading.request, c.request);
        EXPECT_EQ(reading.refused, c.refused);
        if (c.request != CommandLineRequest::Refuse) {
            EXPECT_EQ(reading.seed, c.seed);
        }
    }
    const char* withChoices[] = {"quarvel", "-platform", "wayland", "--display", ":7"};
    CommandLineReading choices = ReadCommandLine(5, withChoices);
    EXPECT_EQ(choices.platform, "wayland");
    EXPECT_EQ(choices.display, ":7");
    EXPECT_EQ(CommandLineExitStatus(CommandLineRequest::ShowUsage), 0);
    EXPECT_EQ(CommandLineExitStatus(CommandLineRequest::ShowVersion), 0);
    EXPECT_EQ(CommandLineExitStatus(CommandLineRequest::Refuse), 2);
}

TEST(CommandLineTest, VersionLineComesFromTheVersionBlock) {
    utlVersion version;
    version.productVersionMS = (1u << 16) | 12u;
    version.productVersionLS = (3u << 16) | 5u;
    EXPECT_EQ(VersionLine(version), "quarvel 1.12.3.5");
    // The build's own block, with the number the About box shows.
    EXPECT_EQ(VersionLine(theVersion), "quarvel " + std::string(QUARVEL_EXPECTED_VERSION));
    EXPECT_NE(theVersion.productVersionMS, 0u);
}

TEST(CommandLineTest, UsageNamesEveryOption) {
    const std::string usage = UsageText();
    EXPECT_EQ(usage.rfind("Usage: quarvel", 0), 0u);
    EXPECT_NE(usage.find("--help"), std::string::npos);
    EXPECT_NE(usage.find("--version"), std::string::npos);
    EXPECT_NE(usage.find("--seed N"), std::string::npos);
    EXPECT_EQ(usage.back(), '\n');
}

// --replay takes the file that follows it or its value after "=".
TEST(CommandLineTest, ReplayTakesItsFile) {
    struct ReplayCase {
        std::vector<const char*> arguments;
        CommandLineRequest request;
        const char* replay;
    };
    const ReplayCase cases[] = {
        {{"--replay", "game.quarvel-replay"}, CommandLineRequest::Play, "game.quarvel-replay"},
        {{"--replay=/tmp/a b"}, CommandLineRequest::Play, "/tmp/a b"},
        {{"--seed", "3", "--replay", "--help"}, CommandLineRequest::Play, "--help"},
        {{"--replay"}, CommandLineRequest::Refuse, ""},
        {{"--replay="}, CommandLineRequest::Refuse, ""},
    };
    for (const ReplayCase& c : cases) {
        std::vector<const char*> argv{"quarvel"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const CommandLineReading reading =
            ReadCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(reading.request, c.request) << c.arguments.back();
        if (c.request == CommandLineRequest::Play) {
            EXPECT_EQ(reading.replay, c.replay);
        }
    }
    EXPECT_NE(UsageText().find("--replay FILE"), std::string::npos);
}

}  // namespace
