/*
 * Feeds command lines and a fake environment to the launch settings parser and checks the
 * resulting settings or the error text. Parse puts a program name in front of the arguments and
 * passes FakeEnv as the lookup, which reads a global map that the fixture fills before each test
 * and clears after it. So the real environment plays no part, and a test changes a variable by
 * writing to the map before it parses. An empty error string means the input was accepted.
 */
#include "game/startup/LaunchSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {
// Global because FakeEnv is a plain function and can carry no state of its own.
std::map<std::string, std::string> gEnv;

// Like getenv, gives null for an unset variable. The pointer leads into the map's own string, so
// it holds only until that entry is changed or erased.
const char* FakeEnv(const char* name) {
    auto it = gEnv.find(name);
    return it == gEnv.end() ? nullptr : it->second.c_str();
}

class LaunchSettingsTest : public ::testing::Test {
protected:
    LaunchSettingsTest() { gEnv = {{"LUMIVALE_ADS_SERVER", "http://127.0.0.1:9000"}}; }
    ~LaunchSettingsTest() override { gEnv.clear(); }
    static ParseResult Parse(std::vector<const char*> args) {
        // Parsing takes a whole argv, whose first entry is the program name and not an option.
        args.insert(args.begin(), "lumivale");
        return ParseLaunchSettings(static_cast<int>(args.size()), args.data(), FakeEnv);
    }
};

TEST_F(LaunchSettingsTest, ReadsTestersFlags) {
    // Mixes "--flag value" with "--flag=value" and repeats --screenshot, which adds to a list in
    // the order given. The -12 must be read as the offset's value, not as another option.
    auto r =
        Parse({"--headless", "--seconds", "12.5", "--screenshot", "3:a.png", "--screenshot=6:b.png",
               "--step", "0.001", "--autoplay=0.8", "--scene", "rhythm-test", "--song", "3",
               "--audio-offset", "-12", "--autoplay-spread", "25", "--verbose"});
    ASSERT_EQ(r.error, "");
    auto& s = r.settings;
    EXPECT_TRUE(s.headless);
    EXPECT_DOUBLE_EQ(*s.quitAfterSeconds, 12.5);
    ASSERT_EQ(s.screenshots.size(), 2u);
    EXPECT_EQ(s.screenshots[1].file, "b.png");
    EXPECT_DOUBLE_EQ(s.screenshots[1].atSeconds, 6);
    EXPECT_DOUBLE_EQ(s.headlessStep, 0.001);
    EXPECT_DOUBLE_EQ(*s.autoplayHitRate, 0.8);
    EXPECT_DOUBLE_EQ(s.autoplaySpreadMs, 25);
    EXPECT_EQ(s.song, 3);
    EXPECT_TRUE(s.songGiven);
    EXPECT_DOUBLE_EQ(s.audioOffsetMs, -12);
    EXPECT_TRUE(s.verbose);
}

TEST_F(LaunchSettingsTest, FlagsOverrideEnvironment) {
    EXPECT_EQ(Parse({}).settings.adsServer, "http://127.0.0.1:9000");
    EXPECT_EQ(Parse({"--ads-server", "http://x"}).settings.adsServer, "http://x");
    // Without a rate, --autoplay means hitting everything: 1.0.
    EXPECT_DOUBLE_EQ(*Parse({"--autoplay"}).settings.autoplayHitRate, 1.0);
    gEnv["LUMIVALE_FONT"] = "";  // an empty variable counts as unset
    EXPECT_EQ(Parse({}).error, "");
}

