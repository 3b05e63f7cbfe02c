/*
 * Keeps the start-up steps it is given and runs them at most once until reset, so SetSteps must
 * come before RunBeforeSceneLoad.
 */
#include "game/startup/RuntimeInitializer.h"

namespace {
struct State {
    StartupSteps steps;
    bool ran = false;
};
State& S() {
    // Allocated and never deleted, so it stays usable while other statics are destroyed at exit.
    static auto& s = *new State;
    return s;
}
}  // namespace

void RuntimeInitializer::SetSteps(StartupSteps steps) {
    S().steps = std::move(steps);
}

void RuntimeInitializer::RunBeforeSceneLoad() {
    if (S().ran) return;
    // Marked before the steps run, so a step that calls back in here returns at once.
    S().ran = true;
    InitializeBeforeSceneLoad();
}

void RuntimeInitializer::InitializeBeforeSceneLoad() {
    auto& steps = S().steps;
    SystemLanguageKind system =
        steps.systemLanguage ? steps.systemLanguage() : SystemLanguageKind::Other;
    LangManager::ChangeLang(LangManager::GetLang(system));
    if (steps.startAdManager) steps.startAdManager();
    // After the language change, so that change is not delivered to this listener.
    if (steps.addHouseAdLanguageListener) steps.addHouseAdLanguageListener();
    if (steps.startAppInfoLoad) steps.startAppInfoLoad();
}

void RuntimeInitializer::InitializeAfterLoadSplashScreenScene() {}

void RuntimeInitializer::ResetForTests() {
    S().ran = false;
    S().steps = {};
}
