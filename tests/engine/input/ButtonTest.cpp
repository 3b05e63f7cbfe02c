// Buttons, hit-testing, pointer triggers and click waits on a 1280x720 view.
#include <gtest/gtest.h>

#include "engine/core/HeadlessHost.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Button.h"
#include "engine/input/ButtonWaits.h"
#include "engine/input/EventTrigger.h"
#include "engine/input/Input.h"
#include "engine/input/UIRaycaster.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/render/UIImage.h"

using namespace engine;

namespace {

// A fresh fixture is built for every test: the members create the host and the canvas object
// first, then the constructor body sets the window, installs input and turns the object into a
// canvas. Tests place images with Image and drive them with Pointer or Click, which step the host
// themselves.
class ButtonTest : public ::testing::Test {
protected:
    // The window has the same 16:9 shape as the view, so there are no bars and the pixel positions
    // in the tests are view positions as well. The size is set for every test because Screen holds
    // it statically, outside the fixture.
    ButtonTest() {
        Screen::SetWindowSize(1280, 720);
        Input::Install();
        canvas.AddComponent<Canvas>();
    }
    // The destructor body runs before the members are destroyed, so input is uninstalled while the
    // host still exists.
    ~ButtonTest() override { Input::Uninstall(); }

    // A 300x150 canvas-unit image at canvas (x, y): 200x100 view pixels around (640 + x*2/3, 360 -
    // y*2/3).
    UIImage& Image(const char* name, Vector2 at, SceneObject* parent = nullptr) {
        // Without a parent the image goes straight under the canvas. With one, `at` is measured
        // within that parent instead.
        auto& o = SceneObject::Create(name, parent ? parent : &canvas);
        auto& rt = o.AddComponent<RectTransform>();
        rt.sizeDelta = {300, 150};
        rt.SetAnchoredPosition(at);
        return o.AddComponent<UIImage>();
    }
    // The event is stamped 1 ms after the host's present time and one frame is stepped, so it has
    // been handled on return. This relies on a step of at least 1 ms, since a frame takes the
    // events up to its own time.
    void Pointer(InputEventType type, Vector2 where) {
        Input::Enqueue(InputEvent::Pointer(type, host.Now() + 0.001, where));
        host.StepFrame();
    }
    // Press and release arrive in two separate frames, so a click costs two frames of host time.
    void Click(Vector2 where) {
        Pointer(InputEventType::PointerDown, where);
        Pointer(InputEventType::PointerUp, where);
    }

