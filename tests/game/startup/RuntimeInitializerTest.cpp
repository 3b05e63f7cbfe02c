/*
 * Runs the start-up sequence with injected steps and checks that calling its entry point twice
 * still runs them once, in order. A language listener added by a step must hear nothing of the
 * start language. Both classes keep static state, so the test resets them before and after.
 */
#include "game/startup/RuntimeInitializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/startup/LangManager.h"

namespace {

TEST(RuntimeInitializerTest, RunsStepsOnceInOrderAndTheListenerMissesTheStartLanguage) {
    RuntimeInitializer::ResetForTests();
    LangManager::ResetForTests();
    std::vector<std::string> order;
    int listenerCalls = 0;
    RuntimeInitializer::SetSteps({
        [] { return SystemLanguageKind::ChineseTraditional; },
        [&] { order.push_back("ads"); },
        [&] {
            order.push_back("listener");
            LangManager::ChangeLanguageEvent().add(
                [&](Lang, const std::string&) { ++listenerCalls; });
        },
        [&] { order.push_back("appinfo"); },
    });
    RuntimeInitializer::RunBeforeSceneLoad();
    RuntimeInitializer::RunBeforeSceneLoad();
    EXPECT_EQ(order, (std::vector<std::string>{"ads", "listener", "appinfo"}));
    EXPECT_EQ(LangManager::currentLanguage(), Lang::TraditionalChinese);
    // Zero although the language did become TraditionalChinese.
    EXPECT_EQ(listenerCalls, 0);
    RuntimeInitializer::ResetForTests();
    LangManager::ResetForTests();
}

}  // namespace
