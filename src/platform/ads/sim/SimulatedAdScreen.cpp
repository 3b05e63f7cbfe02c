/*
 * Draws the placeholder for a full-screen ad and runs it from opening to closing. Open builds the
 * objects, attaches the component and lists it in OpenScreens; Update then watches the clock and
 * grants the reward. Close, reached from the button or through CloseTopmost, removes the objects
 * and reports back. The rewarded_ and closed_ flags keep each callback to a single call per
 * screen.
 */
#include "platform/ads/sim/SimulatedAdScreen.h"

#include <cmath>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Button.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/render/UIImage.h"
#include "engine/text/UILabel.h"
#include "engine/text/UiBuilders.h"

using namespace engine;

namespace platform::ads {
namespace {

// Above the ad overlay's own panels when the screen has a canvas of its own.
constexpr int kOwnCanvasOrder = 1100;

// Screens in opening order, newest last. One closed by its button stays listed until CloseTopmost
// meets and drops it, hence the weak references.
std::vector<WeakRef<SimulatedAdScreen>>& OpenScreens() {
    static std::vector<WeakRef<SimulatedAdScreen>> screens;
    return screens;
}

UILabel& AddLabel(SceneObject& obj, std::string text, float size, Color color) {
    auto& label = AddUiLabel(obj, std::move(text), size);
    label.SetColor(color);
    return label;
}

// Each network's placeholder has its own colours, so a tester sees at a glance who served it.
Color Backdrop(const std::string& network) {
    // Compares the shown name from TestAdLook, not the "adMob" key used in requests; other names
    // get the grey colours.
    return network == "AdMob" ? Color(0.06f, 0.22f, 0.45f, 1) : Color(0.10f, 0.10f, 0.12f, 1);
}
Color Creative(const std::string& network) {
    return network == "AdMob" ? Color(0.20f, 0.52f, 0.90f, 1) : Color(0.36f, 0.36f, 0.40f, 1);
}

}  // namespace

SimulatedAdScreen& SimulatedAdScreen::Open(SceneObject* parent, const TestAdLook& look,
                                           Reward onReward, Closed onClosed) {
    SceneObject* holder = parent;
    if (!holder) {
        // Close recognises a canvas made here by this name, so the two must stay the same.
        holder = &SceneObject::Create("TestAdCanvas");
        holder->AddComponent<RectTransform>();
        holder->AddComponent<Canvas>().SetSortingOrder(kOwnCanvasOrder);
        // Keeps the ad up when the scene changes, so its close can still be reported.
        SceneManager::DontDestroyOnLoad(*holder);
    }
    auto& root = SceneObject::Create("TestAd", holder);
    root.AddComponent<RectTransform>().FillParent();
    root.AddComponent<UIImage>().SetColor(Backdrop(look.network));
    // The backdrop swallows taps, so nothing under the ad reacts while it is up.
    root.AddComponent<Button>();

    const Color white = Color::White();
    AddLabel(AddUiRect("Badge", root, {0, -60}, {1400, 120}, {0.5f, 1}), "TEST AD", 96, white);
    AddLabel(AddUiRect("Network", root, {0, -190}, {1400, 90}, {0.5f, 1}),
             look.network + " · " + look.kind, 60, white);
    auto& creative = AddUiRect("Creative", root, {0, -40}, {960, 540});
    creative.AddComponent<UIImage>().SetColor(Creative(look.network));
    AddLabel(AddUiRect("Note", creative, {0, 60}, {900, 120}),
             "Simulated ad: no real network was asked", 40, white);

    auto& screen = root.AddComponent<SimulatedAdScreen>();
    screen.look_ = look;
    screen.onReward_ = std::move(onReward);
    screen.onClosed_ = std::move(onClosed);
    // An absolute time: opened at 12 s with 5 reward seconds, the reward is due at 17 s.
    screen.rewardAt_ = Time::Seconds() + look.rewardSeconds;
    if (look.rewardSeconds > 0) {
        screen.countdown_ = &AddLabel(AddUiRect("Countdown", creative, {0, -90}, {900, 110}), "",
                                      64, Color(1, 0.86f, 0.3f, 1));
        // Fills the label now, as it would otherwise be empty until the first Update.
        screen.ShowRemaining();
    }

    auto& close = AddUiRect("Close", root, {-32, -32}, {120, 120}, {1, 1});
    close.AddComponent<UIImage>(Sprite::FromFile("ads/close.svg"));
    SimulatedAdScreen* self = &screen;
    close.AddComponent<Button>().onClick.AddListener([self] { self->Close(); });
    AddLabel(AddUiRect("CloseText", close, {0, -50}, {200, 50}, {0.5f, 0}), "Close", 32, white);

    OpenScreens().emplace_back(screen);
    return screen;
}

bool SimulatedAdScreen::CloseTopmost() {
    auto& screens = OpenScreens();
    while (!screens.empty()) {
        SimulatedAdScreen* screen = screens.back().Get();
        // Popped before Close runs, because the closed callback may open another screen and append
        // it to this list.
        screens.pop_back();
        if (screen && !screen->closed_) {
            screen->Close();
            return true;
        }
    }
    return false;
}

void SimulatedAdScreen::Close() {
    if (closed_) return;
    // Set first, so a Close called again from the callback does nothing, and Update can no longer
    // grant the reward.
    closed_ = true;
    SceneObject* root = &Owner();
    SceneObject* own = root->Parent();
    // A canvas made for this screen alone goes with it.
    SceneObject::Destroy(own && own->Name() == "TestAdCanvas" ? own : root);
    // Once moved to a local, the callback no longer depends on this component, whose object has
    // already been handed to Destroy.
    Closed done = std::move(onClosed_);
    if (done) done();
}

void SimulatedAdScreen::Update() {
    if (closed_ || rewarded_ || look_.rewardSeconds <= 0) return;
    // Measured against the clock, not summed from frame deltas, so the reward lands on time.
    if (Time::Seconds() < rewardAt_ - 1e-9) {
        ShowRemaining();
        return;
    }
    rewarded_ = true;
    if (countdown_) countdown_->SetText("Reward earned");
    if (onReward_) onReward_();
}

// Rounds up, so 4.2 s left reads "5 s" and 0.3 s reads "1 s". Taking off 1e-9 first keeps a
// remainder of 5.0000000001 from reading "6 s".
void SimulatedAdScreen::ShowRemaining() {
    if (!countdown_) return;
    countdown_->SetText(
        "Reward in " +
        std::to_string(static_cast<int>(std::ceil(rewardAt_ - Time::Seconds() - 1e-9))) + " s");
}

}  // namespace platform::ads
