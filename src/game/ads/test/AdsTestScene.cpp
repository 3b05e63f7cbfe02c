/*
 * Turns a list of timed ad calls and a column of tap buttons into one stream of result lines.
 * Register stores a builder under the scene's name, and when the scene is built, Build lays out
 * the stage and creates one AdCallRunner. Scheduled calls reach the runner through its Update and
 * taps through the button listeners; both pass through Run to Report, which awaits the call, hands
 * its line to the callback and rewrites the on-screen log.
 */
#include "game/ads/test/AdsTestScene.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <exception>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Button.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/UIImage.h"
#include "engine/text/UILabel.h"
#include "game/ads/house/SelfAdWithButton.h"

using namespace engine;

namespace {

// Bounds the on-screen log only; the line callback also gets the lines that have scrolled out.
constexpr size_t kLogLines = 12;
// Time after the last scheduled call for it to end (loads, the one-frame close).
constexpr double kTailSeconds = 5;

// Runs the calls when their time comes and reports each one's end.
class AdCallRunner : public Component {
public:
    AdCallRunner(std::vector<ScheduledAdCall> schedule, AdsTestScene::LineCallback onLine)
        : schedule_(std::move(schedule)), onLine_(std::move(onLine)) {
        // Update looks only at the next entry, so the schedule must ascend by time. The stable
        // sort keeps calls with the same time in the order they were given.
        std::stable_sort(
            schedule_.begin(), schedule_.end(),
            [](const ScheduledAdCall& a, const ScheduledAdCall& b) { return a.at < b.at; });
    }
    // Set by Build once the label exists; Report leaves the label alone while this is null.
    UILabel* log = nullptr;

    // Makes `call` now; `atText` names the moment in the result line.
    void Run(const AdTestCall& call, std::string atText) {
        // Nothing waits for the task, so calls can overlap and their lines come in the order the
        // calls end, not the order they start.
        Report(call.name, std::move(atText), call.run).Forget();
    }

protected:
    void Update() override {
        // Starts everything that is due in one frame: with calls at 1, 1 and 2, a frame at 1.02
        // starts the first two and leaves next_ at 2.
        while (next_ < schedule_.size() && schedule_[next_].at <= Time::Seconds()) {
            const ScheduledAdCall& due = schedule_[next_++];
            if (const AdTestCall* call = FindAdTestCall(due.call)) Run(*call, due.atText);
        }
    }

private:
    // The name, time text and function are taken by value so that the coroutine holds its own
    // copies across the await.
    Task<void> Report(std::string name, std::string atText,
                      std::function<Task<RewardResult>()> run) {
        WeakRef<AdCallRunner> self(this);
        RewardResult result(AdsStatus::INTERNAL_ERROR);
        try {
            auto calling = run();
            result = co_await calling;
        } catch (...) {
            // A call that throws becomes an ordinary INTERNAL_ERROR result with the exception as
            // its cause, so it still yields a line.
            result = RewardResult(AdsStatus::INTERNAL_ERROR, AdCause(std::current_exception()));
        }
        std::string line = AdCallLine(atText, name, result);
        if (onLine_) onLine_(line);
        if (!self) co_return;
        lines_.push_back(line);
        if (lines_.size() > kLogLines) lines_.pop_front();
        std::string text;
        for (const auto& l : lines_) text += l + "\n";
        if (log) log->SetText(text);
    }

    std::vector<ScheduledAdCall> schedule_;
    AdsTestScene::LineCallback onLine_;
    size_t next_ = 0;
    std::deque<std::string> lines_;
};

SceneObject& AddRect(const char* name, SceneObject& parent, Vector2 position, Vector2 size) {
    auto& obj = SceneObject::Create(name, &parent);
    auto& rect = obj.AddComponent<RectTransform>();
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return obj;
}

UILabel& AddLabel(SceneObject& obj, std::string text, float size, HorizontalAlignment align) {
    auto& label = obj.AddComponent<UILabel>(std::move(text));
    label.SetFontSize(size);
    label.SetHorizontalAlignment(align);
    label.SetVerticalAlignment(VerticalAlignment::Middle);
    return label;
}

// Row 0 sits at y 330 and each further row 100 lower, so row 3 is at 30; buttons 84 high leave a
// gap of 16. The listener keeps references to the call and the runner, so both must outlive the
// button.
void AddCallButton(SceneObject& canvas, const AdTestCall& call, int row, AdCallRunner& runner) {
    auto& obj = AddRect(call.name.c_str(), canvas, {-660, 330 - row * 100.0f}, {480, 84});
    obj.AddComponent<UIImage>().SetColor(Color(0.22f, 0.30f, 0.52f, 1));
    obj.AddComponent<Button>().onClick.AddListener([&runner, &call] {
        // The moment of the tap, in the game seconds the schedule uses: a tap at 2.5 is reported
        // as 2.50.
        char when[32];
        std::snprintf(when, sizeof when, "%.2f", Time::Seconds());
        runner.Run(call, when);
    });
    auto& text = AddRect("Label", obj, {0, 0}, {460, 84});
    AddLabel(text, call.label, 36, HorizontalAlignment::Center);
}

void Build(Scene& scene, const std::vector<ScheduledAdCall>& schedule,
           const AdsTestScene::LineCallback& onLine) {
    scene.CreateObject("Main Camera")
        .AddComponent<Camera>()
        .SetBackgroundColor(Color(0.10f, 0.12f, 0.20f, 1));
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    // The plain stage: a floor under the calls and the log.
    AddRect("Floor", canvas, {0, -470}, {1920, 140})
        .AddComponent<UIImage>()
        .SetColor(Color(0.18f, 0.14f, 0.24f, 1));
    AddLabel(AddRect("Title", canvas, {0, 470}, {1800, 100}), "ads-test", 56,
             HorizontalAlignment::Center);

    // Created before the buttons, because their listeners capture it.
    auto& runner = scene.CreateObject("AdCallRunner").AddComponent<AdCallRunner>(schedule, onLine);
    int row = 0;
    for (const auto& call : AdTestCalls()) AddCallButton(canvas, call, row++, runner);
    auto& log = AddRect("Log", canvas, {380, -250}, {1100, 400});
    runner.log = &AddLabel(log, "", 26, HorizontalAlignment::Left);

    auto& adButton = AddRect("HouseAdButton", canvas, {380, 180}, {480, 320});
    adButton.AddComponent<UIImage>().SetColor(Color::Clear());
    adButton.AddComponent<Button>();
    adButton.AddComponent<SelfAdWithButton>(AdsTestScene::kButtonAdSize);
}

}  // namespace

void AdsTestScene::Register(std::vector<ScheduledAdCall> schedule, LineCallback onLine) {
    // An empty callback is replaced by printing. The flush after each line lets a reader of a pipe
    // or file see it at once instead of when the buffer fills.
    if (!onLine)
        onLine = [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        };
    // The builder owns its copies of the schedule and callback, as it runs after Register has
    // returned.
    SceneManager::RegisterScene(kName, [schedule = std::move(schedule), onLine](Scene& scene) {
        Build(scene, schedule, onLine);
    });
}

// The schedule may be in any order: calls at 7.5 and 2 need 12.5 seconds, and an empty schedule
// needs just the 5 second tail.
double AdsTestScene::SecondsNeeded(const std::vector<ScheduledAdCall>& schedule) {
    double last = 0;
    for (const auto& call : schedule) last = std::max(last, call.at);
    return last + kTailSeconds;
}
