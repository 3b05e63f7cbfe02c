/*
 * Registers a scene that lays out clip figures on a grid filling the camera's view. When the scene
 * is built, the registered callback turns the clip names, or one clip's sequences, into cells, and
 * Build makes a figure and a label for each. A cell that names a sequence plays it straight away;
 * a cell without one gets a SequenceCycler, which switches the player and rewrites the label on a
 * timer.
 */
#include "engine/clip/ClipTestScene.h"

#include <algorithm>
#include <cmath>

#include "engine/clip/ClipLibrary.h"
#include "engine/clip/ClipPlayer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageSizes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/WorldLabel.h"

namespace engine {
namespace {

constexpr float kViewHeight = 10, kViewWidth = kViewHeight * Camera::kAspect;

// Plays the clip's sequences one after the other and names the one playing.
class SequenceCycler : public Component {
public:
    SequenceCycler(ClipPlayer& player, WorldLabel& label, std::string clipName)
        : player_(player), label_(label), clipName_(std::move(clipName)) {}

protected:
    // Next sets the timer here, before the first Update counts it down, so the first sequence gets
    // its turn like the later ones.
    void Start() override { Next(); }
    void Update() override {
        left_ -= Time::DeltaTime();
        if (left_ <= 0) Next();
    }

private:
    void Next() {
        auto names = player_.SequenceNames();
        if (names.empty()) return;
        // The index keeps counting up and the modulo wraps it: with three sequences, index 3 shows
        // the first again.
        const std::string& name = names[index_++ % names.size()];
        // Play comes before the label is written because FrameCount reports on the player's
        // current sequence.
        player_.Play(name);
        label_.SetText(clipName_ + "\n" + name + " (" + std::to_string(player_.FrameCount()) + ")");
        left_ = ClipTestScene::kSecondsPerSequence;
    }
    // Held by reference, so both must outlive this component. Build puts the player on the same
    // object and the label on a separate object in the same scene.
    ClipPlayer& player_;
    WorldLabel& label_;
    std::string clipName_;
    size_t index_ = 0;
    float left_ = 0;
};

// The largest picture of the clip, in units at scale 1 (0 while sizes are unknown).
float ExtentOf(const ClipData& clip) {
    // Measures each part's picture by itself, without the parts' positions or scales: 240 pixels
    // at 100 pixels per unit count as 2.4 units. A result of 0 makes Build skip the shrinking.
    float extent = 0;
    for (const ClipPart& part : clip.parts)
        if (auto px = ImageSizes::Get(part.sprite.path); px && part.sprite.pixelsPerUnit > 0)
            extent = std::max(extent, std::max(px->x, px->y) / part.sprite.pixelsPerUnit);
    return extent;
}

struct Cell {
    std::string clip, sequence;  // empty sequence: cycle through all
};

void Build(Scene& scene, const std::vector<Cell>& cells, const std::string& backdrop) {
    auto& cam = scene.CreateObject("Camera").AddComponent<Camera>();
    cam.SetOrthographicSize(kViewHeight / 2);
    cam.SetBackgroundColor({0.23f, 0.16f, 0.2f, 1});
    if (!backdrop.empty()) {
        auto& bg = scene.CreateObject("backdrop");
        // The backdrop's 1080 pixels are the view's 10 units.
        auto& sprite = bg.AddComponent<SpriteRenderer>(Sprite::FromFile(backdrop, 108));
        // Far below the figures, which keep the player's default order of 0, and the labels, which
        // use 100.
        sprite.SetSortingOrder(-100);
    }
    // At least 1, so that an empty list still gives one row and column and the divisions below
    // stay valid.
    const int n = std::max<int>(1, static_cast<int>(cells.size()));
    // Columns grow with the aspect so that cells come out roughly square. If the aspect were 2,
    // eight cells would give sqrt(16) = 4 columns and, rounding up, (8 + 3) / 4 = 2 rows.
    const int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(n * Camera::kAspect))));
    const int rows = (n + cols - 1) / cols;
    const float cw = kViewWidth / cols, ch = kViewHeight / rows;
    // The tighter direction decides, so a figure of 1.3 by 1.75 units fits its cell. A cell of 5
    // by 5 gives min(3.85, 2.86) = 2.86.
    const float scale = std::min(cw / 1.3f, ch / 1.75f);
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        const Cell& cell = cells[i];
        float x = -kViewWidth / 2 + cw * (i % cols + 0.5f);
        // Starts from the row's bottom edge and goes up 22% of the cell, leaving room for the
        // label. With two rows the cell height is 5, so the first row's figures stand at 5 - 5 +
        // 1.1 = 1.1.
        float y = kViewHeight / 2 - ch * (i / cols + 1) + ch * 0.22f;
        auto& figure = scene.CreateObject(cell.clip);
        figure.transform.SetPosition({x, y, 0});
        figure.transform.SetLocalScale({scale, scale, 1});
        auto& player = figure.AddComponent<ClipPlayer>();
        auto& labelObject = scene.CreateObject(cell.clip + " label");
        labelObject.transform.SetPosition({x, y - ch * 0.11f, 0});
        auto& label = labelObject.AddComponent<WorldLabel>();
        label.SetFontSize(std::min(0.22f, ch * 0.07f));
        label.SetSize(cw, ch * 0.2f);
        label.SetSortingOrder(100);
        // The label exists before the load is tried, so a failed clip still shows its name and the
        // other cells are built as usual.
        if (!player.Load(cell.clip)) {
            label.SetText(cell.clip + "\n(cannot load)");
            continue;
        }
        // Figures are about a unit tall; props and strips larger than that are shrunk to fit.
        float extent = ExtentOf(*player.Clip());
        // An extent of 2.4 halves the scale, which brings the largest picture back to 1.2 units
        // before the cell's scale is applied.
        if (extent > 1.2f)
            figure.transform.SetLocalScale(Vector3{1, 1, 1} * (scale * 1.2f / extent));
        if (cell.sequence.empty()) {
            figure.AddComponent<SequenceCycler>(player, label, cell.clip);
        } else {
            player.Play(cell.sequence);
            label.SetText(cell.sequence + " (" + std::to_string(player.FrameCount()) + ")");
        }
    }
}

}  // namespace

void ClipTestScene::Register(std::vector<std::string> clipNames, std::string only,
                             std::string backdrop) {
    // The callback owns its strings, because it runs after Register has returned.
    SceneManager::RegisterScene(kName, [clipNames = std::move(clipNames), only = std::move(only),
                                        backdrop = std::move(backdrop)](Scene& scene) {
        std::vector<Cell> cells;
        if (only.empty()) {
            for (const auto& name : clipNames) cells.push_back({name, {}});
        } else {
            if (auto clip = ClipLibrary::Get(only))
                for (const auto& seq : clip->sequences) cells.push_back({only, seq.name});
            // A clip that cannot be fetched or has no sequences still gets one cell, so its name
            // appears instead of an empty view.
            if (cells.empty()) cells.push_back({only, {}});
        }
        Build(scene, cells, backdrop);
    });
}

}  // namespace engine
