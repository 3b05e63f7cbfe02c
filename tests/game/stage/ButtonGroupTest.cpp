// Buttons whose inner labels and images follow the button's pressed, normal and disabled tints.
#include <gtest/gtest.h>

#include "engine/core/HeadlessHost.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Button.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/render/UIImage.h"
#include "engine/text/UILabel.h"
#include "game/stage/ButtonGroup.h"
#include "game/stage/ExtButton.h"

using namespace engine;

namespace {

// Tints are multiplied with an element's base colour. The icon and caption bases below are not
// white, so a tint that replaced the colour instead of multiplying it would be noticed.
const Color kPressed{0.5f, 0.5f, 0.5f, 1};
const Color kDisabled{0.2f, 0.2f, 0.2f, 0.5f};
const Color kIconBase{1, 0.5f, 0.25f, 1};
const Color kCaptionBase{0.8f, 0.8f, 1, 1};

// A 300x150 button in the middle of a 1280x720 view: window pixel (640, 360) is on it.
class ButtonGroupTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the host is there when the first objects are
    // created.
    ButtonGroupTest() {
        Screen::SetWindowSize(1280, 720);
        Input::Install();
        auto& canvas = SceneObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        auto& o = SceneObject::Create("Button", &canvas);
        o.AddComponent<RectTransform>().sizeDelta = {300, 150};
        face = &o.AddComponent<UIImage>();
        button = &o.AddComponent<Button>();
        button->colors.pressedColor = kPressed;
        button->colors.disabledColor = kDisabled;
        ownLabel = &o.AddComponent<UILabel>("own");  // a label on the button's object is tinted too
        ownLabel->SetRaycastTarget(false);
        icon = &Child(o, "Icon").AddComponent<UIImage>();
        icon->SetColor(kIconBase);
        caption = &Child(o, "Caption").AddComponent<UILabel>("OK");
        caption->SetColor(kCaptionBase);
        auto& hidden = Child(o, "Hidden");
        hiddenImage = &hidden.AddComponent<UIImage>();
        hiddenImage->SetColor(kIconBase);
        // Hidden only after it has its colour and before the group is added, so the group first
        // meets it as an inactive element.
        hidden.SetActive(false);
        // Added last, when the button, the labels and the icon exist and have their designed
        // colours, which the group takes as the base for its tints.
        group = &o.AddComponent<ButtonGroup>();
        host.StepFrame();  // Start: the trigger is added
    }
    static SceneObject& Child(SceneObject& parent, const char* name) {
        auto& c = SceneObject::Create(name, &parent);
        auto& rt = c.AddComponent<RectTransform>();
        rt.sizeDelta = {50, 50};
        return c;
    }
    // Queues a pointer event for time t and runs frames, for at most one second, until the queue
    // is empty, so callers can look at colours right away. They pass a time slightly ahead of the
    // clock; the default position lies on the button.
    void At(double t, InputEventType type, Vector2 where = {640, 360}) {
        Input::Enqueue(InputEvent::Pointer(type, t, where));
        host.RunUntil([&] { return Input::PendingCount() == 0; }, 1);
    }

    HeadlessHost host;
    UIImage* face = nullptr;
    UIImage* icon = nullptr;
    UIImage* hiddenImage = nullptr;
    UILabel* caption = nullptr;
    UILabel* ownLabel = nullptr;
    Button* button = nullptr;
    ButtonGroup* group = nullptr;
};

TEST_F(ButtonGroupTest, PressAndReleaseTintPressedThenBackToBase) {
    At(host.Now() + 0.01, InputEventType::PointerDown);
    // Worked out by channel: (1, 0.5, 0.25, 1) times (0.5, 0.5, 0.5, 1) gives (0.5, 0.25, 0.125,
    // 1).
    EXPECT_EQ(icon->GetColor(), kIconBase * kPressed);
    EXPECT_EQ(caption->GetColor(), kCaptionBase * kPressed);
    // This label was never given a colour, so its base is white and the product is the pressed
    // colour itself.
    EXPECT_EQ(ownLabel->GetColor(), Color::White() * kPressed);
    At(host.Now() + 0.01, InputEventType::PointerUp);
    EXPECT_EQ(icon->GetColor(), kIconBase);
    EXPECT_EQ(caption->GetColor(), kCaptionBase);
}

TEST_F(ButtonGroupTest, TheFaceIsLeftToTheButton) {
    At(host.Now() + 0.01, InputEventType::PointerDown);
    // The button already tints its target graphic through a separate value. If the group changed
    // the face's colour as well, the darkening would be applied twice.
    EXPECT_EQ(face->GetColor(), Color::White());
    EXPECT_EQ(face->Tint(), kPressed);  // the button's own tint of its target graphic
}

