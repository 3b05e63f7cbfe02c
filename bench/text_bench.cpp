// Text drawing cost in the software renderer: 20 labels holding 400 CJK characters in all, as a
// busy stage shows them (speech bubbles, score, panels), drawn once per frame at 1280x720.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/WorldLabel.h"
#include "platform/sdl/text/TextDrawer.h"

namespace {

constexpr int kLabels = 20;
constexpr int kCharactersPerLabel = 20;

const char* const kLines[] = {
    "天照大御神が岩戸に隠れてしまった。",
    "繁體中文的文字也能正確顯示出來。",
    "みんなで踊れば、きっと出てくるよ！",
    "開門！開門！太陽が戻ってきますように。",
};

struct Scene {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<platform::sdl::TextDrawer> drawer;
    std::vector<std::unique_ptr<engine::WorldLabel>> labels;
    std::vector<platform::sdl::TextPlacement> placements;
    int characters = 0;

    // `direct`: the drawer blends into the renderer's surface; else every glyph is a renderer copy.
    explicit Scene(bool direct) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        drawer = std::make_unique<platform::sdl::TextDrawer>(renderer, direct ? surface : nullptr);
        for (int i = 0; i < kLabels; ++i) {
            auto label = std::make_unique<engine::WorldLabel>();
            // Exactly 20 characters per label, cut from the sample lines.
            std::string text = kLines[i % 4];
            label->SetText(text);
            while (label->CharacterCount() > kCharactersPerLabel) {
                text.pop_back();
                while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
                    text.pop_back();
                text.pop_back();
                label->SetText(text);
            }
            while (label->CharacterCount() < kCharactersPerLabel)
                label->SetText(label->Text() + "光");
            label->SetFontSize(0.3f);
            label->SetSize(7, 0.5f);
            characters += label->CharacterCount();
            platform::sdl::TextPlacement p;
            p.originX = 20.0f + static_cast<float>(i % 2) * 640;
            p.originY = 60.0f + static_cast<float>(i / 2) * 66;
            p.pixelsPerUnit = 72;  // 720 px over an orthographic size of 5
            p.width = label->Width() * p.pixelsPerUnit;
            p.height = label->Height() * p.pixelsPerUnit;
            labels.push_back(std::move(label));
            placements.push_back(p);
        }
    }
    ~Scene() {
        labels.clear();
        drawer.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void DrawAll() {
        for (size_t i = 0; i < labels.size(); ++i) drawer->Draw(*labels[i], placements[i]);
        SDL_RenderFlush(renderer);
    }
};

// Steady state: every glyph cached, layouts cached; the per-frame cost of the labels.
void BM_DrawTwentyLabelsCached(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    scene.DrawAll();
    for (auto _ : state) scene.DrawAll();
    state.counters["characters"] = scene.characters;
    state.counters["glyphs_cached"] = static_cast<double>(scene.drawer->CachedGlyphCount());
}
BENCHMARK(BM_DrawTwentyLabelsCached)
    ->ArgName("direct")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

// Coloured and fading labels: the glyphs are tinted and faded as they are copied.
void BM_DrawTwentyLabelsTinted(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    for (auto& label : scene.labels) label->SetColor({1.0f, 0.85f, 0.4f, 1});
    scene.DrawAll();
    for (auto _ : state) scene.DrawAll();
}
BENCHMARK(BM_DrawTwentyLabelsTinted)
    ->ArgName("direct")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

void BM_DrawTwentyLabelsFading(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    scene.DrawAll();
    float alpha = 1;
    for (auto _ : state) {
        alpha = alpha < 0.1f ? 1.0f : alpha - 0.01f;
        for (auto& label : scene.labels) label->SetColor({1, 1, 1, alpha});
        scene.DrawAll();
    }
}
BENCHMARK(BM_DrawTwentyLabelsFading)
    ->ArgName("direct")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

// Speech bubbles wobble: every character has its own offset each frame (layout stays cached).
void BM_DrawTwentyLabelsShaking(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    scene.DrawAll();
    float phase = 0;
    for (auto _ : state) {
        phase += 0.1f;
        for (auto& label : scene.labels)
            for (int c = 0; c < label->CharacterCount(); ++c)
                label->SetCharacterOffset(
                    c, {0.02f * std::sin(phase + c), 0.02f * std::cos(phase + c)});
        scene.DrawAll();
    }
}
BENCHMARK(BM_DrawTwentyLabelsShaking)
    ->ArgName("direct")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

// A frame in which all texts changed: layout again, glyphs still cached.
void BM_RelayoutTwentyLabels(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    scene.DrawAll();
    for (auto _ : state) {
        for (auto& label : scene.labels)
            label->SetFontSize(label->FontSize() == 0.3f ? 0.30001f : 0.3f);
        scene.DrawAll();
    }
}
BENCHMARK(BM_RelayoutTwentyLabels)
    ->ArgName("direct")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

// The first frame: every glyph rendered by SDL2_ttf and uploaded.
void BM_FirstDrawUncached(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    for (auto _ : state) {
        scene.drawer->ClearCache();
        scene.DrawAll();
    }
}
BENCHMARK(BM_FirstDrawUncached)->ArgName("direct")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
