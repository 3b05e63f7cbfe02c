// Timestamped input taken frame by frame on the virtual clock.
#include <gtest/gtest.h>

#include "engine/core/HeadlessHost.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

using namespace engine;

namespace {

// Input is installed on a host that starts at time 0 and steps 0.1 s, so the first frames fall at
// 0.1 and 0.2 and a test can place events between them.
class InputTest : public ::testing::Test {
protected:
    InputTest() { Input::Install(); }
    ~InputTest() override { Input::Uninstall(); }
    HeadlessHost host{0.1};  // a slow frame rate: event times must not snap to it
};

TEST_F(InputTest, EventsKeepTheirOwnTimesWhateverTheFrameRate) {
    // The press is at 0.123 and the release 0.004 later, at 0.127. Both fall between the frames at
    // 0.1 and 0.2.
    ScriptedInput::Tap(0.123, {10, 20}, 0.004);
    host.StepFrame();  // t = 0.1: nothing yet
    EXPECT_TRUE(Input::EventsThisFrame().empty());
    EXPECT_EQ(Input::PendingCount(), 2u);
    host.StepFrame();  // t = 0.2: both
    const auto& events = Input::EventsThisFrame();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEventType::PointerDown);
    EXPECT_DOUBLE_EQ(events[0].time, 0.123);
    EXPECT_DOUBLE_EQ(events[1].time, 0.127);
    EXPECT_EQ(events[1].position, Vector2(10, 20));
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointerUp());
    // Down and up both happened in this frame, so both edges are reported, but the pointer is no
    // longer held at its end.
    EXPECT_FALSE(Input::GetPointer());
    host.StepFrame();
    EXPECT_TRUE(Input::EventsThisFrame().empty());
    EXPECT_FALSE(Input::GetPointerDown());
}

TEST_F(InputTest, EventsQueuedOutOfOrderArriveInTimeOrder) {
    // The last argument is the pointer id. The later press is queued first, so the ids tell
    // arrival order from queue order.
    ScriptedInput::Press(0.05, {0, 0}, 2);
    ScriptedInput::Press(0.02, {0, 0}, 1);
    host.StepFrame();
    ASSERT_EQ(Input::EventsThisFrame().size(), 2u);
    EXPECT_EQ(Input::EventsThisFrame()[0].pointerId, 1);
    EXPECT_EQ(Input::EventsThisFrame()[1].pointerId, 2);
}

TEST_F(InputTest, KeysAreDownHeldAndUpFrameByFrame) {
    ScriptedInput::KeyPress(0.05, Key::Space, 0.1);  // up at 0.15
    // The repeat falls in the first frame with the real press. The second frame, which holds the
    // release, must not report a new key-down.
    Input::Enqueue(
        InputEvent::KeyEvent(InputEventType::KeyDown, 0.08, Key::Space, true));  // a repeat
    host.StepFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
    host.StepFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::A));
}

TEST_F(InputTest, AnEventAtExactlyTheFrameTimeIsTakenByThatFrame) {
    // The upper bound of a frame is inclusive: an event stamped 0.1 belongs to the frame at 0.1,
    // not to the next one.
    ScriptedInput::Press(0.1, {0, 0});
    host.StepFrame();
    EXPECT_EQ(Input::EventsThisFrame().size(), 1u);
}

}  // namespace