TEST_F(LaunchSettingsTest, RejectsBadInputWithAMessageSayingWhatIsWrong) {
    struct Case {
        std::vector<const char*> args;
        const char* message;  // a part of the expected message
    };
    // Some rows depend on details. "inf" parses as a number in the standard library but is no
    // usable time. A rate counts only when joined by "=", so a separate 0.5 is refused with the
    // joined form in the message. The spread of -1 comes with --autoplay, since otherwise the
    // complaint about the missing --autoplay could hide the range check.
    const Case cases[] = {
        {{"--seconds"}, "--seconds needs a number"},
        {{"--seconds", "abc"}, "--seconds needs a number"},
        {{"--seconds", "inf"}, "--seconds needs a number"},
        {{"--step", "0"}, "--step must be from 0.0001 to 1 seconds"},
        {{"--step", "1e-9"}, "--step must be from 0.0001 to 1 seconds (got 1e-9)"},
        {{"--step", "2"}, "--step must be from 0.0001 to 1 seconds"},
        {{"--screenshot", "nocolon"}, "--screenshot needs T:FILE"},
        {{"--autoplay=2"}, "--autoplay=RATE needs a hit rate from 0 to 1"},
        {{"--autoplay", "0.5"}, "--autoplay=0.5"},
        {{"--autoplay-spread", "20"}, "--autoplay-spread needs --autoplay"},
        {{"--autoplay", "--autoplay-spread", "-1"}, "--autoplay-spread must be from 0 to 1000"},
        {{"--song", "4"}, "--song must be 1, 2 or 3"},
        {{"--seed", "1.5"}, "--seed needs a whole number"},
        {{"--audio-offset", "1001"}, "--audio-offset must be from -1000 to 1000 ms"},
        {{"--audio-offset", "-5000"}, "--audio-offset must be from -1000 to 1000 ms"},
        {{"--scene", ""}, "--scene needs a value (NAME)"},
        {{"--scene="}, "--scene needs a value (NAME)"},
        {{"--font", ""}, "--font needs a value (FILE)"},
        {{"--ads-server", "notaurl"}, "--ads-server needs an http:// or https:// URL"},
        {{"--ads-server", "ftp://example.com/"}, "--ads-server needs an http:// or https:// URL"},
        {{"--ads-server", "http://"}, "--ads-server needs an http:// or https:// URL"},
        {{"--check-url", "file:///etc/passwd"}, "--check-url needs an http:// or https:// URL"},
        {{"--lane-keys", "A,A,B,C"}, "--lane-keys needs four different key names"},
        {{"--bogus"}, "unknown option --bogus (try --help)"},
    };
    for (const auto& c : cases) {
        const std::string error = Parse(c.args).error;
        // Looks for a part of the message, so text around it, such as the echoed value, may vary.
        EXPECT_NE(error.find(c.message), std::string::npos)
            << c.args[0] << ": got \"" << error << "\"";
    }
}

TEST_F(LaunchSettingsTest, ABadEnvironmentValueNamesTheVariable) {
    gEnv["LUMIVALE_LANE_KEYS"] = "D,F,J";
    // Position 0 matters: the message has to start with the variable's name, so the user knows the
    // bad value didn't come from a flag.
    EXPECT_EQ(Parse({}).error.find("LUMIVALE_LANE_KEYS needs four different key names"), 0u);
    EXPECT_EQ(Parse({"--lane-keys", "A,S,K,L"}).error, "");  // the flag wins over the variable
    // The bad lane keys are still in the map, so this also shows that the ads server is reported
    // ahead of them.
    gEnv["LUMIVALE_ADS_SERVER"] = "notaurl";
    EXPECT_EQ(Parse({}).error.find("LUMIVALE_ADS_SERVER needs an http:// or https:// URL"), 0u);
}

TEST_F(LaunchSettingsTest, ScreenshotNamesAreCheckedBeforeTheRun) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "launch-settings-shots";
    // Clears what an interrupted earlier run may have left, since a leftover "missing" folder
    // would spoil the checks below.
    fs::remove_all(dir);
    fs::create_directories(dir / "shots");
    // The unnamed stream closes at the end of the statement, so the file is on disk before the
    // first parse.
    std::ofstream(dir / "plain-file") << "x";
    auto shot = [&](const std::string& file) {
        // Kept in a named string so that the pointer from c_str() stays valid during the parse.
        const std::string arg = "1:" + file;
        return Parse({"--screenshot", arg.c_str()}).error;
    };
    EXPECT_EQ(shot((dir / "ok.png").string()), "");
    // The extension is compared without regard to case.
    EXPECT_EQ(shot((dir / "UPPER.PNG").string()), "");
    EXPECT_NE(shot((dir / "missing" / "x.png").string()).find("does not exist"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "missing")) << "a missing folder is refused, not created";
    // A folder is refused with or without the trailing slash.
    EXPECT_NE(shot((dir / "shots").string() + "/").find("names a folder"), std::string::npos);
    EXPECT_NE(shot((dir / "shots").string()).find("names a folder"), std::string::npos);
    EXPECT_NE(shot((dir / "x.jpg").string()).find("does not end in .png"), std::string::npos);
    // Here the parent exists but is a file, which gets its own message rather than "does not
    // exist".
    EXPECT_NE(shot((dir / "plain-file" / "x.png").string()).find("is not a folder"),
              std::string::npos);
    fs::remove_all(dir);
}

