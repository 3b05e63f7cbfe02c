/*
 * Flattens the scenes into one frame's draw list. The world walk collects sprites, labels and
 * lights, and leaves out the subtrees of enabled canvases, which the separate UI walk covers.
 * World items are then sorted by layer, order and depth, while UI items keep their walk order.
 * Placements reduce each transform to a pivot, a rotation, a positive scale and flip flags.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/RenderKind.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIWalk.h"
#include "engine/text/UILabel.h"
#include "engine/text/WorldLabel.h"

namespace engine {
namespace {

// Applies scale (and its sign: a negative scale mirrors) to a rectangle around the pivot.
Placement Place(Vector2 pivot, Rect local, float rotation, Vector3 scale) {
    Placement p;
    p.pivot = pivot;
    p.rotationDegrees = rotation;
    float sx = std::abs(scale.x), sy = std::abs(scale.y);
    p.scale = {sx, sy};
    p.rect = {local.x * sx, local.y * sy, local.width * sx, local.height * sy};
    if (scale.x < 0) {
        // Mirroring swaps the edges, so the old far edge becomes the new near one. A rectangle
        // from -1 to 2 at scale -2 gets x = -(2) * 2 = -4 and width 6, spanning -4 to 2.
        p.rect.x = -(local.x + local.width) * sx;
        p.flipX = true;
    }
    if (scale.y < 0) {
        p.rect.y = -(local.y + local.height) * sy;
        p.flipY = true;
    }
    return p;
}

// What the world is sorted by, and the item's place in walk order: the sort moves these few
// bytes, not the items.
struct WorldEntry {
    int layer, order;
    float z;
    size_t index;
};

// Gathers world items in depth-first order. `entries` and `walked` grow together in Push, one sort
// key per item, and must both be empty at the start of a build.
struct WorldCollector {
    FrameDrawList& out;
    std::vector<WorldEntry>& entries;
    std::vector<DrawItem>& walked;

    void Walk(SceneObject& o) {
        // Returning here drops the whole subtree, not just this object.
        if (!o.ActiveInHierarchy() || HasEnabledCanvas(o)) return;
        o.ForEachComponent([this](Component& c) {
            if (!c.Enabled()) return;
            // The tag stands in for a dynamic cast: the static casts below are valid only if each
            // tag is used by the matching component class.
            switch (c.RenderKindTag()) {
                case RenderKind::kSprite:
                    AddSprite(static_cast<const SpriteRenderer&>(c));
                    break;
                case RenderKind::kWorldLabel:
                    AddLabel(static_cast<const WorldLabel&>(c));
                    break;
                case RenderKind::kLight:
                    AddLight(static_cast<const Light2D&>(c));
                    break;
                default:
                    break;
            }
        });
        for (size_t i = 0; i < o.ChildCount(); ++i) Walk(o.Child(i));
    }

    // The object's first canvas is enabled (its subtree is the UI's, drawn by the UI walk).
    static bool HasEnabledCanvas(const SceneObject& o) {
        // Only the first canvas component decides. If it is disabled, a second enabled one changes
        // nothing and the subtree stays with the world walk.
        bool seen = false, enabled = false;
        o.ForEachComponent([&](const Component& c) {
            if (seen || c.RenderKindTag() != RenderKind::kCanvas) return;
            seen = true;
            enabled = c.Enabled();
        });
        return enabled;
    }

    // `position` is t.Position(), which walks up the hierarchy: asked once per item.
    static Placement PlaceOnTransform(const Transform& t, Vector3 position, Rect local) {
        return Place({position.x, position.y}, local, t.RotationZ(), t.LossyScale());
    }

    void AddSprite(const SpriteRenderer& s) {
        if (s.GetSprite().IsEmpty() || s.GetColor().a <= 0) return;
        DrawItem item;
        item.kind = DrawKind::Sprite;
        // The item points at the component instead of copying it, so the list must be used before
        // the component is destroyed.
        item.component = &s;
        const Sprite& sprite = s.GetSprite();
        item.picture.path = &sprite.path;
        item.picture.id = s.Picture();
        item.picture.sliced = s.DrawMode() == SpriteDrawMode::Sliced;
        item.picture.border = sprite.border;
        // 100 pixels per unit gives 0.01 world units per pixel; a zero or negative setting falls
        // back to the same value.
        item.picture.unitsPerImagePixel =
            sprite.pixelsPerUnit > 0 ? 1 / sprite.pixelsPerUnit : 0.01f;
        const Vector3 position = s.GetTransform().Position();
        item.placement = PlaceOnTransform(s.GetTransform(), position, s.LocalRect());
        // XOR lets two mirrorings cancel: a sprite with FlipX under a negative x scale is drawn
        // unflipped.
        item.placement.flipX ^= s.FlipX();
        item.placement.flipY ^= s.FlipY();
        item.color = s.GetColor();
        Push(item, s.SortingLayerName(), s.SortingOrder(), position.z);
    }

    void AddLabel(const WorldLabel& l) {
        if (l.GetColor().a <= 0 || l.Text().empty()) return;
        DrawItem item;
        item.kind = DrawKind::WorldLabel;
        item.component = &l;
        item.text = &l;
        const Vector3 position = l.GetTransform().Position();
        item.placement = PlaceOnTransform(l.GetTransform(), position, l.LocalRect());
        item.color = l.GetColor();
        Push(item, l.SortingLayerName(), l.SortingOrder(), position.z);
    }

    void AddLight(const Light2D& light) {
        // Set before the checks below, so even a light with no intensity or radius switches the
        // frame to lit and stops Build from using white ambient.
        out.lit = true;
        if (light.Type() == LightType::Global) {
            Color c = light.Contribution();
            // Global lights add up in colour only; the zero alpha leaves the ambient alpha at the
            // 1 set by Clear.
            out.ambient = out.ambient + Color{c.r, c.g, c.b, 0};
            return;
        }
        if (light.Intensity() <= 0 || light.Radius() <= 0) return;
        out.lights.push_back({light.Shape(), light.Contribution()});
    }

    void Push(const DrawItem& item, const std::string& layer, int order, float z) {
        // The index is read before the item is appended, so it names the slot the item is about to
        // take.
        entries.push_back({SortingLayers::Rank(layer), order, z, walked.size()});
        walked.push_back(item);
    }
};

// Turns one visited graphic into a UI item placed in its canvas's local space. Graphics that are
// invisible, of another kind, without a RectTransform or with empty text add nothing.
void AddUIItem(FrameDrawList& out, const UIVisit& v) {
    DrawItem item;
    const Graphic& g = v.graphic;
    if (g.RenderKindTag() == RenderKind::kImage) {
        const auto* image = static_cast<const UIImage*>(&g);
        item.kind = DrawKind::Image;
        const Sprite& sprite = image->GetSprite();
        // An image without a sprite is still listed, with no path, unlike an empty world sprite.
        item.picture.path = sprite.IsEmpty() ? nullptr : &sprite.path;
        item.picture.id = image->Picture();
        item.picture.sliced = image->Type() == ImageType::Sliced;
        item.picture.border = sprite.border;
        item.picture.unitsPerImagePixel = image->UnitsPerPixel();
        item.picture.fillCenter = image->FillCenter();
        item.picture.preserveAspect = image->PreserveAspect() && image->Type() == ImageType::Simple;
    } else if (g.RenderKindTag() == RenderKind::kUILabel) {
        item.kind = DrawKind::UILabel;
        item.text = static_cast<const UILabel*>(&g);
    } else {
        item.kind = DrawKind::OtherGraphic;
    }
    item.component = &g;
    item.canvas = &v.canvas;
    item.groupAlpha = v.groupAlpha;
    Color c = g.DrawColor();
    // A graphic at alpha 0.8 in groups totalling 0.5 is drawn at 0.4, and is dropped below once
    // the product reaches 0.
    item.color = c.WithAlpha(c.a * v.groupAlpha);
    if (item.color.a <= 0 || item.kind == DrawKind::OtherGraphic) return;
    auto* rt = g.GetRectTransform();
    if (!rt) return;
    const Transform& canvasT = v.canvas.GetTransform();
    const Transform& t = g.GetTransform();
    // Position, rotation and scale are all taken relative to the canvas, so moving or scaling the
    // canvas object does not shift its contents in the view.
    Vector3 pivot = canvasT.InverseTransformPoint(t.Position());
    Vector3 cs = canvasT.LossyScale(), s = t.LossyScale();
    // A canvas flattened to zero scale yields 0 instead of a division by zero.
    auto ratio = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    item.placement = Place({pivot.x, pivot.y}, rt->LocalRect(), t.RotationZ() - canvasT.RotationZ(),
                           {ratio(s.x, cs.x), ratio(s.y, cs.y), 1});
    if (item.text && item.text->Text().empty()) return;
    out.ui.push_back(item);
}

}  // namespace

// Restores the defaults a frame without camera or lights relies on. Clearing the vectors keeps
// their capacity, so a reused list need not allocate again.
void FrameDrawList::Clear() {
    hasCamera = false;
    cameraPosition = {};
    orthographicSize = 5;
    background = {0, 0, 0, 1};
    lit = false;
    ambient = {0, 0, 0, 1};
    lights.clear();
    world.clear();
    ui.clear();
}

void DrawListBuilder::Build(FrameDrawList& out) {
    out.Clear();
    if (Camera* cam = Camera::Main()) {
        out.hasCamera = true;
        out.cameraPosition = cam->GetTransform().Position();
        out.orthographicSize = cam->OrthographicSize();
        out.background = cam->BackgroundColor();
    }
    // Scratch buffers kept between builds for their capacity, one set per thread; they are emptied
    // before each use.
    static thread_local std::vector<WorldEntry> entries;
    static thread_local std::vector<DrawItem> walked;
    entries.clear();
    walked.clear();
    WorldCollector collector{out, entries, walked};
    // Walk order settles ties in the sort, so with equal keys the active scene's items are drawn
    // before the persistent scene's.
    for (Scene* scene : {&SceneManager::ActiveScene(), &SceneManager::PersistentScene()})
        for (size_t i = 0; i < scene->RootCount(); ++i) collector.Walk(scene->Root(i));
    // Without lights, white ambient replaces the black from Clear, which is the starting sum for
    // global lights.
    if (!out.lit) out.ambient = {1, 1, 1, 1};
    // The sort must be stable so that items equal in layer, order and z keep hierarchy order.
    // Within one layer and order, z = 3 is drawn before z = 1.
    std::stable_sort(entries.begin(), entries.end(), [](const WorldEntry& a, const WorldEntry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.z > b.z;  // further from the camera first
    });
    out.world.reserve(entries.size());
    for (const WorldEntry& e : entries) out.world.push_back(walked[e.index]);
    // No sort follows: the walk already delivers graphics in draw order.
    UIWalk::ForEachGraphic([&out](const UIVisit& v) { AddUIItem(out, v); });
}

}  // namespace engine