    // Declared before `canvas` because members are initialised in order of declaration: the host
    // has to exist when the canvas object is created.
    HeadlessHost host;
    SceneObject& canvas = SceneObject::Create("Canvas");
};

TEST_F(ButtonTest, ClickNeedsDownAndUpOverTheButton) {
    auto& b = Image("b", {0, 0}).Owner().AddComponent<Button>();
    int clicks = 0;
    // The counter runs through the whole test and is not reset, so each later expectation of 1
    // means that the last gesture added nothing.
    b.onClick.AddListener([&] { ++clicks; });
    Click({640, 360});
    EXPECT_EQ(clicks, 1);
    Pointer(InputEventType::PointerDown, {640, 360});
    Pointer(InputEventType::PointerUp, {100, 100});  // released elsewhere
    EXPECT_EQ(clicks, 1);
    Pointer(InputEventType::PointerDown, {100, 100});
    Pointer(InputEventType::PointerUp, {640, 360});  // pressed elsewhere
    EXPECT_EQ(clicks, 1);
    b.SetInteractable(false);
    Click({640, 360});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TheTopmostRaycastTargetTakesTheHit) {
    auto& under = Image("under", {0, 0}).Owner().AddComponent<Button>();
    // Centred at x = 640 + 60*2/3 = 680 and 200 px wide, it spans 580 to 780 and so covers the
    // click at 640. It has no Button of its own, yet it still takes the hit from the one below.
    auto& over = Image("over", {60, 0});
    int underClicks = 0;
    under.onClick.AddListener([&] { ++underClicks; });
    Click({640, 360});
    EXPECT_EQ(underClicks, 0);  // the later image covers it
    EXPECT_EQ(UIRaycaster::Raycast({640, 360}), &over);
    over.SetRaycastTarget(false);
    Click({640, 360});
    EXPECT_EQ(underClicks, 1);
    // The image is made a target again, so that in the last click the canvas group alone is what
    // lets the ray through.
    over.SetRaycastTarget(true);
    over.Owner().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    Click({640, 360});
    EXPECT_EQ(underClicks, 2);
}

TEST_F(ButtonTest, ALabelInsideTheButtonPassesTheClickUp) {
    auto& face = Image("face", {0, 0});
    auto& b = face.Owner().AddComponent<Button>();
    // The icon has the size and centre of the face and lies over it, so the ray meets the icon
    // first. It carries no Button, and the click has to climb to the parent to be counted.
    Image("icon", {0, 0}, &face.Owner());
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    Click({640, 360});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ColourBlockTintsTheTargetByState) {
    auto& face = Image("face", {0, 0});
    // A designed colour other than white lets the checks at the end tell the three values apart:
    // the colour set here, the tint of the state, and the product of both that is drawn.
    face.SetColor({1, 0, 0, 1});
    auto& b = face.Owner().AddComponent<Button>();
    b.colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
    b.colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    b.colors.disabledColor = {0.2f, 0.2f, 0.2f, 1};
    b.colors.colorMultiplier = 1;
    host.StepFrame();
    EXPECT_EQ(face.Tint(), Color::White());
    Pointer(InputEventType::PointerMove, {640, 360});
    EXPECT_EQ(b.CurrentState(), SelectionState::Highlighted);
    EXPECT_EQ(face.Tint(), Color(0.9f, 0.9f, 0.9f, 1));
    Pointer(InputEventType::PointerDown, {640, 360});
    EXPECT_EQ(face.Tint(), Color(0.5f, 0.5f, 0.5f, 1));
    Pointer(InputEventType::PointerUp, {640, 360});
    // After the release the pointer still rests on the button. Only moving it away ends the
    // highlight and brings back the white tint.
    Pointer(InputEventType::PointerMove, {10, 10});
    EXPECT_EQ(face.Tint(), Color::White());
    b.SetInteractable(false);
    // Read with no frame in between: the tint has to follow SetInteractable at once here, whereas
    // the canvas group below is given a frame to take effect.
    EXPECT_EQ(face.Tint(), Color(0.2f, 0.2f, 0.2f, 1));
    EXPECT_EQ(face.GetColor(), Color(1, 0, 0, 1));  // the designed colour is never touched
    // Channel by channel: red 1 * 0.2 = 0.2, green and blue 0 * 0.2 = 0, alpha 1 * 1 = 1.
    EXPECT_EQ(face.DrawColor(), Color(0.2f, 0, 0, 1));
    // A canvas group can disable it too.
    b.SetInteractable(true);
    // The group sits on the canvas, an ancestor of the button, while the button's own interactable
    // flag stays true.
    auto& group = canvas.AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    host.StepFrame();
    EXPECT_EQ(b.CurrentState(), SelectionState::Disabled);
}

TEST_F(ButtonTest, FadeDurationBlendsTintsInUnscaledTime) {
    auto& face = Image("face", {0, 0});
    auto& b = face.Owner().AddComponent<Button>();
    b.colors.disabledColor = {0, 0, 0, 1};
    b.colors.fadeDuration = 0.1f;
    // A frame in the normal state comes first, so the fade starts from a settled white tint.
    host.StepFrame();
    b.SetInteractable(false);
    // Two steps of 0.05 s make up the fade of 0.1 s: from white to black the red channel is 0.5
    // after the first and 0 after the second.
    host.SetStep(0.05);
    host.StepFrame();
    EXPECT_NEAR(face.Tint().r, 0.5f, 1e-4);
    host.StepFrame();
    EXPECT_EQ(face.Tint(), Color(0, 0, 0, 1));
}

TEST_F(ButtonTest, EventTriggerEntriesGetTheirEventsWithTimes) {
    auto& img = Image("img", {0, 0});
    auto& trigger = img.Owner().AddComponent<EventTrigger>();
    std::vector<double> downs, ups;
    trigger.Add(PointerEventType::PointerDown,
                [&](const PointerEventData& d) { downs.push_back(d.time); });
    trigger.Add(PointerEventType::PointerUp,
                [&](const PointerEventData& d) { ups.push_back(d.time); });
    // Queued directly and not through Pointer, which would put its own stamp on the event. The
    // exact comparison below shows that the handlers get the queued times unrounded, not the time
    // of the frame.
    Input::Enqueue(InputEvent::Pointer(InputEventType::PointerDown, 0.0042, {640, 360}));
    Input::Enqueue(
        InputEvent::Pointer(InputEventType::PointerUp, 0.0101, {10, 10}));  // up off the image
    host.StepFrames(2);
    // The release at (10, 10) is off the image, yet it reaches the trigger that took the press.
    EXPECT_EQ(downs, std::vector<double>{0.0042});
    EXPECT_EQ(ups, std::vector<double>{0.0101});
}

TEST_F(ButtonTest, DragsBeginAfterTheThresholdAndEndOnRelease) {
    auto& img = Image("img", {0, 0});
    auto& trigger = img.Owner().AddComponent<EventTrigger>();
    std::vector<PointerEventType> seen;
    // `t` is captured by copy because the loop variable is gone by the time the handlers run,
    // while `seen` is shared by reference.
    for (auto t : {PointerEventType::BeginDrag, PointerEventType::Drag, PointerEventType::EndDrag})
        trigger.Add(t, [&seen, t](const PointerEventData&) { seen.push_back(t); });
    Pointer(InputEventType::PointerDown, {640, 360});
    Pointer(InputEventType::PointerMove, {645, 360});  // under the threshold
    EXPECT_TRUE(seen.empty());
    // This move is 60 px from the press, against 5 px before. It gives both BeginDrag and the
    // first Drag, so two entries come from one event.
    Pointer(InputEventType::PointerMove, {700, 360});
    Pointer(InputEventType::PointerUp, {700, 360});
    EXPECT_EQ(seen,
              (std::vector<PointerEventType>{PointerEventType::BeginDrag, PointerEventType::Drag,
                                             PointerEventType::EndDrag}));
}

TEST_F(ButtonTest, PointsOnTheLetterboxBarsHitNothing) {
    Screen::SetWindowSize(1280, 1000);  // bars 140 px high above and below
    auto& img = Image("full", {0, 0});
    // The image fills the canvas, so a miss inside the window can only come from the bars. The
    // view covers y 140 to 860: 500 is inside it, 100 is in a bar.
    img.GetRectTransform()->FillParent();
    EXPECT_EQ(UIRaycaster::Raycast({640, 500}), &img);
    EXPECT_EQ(UIRaycaster::Raycast({640, 100}), nullptr);
    // The window size outlives the test, so it is put back for whatever runs next in the same
    // process.
    Screen::SetWindowSize(1280, 720);
}

TEST_F(ButtonTest, NextClickCompletesOnTheFollowingClickOnly) {
    auto& b = Image("b", {0, 0}).Owner().AddComponent<Button>();
    Click({640, 360});  // before the wait: does not count
    Task<void> wait = NextClick(b);
    EXPECT_FALSE(wait.IsCompleted());
    Click({640, 360});
    EXPECT_TRUE(wait.IsCompletedSuccessfully());
    // The finished wait has taken its listener off the button again, so repeated waits do not pile
    // up.
    EXPECT_EQ(b.onClick.ListenerCount(), 0u);
}

TEST_F(ButtonTest, NextClickIsCancelledWhenTheButtonGoes) {
    auto& b = Image("b", {0, 0}).Owner().AddComponent<Button>();
    Task<void> wait = NextClick(b);
    // The cancellation is looked for after one more frame, not straight after the Destroy call.
    SceneObject::Destroy(&b.Owner());
    host.StepFrame();
    EXPECT_TRUE(wait.IsCanceled());
}

}  // namespace