TEST_F(LaunchSettingsTest, HelpAlignsItsColumnsAndListsControlsAndExitCodes) {
    const std::string help = LaunchHelpText();
    for (const char* part : {"--screenshot T:FILE", "--ads-server URL", "--font FILE",
                             "--audio-offset MS", "--seconds N", "--autoplay-spread MS",
                             "--verbose", "D F J K", "F11", "Esc", "Exit codes:"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    // Every option line's description starts in the same column.
    std::istringstream lines(help);
    // 0 means no option line has been seen yet; the first one sets the column that the others must
    // match.
    size_t column = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  --", 0) != 0) continue;
        // Starting at 2 skips the indent. Two spaces in a row mark the end of the option, so the
        // single space inside "--seconds N" isn't taken for the gap.
        const size_t gap = line.find("  ", 2);
        ASSERT_NE(gap, std::string::npos) << line;
        const size_t start = line.find_first_not_of(' ', gap);
        if (column == 0) column = start;
        EXPECT_EQ(start, column) << line;
    }
}

TEST_F(LaunchSettingsTest, RenderScaleFromFlagOrEnvironmentWithinItsRange) {
    struct Case {
        std::vector<const char*> args;
        const char* env;              // LUMIVALE_RENDER_SCALE, or nullptr
        double scale;                 // expected; < 0: refused
        const char* names = nullptr;  // what the error must name
    };
    const Case cases[] = {
        {{}, nullptr, 1},
        {{"--render-scale", "0.5"}, nullptr, 0.5},
        {{}, "0.75", 0.75},
        {{"--render-scale=1"}, "0.5", 1},  // the flag wins
        {{"--render-scale", "0.1"}, nullptr, -1, "--render-scale"},
        {{"--render-scale", "1.5"}, nullptr, -1, "--render-scale"},
        {{"--render-scale"}, nullptr, -1, "--render-scale"},
        {{}, "fast", -1, "LUMIVALE_RENDER_SCALE"},
    };
    for (const auto& c : cases) {
        // Static so that the lambda below can read it without a capture. The initializer runs only
        // once, so the assignment after it is what gives each case its value.
        static const char* env = nullptr;
        env = c.env;
        std::vector<const char*> args = c.args;
        args.insert(args.begin(), "lumivale");
        auto r = ParseLaunchSettings(
            static_cast<int>(args.size()), args.data(), [](const char* name) -> const char* {
                return std::string(name) == "LUMIVALE_RENDER_SCALE" ? env : nullptr;
            });
        // Labels a failure with the variable's value, or else with the last argument.
        SCOPED_TRACE(c.env ? c.env : (c.args.empty() ? "none" : c.args.back()));
        if (c.scale < 0) {
            // The error has to name the source of the bad value, flag or variable, and state the
            // range that 0.1 and 1.5 fall outside.
            EXPECT_NE(r.error.find(c.names), std::string::npos) << r.error;
            EXPECT_NE(r.error.find("0.25 to 1"), std::string::npos) << r.error;
        } else {
            EXPECT_EQ(r.error, "");
            EXPECT_DOUBLE_EQ(r.settings.renderScale, c.scale);
        }
    }
}

}  // namespace

TEST_F(LaunchSettingsTest, ReadsTheCastTestFlags) {
    auto with = Parse({"--scene", "cast-test", "--disco-at", "3.5", "--song", "2"}).settings;
    EXPECT_DOUBLE_EQ(*with.discoAt, 3.5);
    // Tells a song that was asked for from the default, which the number alone couldn't do.
    EXPECT_TRUE(with.songGiven);
    auto without = Parse({"--scene", "cast-test"}).settings;
    // Left empty rather than 0, so "not given" can't be mistaken for a time.
    EXPECT_FALSE(without.discoAt.has_value());
    EXPECT_FALSE(without.songGiven);
    EXPECT_NE(Parse({"--disco-at", "-1"}).error, "");
}
