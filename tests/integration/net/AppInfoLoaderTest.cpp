// The app info loader against the real stand-in server, with a private file cache.
#include "game/net/AppInfoLoader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "game/net/HttpRequestError.h"
#include "game/net/HttpService.h"
#include "game/net/NFileCache.h"
#include "game/net/NembraConst.h"
#include "integration/net/AdServerProcess.h"

using Nembra::AppInfo;
using Nembra::AppInfoLoader;
using Nembra::NFileCache;
namespace fs = std::filesystem;

namespace {

const char* GOOD_CACHED = R"({"id":"Lumivale","name":"Cached","optional":{"v":1}})";

class AppInfoLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Started());
        savedServer = Nembra::NembraConst::ADS_SERVER;
        Nembra::NembraConst::SetAdsServer(server.BaseUrl());
        Nembra::HttpService::Configure({});
        NFileCache::SetRoot(cacheDir.Path() / "ads");
        AppInfoLoader::Reset();
        engine::Log::SetEcho(false);
    }
    void TearDown() override {
        Nembra::NembraConst::SetAdsServer(savedServer);
        Nembra::HttpService::Configure({});
        AppInfoLoader::Reset();
        engine::Log::SetEcho(true);
    }
    void ServeRecord(const std::string& id, const std::string& text) {
        std::ofstream(server.DataDir() / "app" / (id + ".json"), std::ios::binary) << text;
    }
    void Cache(const std::string& text) {
        nettest::Finish(host, NFileCache::PutString(AppInfoLoader::CACHE_KEY, text));
    }
    std::optional<std::string> Cached() {
        return NFileCache::GetStringNow(AppInfoLoader::CACHE_KEY);
    }
    // Runs a Load to its end; returns the error text, or "" on success.
    std::string RunLoad(AppInfo info, std::function<void(const AppInfo&)> cb = {}) {
        auto task = AppInfoLoader::Load(std::move(info), std::move(cb));
        try {
            nettest::Finish(host, task);
            return "";
        } catch (const std::exception& e) {
            return std::string(e.what()).empty() ? "error" : e.what();
        }
    }

    engine::HeadlessHost host;
    nettest::AdServerProcess server;
    nettest::TempDir cacheDir;
    std::string savedServer;
};

}  // namespace

TEST_F(AppInfoLoaderTest, AnswersDefaultWhileLoadingThenTheServerRecord) {
    EXPECT_FALSE(AppInfoLoader::Get().has_value());
    int calls = 0;
    auto task = AppInfoLoader::Load(AppInfo("Lumivale"), [&](const AppInfo& a) {
        ++calls;
        EXPECT_EQ(a.name, "Lumivale");
    });
    ASSERT_TRUE(AppInfoLoader::Get().has_value());
    EXPECT_EQ(AppInfoLoader::Get()->name, "");  // the given record, until the answer
    nettest::Finish(host, task);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(AppInfoLoader::Get()->name, "Lumivale");
    std::ifstream served(server.DataDir() / "app/Lumivale.json", std::ios::binary);
    EXPECT_EQ(Cached(),
              std::string(std::istreambuf_iterator<char>(served), {}));  // exactly as received
}

TEST_F(AppInfoLoaderTest, WithoutNetworkTheCachedRecordServesAndStays) {
    Cache(GOOD_CACHED);
    server.Stop();
    EXPECT_NE(RunLoad(AppInfo("Lumivale")), "");
    ASSERT_TRUE(AppInfoLoader::Get().has_value());
    EXPECT_EQ(AppInfoLoader::Get()->name, "Cached");
    fs::remove(*NFileCache::FileFor(AppInfoLoader::CACHE_KEY));
    EXPECT_EQ(AppInfoLoader::Get()->name, "Cached");  // read once per run
}

TEST_F(AppInfoLoaderTest, FailedRequestLeavesTheCacheAlone) {
    Cache(GOOD_CACHED);
    server.SetFault("app", {{"status", 500}});
    try {
        nettest::Finish(host, AppInfoLoader::Load(AppInfo("Lumivale")));
        FAIL() << "no error";
    } catch (const Nembra::HttpRequestError& e) {
        EXPECT_EQ(e.ResponseCode(), 500);
    }
    EXPECT_EQ(Cached(), GOOD_CACHED);
}

