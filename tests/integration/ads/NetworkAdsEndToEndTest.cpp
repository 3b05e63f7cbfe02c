// Whole-program runs of the ads-test scene, headless, against lumivale-adserver whose simulated
// networks are set per run: what a tester sees, line by line, and the error reports the server
// received.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>

#include "integration/net/AdServerProcess.h"

using nettest::AdServerProcess;

namespace {

// Runs the lumivale program as a child process once for each entry of a table and judges it by its
// printed lines and by the reports the server stored. The simulation goes to the server before the
// program starts, the calls and the duration go onto its command line, and the patterns are then
// held against the output. The report count ties both sides together: it has to equal the failed
// AdMob loads in the output as well as the entries in the server's log.
struct AdsRun {
    const char* name;
    const char* simulation;  // the simulated networks' table for this run
    const char* calls;       // --ad-calls
    int seconds;
    std::vector<std::string> inOrder;  // patterns that must match lines in this order
    std::vector<std::string> absent;   // patterns no line may match
    int reports;                       // POST /admobError the server must have received
};

// GoogleTest finds this by its name and uses it to print the parameter; otherwise a failure would
// show the struct as raw bytes.
void PrintTo(const AdsRun& run, std::ostream* os) {
    *os << run.name;
}

// Empty lines are kept and a final newline adds none: "a\n\nb\n" gives "a", "" and "b". A last
// line without a newline is still returned.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

class NetworkAdsEndToEndTest : public ::testing::TestWithParam<AdsRun> {
protected:
    // A copy of the demo data whose ratios try AdMob first for interstitials and Unity Ads
    // first for rewarded videos, each with the other as the next in the order of trial.
    void SetUp() override {
        std::filesystem::copy(std::filesystem::path(LUMIVALE_ASSET_DIR) / "adserver", data(),
                              std::filesystem::copy_options::recursive);
        std::ofstream(data() / "ads/Lumivale/Android/ratio.json")
            << R"({"banner": {"nop": 100}, "interstitial": {"adMob": 1000000, "unity": 1},
                   "rewardVideo": {"unity": 1000000, "adMob": 1}})";
    }
    std::filesystem::path data() const { return temp.Path() / "data"; }

    // Returns standard output and error output merged in one text. The variables apply to this
    // command only, and the cache folder lies in the test's own temporary folder, so nothing
    // cached by another run is used. The values go through the shell unquoted, so the calls must
    // not contain spaces or shell characters.
    std::string RunGame(const AdServerProcess& server, const AdsRun& run) {
        std::string command = "LUMIVALE_ADS_SERVER=" + server.BaseUrl() +
                              " XDG_CACHE_HOME=" + (temp.Path() / "cache").string() + " " +
                              (std::filesystem::path(LUMIVALE_BINARY_DIR) / "lumivale").string() +
                              " --headless --scene ads-test --ad-calls " + run.calls +
                              " --seconds " + std::to_string(run.seconds) + " 2>&1";
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return out;
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
        // The value is the wait status, which is zero only if the command exited normally with
        // code 0.
        EXPECT_EQ(pclose(pipe), 0) << out;
        return out;
    }

    // The server is a local of the test body, so it is gone before this folder is.
    nettest::TempDir temp;
};

TEST_P(NetworkAdsEndToEndTest, TesterSeesTheNetworksAndTheMediation) {
    const AdsRun& run = GetParam();
    AdServerProcess server(data());
    ASSERT_TRUE(server.Started());
    ASSERT_EQ(server.Request("PUT", "/_control/sim", run.simulation).status, 200);
    std::string out = RunGame(server, run);
    auto lines = Lines(out);

    // Only moves forward, and a matched line is used up. A pattern listed twice, such as the
    // rewarded video being shown, therefore needs two separate lines.
    size_t at = 0;
    for (const auto& pattern : run.inOrder) {
        std::regex re(pattern);
        while (at < lines.size() && !std::regex_search(lines[at], re)) ++at;
        ASSERT_LT(at, lines.size()) << "no line after the previous ones matches " << pattern << "\n"
                                    << out;
        ++at;
    }
    for (const auto& pattern : run.absent)
        for (const auto& line : lines)
            EXPECT_FALSE(std::regex_search(line, std::regex(pattern))) << line;

    // One report per failed AdMob load, each with the operation's prefix.
    int failedLoads = 0;
    for (const auto& line : lines)
        failedLoads += std::regex_search(line, std::regex("ads-sdk: .* adMob .*: failed to load"));
    EXPECT_EQ(failedLoads, run.reports) << out;
    // Read after the program has ended. Each line is a JSON object whose "body" holds the text
    // that was posted.
    std::ifstream log(server.StateDir() / "admobError.jsonl");
    int received = 0;
    for (std::string line; std::getline(log, line); ++received) {
        auto body = nlohmann::json::parse(line)["body"].get<std::string>();
        EXPECT_TRUE(body.starts_with("LoadInterstitial: ") || body.starts_with("LoadRewardVideo: "))
            << body;
    }
    EXPECT_EQ(received, run.reports);
}

// A call such as "2:interstitial" is made in second 2, and its result line repeats that number. In
// the late run AdMob needs 12 seconds, so Unity is shown in second 10 or 11 and the AdMob ad that
// arrives in second 12 stays unshown. The last run expects a failed load before the first show,
// between the two shows and after the second, which makes its 3 reports. GoogleTest builds the
// test names from the entries' names, so these must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Runs, NetworkAdsEndToEndTest,
    ::testing::Values(
        AdsRun{"AdMobInterstitialShownAndClosed",
               "{}",
               "2:interstitial,4:close",
               6,
               {"ads-sdk: 2\\.\\d+ adMob interstitial: shown",
                "ads-sdk: 4\\.\\d+ adMob interstitial: closed",
                "ads-test: 2 interstitial -> SUCCESS$"},
               {"unity video: shown"},
               0},
        AdsRun{"LateAdMobIsLeftAfterTheTimeOut",
               R"({"adMob": {"interstitial": {"latencyMs": 12000}}})",
               "1:interstitial,13:close",
               15,
               {"ads-sdk: 1[01]\\.\\d+ unity video: shown",
                "ads-sdk: 12\\.\\d+ adMob interstitial: loaded",
                "ads-test: 1 interstitial -> SUCCESS$"},
               {"adMob interstitial: shown"},
               0},
        AdsRun{"RewardedVideoWatchedThenClosedEarly",
               "{}",
               "2:reward,10:close,12:reward,14:close",
               16,
               {"unity rewardedVideo: shown", "unity rewardedVideo: reward earned",
                "ads-test: 2 reward -> SUCCESS$", "unity rewardedVideo: shown",
                "unity rewardedVideo: skipped", "ads-test: 12 reward -> CANCEL$"},
               {},
               0},
        AdsRun{
            "AdMobFailingThenFilling",
            R"({"adMob": {"interstitial": {"fillRate": 0.5, "failureMessage": "Request Error: No fill."}}})",
            "2:interstitial,4:close,6:interstitial,8:close",
            11,
            {"adMob interstitial: failed to load: Request Error: No fill\\.",
             "ads-sdk: 2\\.\\d+ adMob interstitial: shown", "ads-test: 2 interstitial -> SUCCESS$",
             "adMob interstitial: failed to load", "ads-sdk: 6\\.\\d+ adMob interstitial: shown",
             "ads-test: 6 interstitial -> SUCCESS$", "adMob interstitial: failed to load"},
            {"unity video: shown"},
            3}),
    [](const ::testing::TestParamInfo<AdsRun>& param) { return std::string(param.param.name); });

}  // namespace
