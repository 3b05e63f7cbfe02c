/*
 * Builds the splash scene in code and registers it together with the main scene. The builder makes
 * a camera, the logo sprite and a canvas holding an explanation panel with two labels, then hands
 * the logo and the panel to the splash controller, which animates them. Registering only passes
 * the builder on; it runs when the scene is loaded by name.
 */
#include "game/startup/StartupScenes.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/l10n/LocalizationTable.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/UILabel.h"
#include "game/stage/MainScene.h"
#include "game/startup/SplashScreenSceneManager.h"
#include "game/startup/TermKeys.h"

using namespace engine;

namespace {
const Color kBackground{0.06f, 0.04f, 0.10f, 1};

void AddCamera(Scene& scene) {
    auto& cam = scene.CreateObject("Main Camera");
    cam.AddComponent<Camera>().SetBackgroundColor(kBackground);
}

SceneObject& AddCanvas(Scene& scene) {
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    return canvas;
}

// Centres the text both ways inside `box`, so translations of different lengths stay centred.
UILabel& AddLabel(SceneObject& parent, const char* name, std::string text, float size,
                  Vector2 position, Vector2 box) {
    auto& obj = SceneObject::Create(name, &parent);
    auto& rect = obj.AddComponent<RectTransform>();
    rect.SetAnchoredPosition(position);
    rect.sizeDelta = box;
    auto& label = obj.AddComponent<UILabel>(std::move(text));
    label.SetFontSize(size);
    label.SetHorizontalAlignment(HorizontalAlignment::Center);
    label.SetVerticalAlignment(VerticalAlignment::Middle);
    return label;
}

void BuildSplash(Scene& scene) {
    AddCamera(scene);
    auto& logoObj = scene.CreateObject("Logo");
    auto& logo = logoObj.AddComponent<SpriteRenderer>();
    logo.SetSprite(Sprite::FromFile("splash/logo.svg", 128));

    auto& canvas = AddCanvas(scene);
    auto& explainObj = SceneObject::Create("Explain", &canvas);
    auto& explainRect = explainObj.AddComponent<RectTransform>();
    explainRect.anchorMin = {0, 0};
    explainRect.anchorMax = {1, 1};
    explainRect.sizeDelta = {0, 0};
    auto& explain = explainObj.AddComponent<CanvasGroup>();
    explain.SetAlpha(0);  // the splash fades it in from its scene opacity
    // Both labels are children of the panel because the controller fades only the panel's group.
    AddLabel(explainObj, "Title", "Lumivale", 120, {0, 160}, {1400, 200});
    // Looked up once, while the scene is built, so the language must be chosen before the scene
    // loads.
    AddLabel(explainObj, "Text", LocalizationTable::Main().Translate(TermKeys::kSplashExplain), 48,
             {0, -120}, {1500, 300});

    auto& manager =
        scene.CreateObject("SplashScreenSceneManager").AddComponent<SplashScreenSceneManager>();
    // The controller's Start dereferences logo at once, so the pointers must be set before it
    // runs.
    manager.logo = &logo;
    manager.Explain = &explain;
}

}  // namespace

// Both are needed before the splash ends, since it loads "MainScene" by name.
void RegisterStartupScenes() {
    SceneManager::RegisterScene(kSplashSceneName, BuildSplash);
    MainScene::Register();
}
