#include "game/speech/FukidashiManager.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/speech/Fukidashi.h"

using namespace engine;

namespace {
// Gone from the screen now; the object itself goes at the end of the frame.
void Discard(Fukidashi& f) {
    f.Owner().SetActive(false);
    SceneObject::Destroy(&f.Owner());
}
}  // namespace

Fukidashi& FukidashiManager::add(float x, float y, const std::string& message, float duration,
                                 const std::string& chara) {
    Fukidashi& f = bubbleTemplate(Owner());
    f.GetTransform().SetPosition({x, y, 1});
    f.GetTransform().SetRotationZ(0);
    f.message = message;
    f.chara = chara;
    fukidashis.push_back(&f);
    if (sortingLayerName) {
        if (f.tail)
            if (auto* sprite = f.tail->GetComponent<SpriteRenderer>())
                sprite->SetSortingLayerName(*sortingLayerName);
        if (f.bg) f.bg->SetSortingLayerName(*sortingLayerName);
    }
    if (duration > 0) {
        f.setLife(duration);
        WeakRef<FukidashiManager> self(this);
        Fukidashi* bubble = &f;
        f.lifeOverEvent.AddListener([self, bubble] {
            if (self) self->remove(bubble);
        });
    }
    return f;
}

void FukidashiManager::remove(Fukidashi* f) {
    auto it = std::find(fukidashis.begin(), fukidashis.end(), f);
    if (it == fukidashis.end()) return;  // never destroy a bubble twice
    fukidashis.erase(it);
    Discard(*f);
}

void FukidashiManager::removeAll() {
    for (Fukidashi* f : fukidashis) Discard(*f);
    fukidashis.clear();
}

void FukidashiManager::setSortingLayer(const std::string& name) {
    // Bubbles are world sprites here (no canvas), so only later bubbles take the layer.
    sortingLayerName = name;
}