TEST_F(AppInfoLoaderTest, BrokenAnswerNeverOverwritesAGoodCachedRecord) {
    Cache(GOOD_CACHED);
    server.SetFault("app", {{"body", "malformed"}});
    int calls = 0;
    auto task = AppInfoLoader::Load(AppInfo("Lumivale"), [&](const AppInfo&) { ++calls; });
    EXPECT_THROW(nettest::Finish(host, task), Nembra::AppInfoParseError);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Cached(), GOOD_CACHED);
    EXPECT_EQ(AppInfoLoader::Get()->name, "Cached");
}

TEST_F(AppInfoLoaderTest, RecordShapesFromTheServer) {
    ServeRecord("Lumivale", R"({"id":"Lumivale","name":"X","optional":null})");
    EXPECT_EQ(RunLoad(AppInfo("Lumivale")), "");
    EXPECT_FALSE(AppInfoLoader::Get()->optional.has_value());

    AppInfoLoader::Reset();
    ServeRecord("Lumivale", R"({"id":5,"name":"X","optional":{}})");
    EXPECT_EQ(RunLoad(AppInfo("Lumivale")), "");
    EXPECT_FALSE(AppInfoLoader::Get()->id.has_value());

    AppInfoLoader::Reset();
    ServeRecord("Lumivale", R"({"id":"Lumivale","name":"X"})");
    EXPECT_NE(RunLoad(AppInfo("Lumivale")), "");
    EXPECT_EQ(AppInfoLoader::Get()->name, "X");  // the cache still holds the record before
}

TEST_F(AppInfoLoaderTest, ServerRecordWinsOverLaterCacheChanges) {
    EXPECT_EQ(RunLoad(AppInfo("Lumivale")), "");
    Cache(GOOD_CACHED);
    EXPECT_EQ(AppInfoLoader::Get()->name, "Lumivale");
}

TEST_F(AppInfoLoaderTest, LateAnswerOfASecondLoadIsDropped) {
    ServeRecord("Other", R"({"id":"Other","name":"Fast","optional":null})");
    // Long enough for the fast load to finish first even on a loaded machine under the
    // sanitizers: with a short delay both answers could arrive together and both pass the check
    // (the race two in-flight loads are allowed to have).
    server.SetFault("app", {{"delayMs", 2000}, {"times", 1}});
    int slowCalls = 0, fastCalls = 0;
    auto slow = AppInfoLoader::Load(AppInfo("Lumivale"), [&](const AppInfo&) { ++slowCalls; });
    // The fast one goes only once the slow request has reached the server and taken the one
    // delay: the server forgets a fault of "times": 1 as soon as a request takes it.
    ASSERT_TRUE(nettest::StepUntil(host, [&] {
        return !nlohmann::json::parse(server.Request("GET", "/_control/faults").body)
                    .contains("app");
    }));
    auto fast = AppInfoLoader::Load(AppInfo("Other"), [&](const AppInfo&) { ++fastCalls; });
    ASSERT_TRUE(nettest::StepUntil(host, [&] { return fast.IsCompleted(); }));
    ASSERT_FALSE(slow.IsCompleted()) << "the slow answer came before the fast load was done";
    ASSERT_TRUE(nettest::StepUntil(host, [&] { return slow.IsCompleted(); }));
    EXPECT_EQ(fastCalls, 1);
    EXPECT_EQ(slowCalls, 0);
    EXPECT_EQ(AppInfoLoader::Get()->name, "Fast");
    EXPECT_EQ(Cached(), R"({"id":"Other","name":"Fast","optional":null})");
}

TEST_F(AppInfoLoaderTest, EveryJsonTestSuiteFileServedAsTheRecordCachesNothingBad) {
    fs::path suite = fs::path(LUMIVALE_TESTDATA_DIR) / "json-test-suite" / "test_parsing";
    ASSERT_TRUE(fs::is_directory(suite));
    Cache(GOOD_CACHED);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(suite)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(in), {});
        ServeRecord("Lumivale", text);
        AppInfoLoader::Reset();
        std::string error = RunLoad(AppInfo("Lumivale"));
        bool parsed = true;
        try {
            AppInfo::FromJsonString(text);
        } catch (const std::exception&) {
            parsed = false;
        }
        // Only a text that reads as a record may reach the cache; none of the suite's files does.
        EXPECT_EQ(error.empty(), parsed);
        EXPECT_EQ(Cached(), parsed ? text : std::string(GOOD_CACHED));
        if (!parsed) {
            EXPECT_EQ(AppInfoLoader::Get()->name, "Cached");
        }
        if (parsed) Cache(GOOD_CACHED);
        ++files;
    }
    EXPECT_GT(files, 300);
}