TEST_F(ButtonGroupTest, PressingANonInteractableButtonChangesNothing) {
    button->SetInteractable(false);
    host.StepFrame();
    // Read after a frame, so these are the disabled colours. The press must not swap them for the
    // pressed tint, and the release must not bring back the base colours.
    Color iconBefore = icon->GetColor(), captionBefore = caption->GetColor();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    At(host.Now() + 0.01, InputEventType::PointerDown);
    EXPECT_EQ(icon->GetColor(), iconBefore);
    At(host.Now() + 0.01, InputEventType::PointerUp);
    EXPECT_EQ(icon->GetColor(), iconBefore);
    EXPECT_EQ(caption->GetColor(), captionBefore);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonGroupTest, InteractableChangesFromCodeShowWithinOneFrame) {
    button->SetInteractable(false);
    // No pointer event is involved here: the group has to notice the changed state by itself in
    // the next frame.
    host.StepFrame();
    EXPECT_EQ(icon->GetColor(), kIconBase * kDisabled);
    EXPECT_EQ(caption->GetColor(), kCaptionBase * kDisabled);
    button->SetInteractable(true);
    host.StepFrame();
    EXPECT_EQ(icon->GetColor(), kIconBase);
}

TEST_F(ButtonGroupTest, RepeatedTintingNeverCompounds) {
    // Each tint starts from the remembered base, not from the colour on show. Multiplying the
    // shown colour ten times by 0.5 would leave about a thousandth of it.
    for (int i = 0; i < 10; ++i) ExtButton::Darken(*button, kPressed);
    EXPECT_EQ(icon->GetColor(), kIconBase * kPressed);
    for (int i = 0; i < 3; ++i) ExtButton::SetInteractable(*button, false);
    // This call dims with a grey of its own, 0.3 at full alpha, and not with the button's
    // disabledColor of 0.2 at half alpha.
    EXPECT_EQ(icon->GetColor(), kIconBase * Color(0.3f, 0.3f, 0.3f, 1));
    EXPECT_FALSE(button->Interactable());
    ExtButton::SetInteractable(*button, true);
    EXPECT_EQ(icon->GetColor(), kIconBase);
    EXPECT_TRUE(button->Interactable());
}

TEST_F(ButtonGroupTest, InactiveElementsAreUntouched) {
    ExtButton::Darken(*button, kPressed);
    EXPECT_EQ(hiddenImage->GetColor(), kIconBase);
    // Seen for the first time once active: its base colour is its colour then.
    hiddenImage->Owner().SetActive(true);
    ExtButton::Darken(*button, kPressed);
    EXPECT_EQ(hiddenImage->GetColor(), kIconBase * kPressed);
}

TEST_F(ButtonGroupTest, LeavingWhileHeldKeepsThePressedTintUntilRelease) {
    At(host.Now() + 0.01, InputEventType::PointerDown);
    // The button spans x 490 to 790 and y 285 to 435, so (50, 50) is well outside. Leaving does
    // not end the press; the release does, even when it happens out there.
    At(host.Now() + 0.01, InputEventType::PointerMove, {50, 50});
    EXPECT_EQ(icon->GetColor(), kIconBase * kPressed);
    At(host.Now() + 0.01, InputEventType::PointerUp, {50, 50});
    EXPECT_EQ(icon->GetColor(), kIconBase);
}

TEST_F(ButtonGroupTest, ADisabledButtonEnabledLaterStartsFromItsDesignedColours) {
    auto& canvas = SceneObject::Create("Canvas2");
    canvas.AddComponent<Canvas>();
    auto& o = SceneObject::Create("Late", &canvas);
    o.AddComponent<RectTransform>();
    auto& b = o.AddComponent<Button>();
    b.colors.disabledColor = kDisabled;
    // Disabled before the group exists, so the group's first act is to tint. It has to remember
    // the designed colour before doing so, or enabling the button later would bring back the
    // dimmed one.
    b.SetInteractable(false);
    auto& img = Child(o, "Icon").AddComponent<UIImage>();
    img.SetColor(kIconBase);
    o.AddComponent<ButtonGroup>();  // enabled at once: the disabled tint over the designed colour
    // The icon's (1, 0.5, 0.25, 1) becomes (0.2, 0.1, 0.05, 0.5).
    EXPECT_EQ(img.GetColor(), kIconBase * kDisabled);
    b.SetInteractable(true);
    host.StepFrame();
    host.StepFrame();
    EXPECT_EQ(img.GetColor(), kIconBase);
}

// The trigger stays on the object after the group goes; its handlers must not reach the group.
TEST_F(ButtonGroupTest, APointerAfterTheGroupIsDestroyedAloneReachesNothing) {
    Component::Destroy(group);
    host.StepFrame();  // the group is gone, the button and its trigger stay
    At(host.Now() + 0.01, InputEventType::PointerDown);
    EXPECT_EQ(icon->GetColor(), kIconBase);  // no pressed tint from a group that is gone
    At(host.Now() + 0.01, InputEventType::PointerUp);
    EXPECT_EQ(icon->GetColor(), kIconBase);
}

}  // namespace
