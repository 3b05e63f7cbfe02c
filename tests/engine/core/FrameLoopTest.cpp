// One frame runs its phases in the order the README's "How time works" gives: main-thread posts
// and input polls, component updates, tasks whose waits are over, tweens, late updates, drawing,
// then deferred destruction and scene loads.
#include "engine/core/FrameLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/HeadlessHost.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/task/Task.h"
#include "engine/task/Waits.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {
// Every phase marker lands in this one list, so its order is the order in which things ran.
std::vector<std::string> gPhases;

// Its Update and LateUpdate still run in the frame that destroys it, which lets one component mark
// three phases.
class PhaseRecorder : public Component {
protected:
    void Update() override { gPhases.push_back("component Update"); }
    void LateUpdate() override { gPhases.push_back("component LateUpdate"); }
    void OnDestroy() override { gPhases.push_back("deferred destruction"); }
};

Task<void> ResumeNextFrame() {
    co_await NextFrame();
    gPhases.push_back("task resumes");
}

TEST(FrameLoopTest, OneFrameRunsItsPhasesInOrder) {
    HeadlessHost host;
    SceneManager::RegisterScene("Next", [](Scene&) {});
    auto& object = SceneObject::Create("Recorder");
    auto& recorder = object.AddComponent<PhaseRecorder>();
    float value = 0;
    // At ten seconds long, the tween is still running in the frame under test and calls its setter
    // there.
    Tweens::To([&] { return value; },
               [&](float v) {
                   value = v;
                   gPhases.push_back("tween");
               },
               1.0f, 10.0f);
    // Each hook is expected after the engine's own work in its phase: the Update hook follows
    // component Update, and the EndOfFrame hook follows the deferred destruction and the scene
    // load.
    FrameLoop::AddHook(FramePhase::EarlyUpdate, [] { gPhases.push_back("EarlyUpdate hook"); });
    FrameLoop::AddHook(FramePhase::Update, [] { gPhases.push_back("Update hook"); });
    FrameLoop::AddHook(FramePhase::LateUpdate, [] { gPhases.push_back("LateUpdate hook"); });
    FrameLoop::AddHook(FramePhase::Render, [] { gPhases.push_back("Render hook"); });
    FrameLoop::AddHook(FramePhase::EndOfFrame, [] { gPhases.push_back("EndOfFrame hook"); });
    SceneManager::SetSceneLoadedListener(
        [](const std::string&) { gPhases.push_back("scene load"); });
    host.StepFrame();  // the component starts, the tween begins

    // Queued between the two steps, so that the resume, the post, the destruction and the scene
    // load all fall due in the next one.
    ResumeNextFrame().Forget();
    FrameLoop::PostToMainThread([] { gPhases.push_back("main-thread post"); });
    Component::Destroy(&recorder);
    SceneManager::LoadScene("Next");
    // Removes what the warm-up frame recorded.
    gPhases.clear();
    host.StepFrame();
    // The listener is static and would go on recording in later tests.
    SceneManager::SetSceneLoadedListener(nullptr);

    EXPECT_EQ(gPhases,
              (std::vector<std::string>{"main-thread post", "EarlyUpdate hook", "component Update",
                                        "Update hook", "task resumes", "tween",
                                        "component LateUpdate", "LateUpdate hook", "Render hook",
                                        "deferred destruction", "scene load", "EndOfFrame hook"}));
}

}  // namespace
