// lumivale-adserver's simulated ad networks: what a load is told, per network and ad kind, from
// the control endpoint and from the data folder.
#include <gtest/gtest.h>

#include <fstream>

#include "integration/net/AdServerProcess.h"

using nettest::AdServerProcess;

namespace {

// gtest builds a new fixture object for each test, so each one gets its own server process and
// data copy. Settings and load counts left by one test cannot reach the next.
class AdServerSimulationTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Started()) << AdServerProcess::Binary(); }
    // Asks for one simulated load and returns the parsed answer. The last argument of parse turns
    // exceptions off, so a body that is not JSON comes back as a discarded value, and the EXPECT
    // above it has already logged a wrong status with its body.
    nlohmann::json Load(const std::string& network, const std::string& kind) {
        auto reply = server.Request("GET", "/sim/" + network + "/" + kind);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return nlohmann::json::parse(reply.body, nullptr, false);
    }
    AdServerProcess server;
};

TEST_F(AdServerSimulationTest, WithoutSettingsEveryLoadFillsAtOnce) {
    for (const char* network : {"adMob", "unity"})
        for (const char* kind : {"banner", "interstitial", "rewardVideo"}) {
            auto answer = Load(network, kind);
            EXPECT_EQ(answer["fill"], true) << network << " " << kind;
            EXPECT_EQ(answer["latencyMs"], 0);
            EXPECT_EQ(answer["neverAnswer"], false);
        }
}

TEST_F(AdServerSimulationTest, SettingsDecideFillLatencyMessageAndSilencePerNetworkAndKind) {
    // The latency is told to the caller and not waited out. Request gives up after 10 seconds with
    // status 0, so a server that held its answer for 12000 ms would fail the status check in Load.
    auto put = server.Request("PUT", "/_control/sim/adMob/interstitial",
                              R"({"fillRate": 0.5, "latencyMs": 12000})");
    ASSERT_EQ(put.status, 200) << put.body;
    // Spread evenly: every second load fills; the rest carry the network's no-fill message.
    std::vector<bool> fills;
    for (int i = 0; i < 4; ++i) {
        auto answer = Load("adMob", "interstitial");
        fills.push_back(answer["fill"]);
        EXPECT_EQ(answer["latencyMs"], 12000);
        if (!answer["fill"]) {
            EXPECT_EQ(answer["message"], "No fill.");
        }
    }
    // The exact order is checked, not just two fills out of four. Adding 0.5 per load gives 0.5,
    // 1, 1.5, 2, and the loads that reach a whole number, the second and fourth, are the ones that
    // fill.
    EXPECT_EQ(fills, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(Load("adMob", "rewardVideo")["fill"], true);   // other kinds untouched
    EXPECT_EQ(Load("unity", "interstitial")["fill"], true);  // and other networks

    ASSERT_EQ(server
                  .Request("PUT", "/_control/sim",
                           R"({"unity": {"rewardVideo": {"fillRate": 0, "failureMessage": "boom"},
                                           "interstitial": {"neverAnswer": true}}})")
                  .status,
              200);
    EXPECT_EQ(Load("unity", "rewardVideo")["message"], "boom");
    EXPECT_EQ(Load("unity", "interstitial")["neverAnswer"], true);
    EXPECT_EQ(Load("adMob", "interstitial")["latencyMs"], 0);  // the whole table was replaced

    // Deleting one kind puts it back to the default of filling, after it had been set to never
    // fill.
    EXPECT_EQ(server.Request("DELETE", "/_control/sim/unity/rewardVideo").status, 200);
    EXPECT_EQ(Load("unity", "rewardVideo")["fill"], true);
    auto table = nlohmann::json::parse(server.Request("GET", "/_control/sim").body);
    // If the whole network entry had gone, table["unity"] would be null and contains would answer
    // false for both kinds. This check shows that the neighbouring setting survived.
    EXPECT_TRUE(table["unity"].contains("interstitial"));
    EXPECT_FALSE(table["unity"].contains("rewardVideo"));
}

TEST_F(AdServerSimulationTest, BadSettingsAndUnknownNamesAreRefused) {
    // Unknown names on the load path give 404. The control endpoint answers 400 for an unknown
    // kind, and likewise for a value out of range, an unknown key, a wrong type or text that is
    // not JSON.
    struct Case {
        std::string method, path, body;
        long status;
    } cases[] = {
        {"GET", "/sim/meta/interstitial", "", 404},
        {"GET", "/sim/adMob/video", "", 404},
        {"PUT", "/_control/sim/adMob/popup", "{}", 400},
        {"PUT", "/_control/sim/adMob/banner", R"({"fillRate": 2})", 400},
        {"PUT", "/_control/sim/adMob/banner", R"({"latencyMs": -1})", 400},
        {"PUT", "/_control/sim/adMob/banner", R"({"fill": 1})", 400},
        {"PUT", "/_control/sim", R"({"adMob": {"banner": {"neverAnswer": "yes"}}})", 400},
        {"PUT", "/_control/sim", "not json", 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + " " + c.path + " " + c.body);
        EXPECT_EQ(server.Request(c.method, c.path, c.body).status, c.status);
    }
    EXPECT_EQ(Load("adMob", "banner")["fill"], true);  // nothing was changed by the refusals
}

TEST_F(AdServerSimulationTest, SettingsComeFromTheDataFolderToo) {
    // The temporary stream is destroyed at the end of this statement, which closes the file, so
    // the text is on disk before the reload is asked for.
    std::ofstream(server.DataDir() / "simulation.json")
        << R"({"adMob": {"rewardVideo": {"fillRate": 0, "failureMessage": "Internal error"}}})";
    ASSERT_EQ(server.Request("POST", "/_control/reload").status, 200);
    EXPECT_EQ(Load("adMob", "rewardVideo")["message"], "Internal error");
    std::ofstream(server.DataDir() / "simulation.json") << R"({"adMob": {"rewardVideo": 3}})";
    EXPECT_EQ(server.Request("POST", "/_control/reload").status, 400);
}

}  // namespace
