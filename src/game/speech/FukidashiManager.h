#pragma once
// Makes speech bubbles from a template at stage positions, keeps the live ones in order of
// creation, removes each when its life runs out and clears them all at once. The bubbles are
// children of the manager's object and only the manager destroys them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

class Fukidashi;

class FukidashiManager : public engine::Component {
public:
    // Builds a fresh bubble under `parent` and returns it (the scene's bubble template).
    using Template = std::function<Fukidashi&(engine::SceneObject& parent)>;

    Template bubbleTemplate;
    std::vector<Fukidashi*> fukidashis;
    std::optional<std::string> sortingLayerName;

    // A bubble at world (x, y) saying `message` (already translated). With `duration` > 0 it is
    // removed once that many seconds have run out; otherwise it stays until removed.
    Fukidashi& add(float x, float y, const std::string& message, float duration = 0,
                   const std::string& chara = "pomelu");
    // Destroys `f` and forgets it.
    void remove(Fukidashi* f);
    // Destroys every bubble.
    void removeAll();
    // Bubbles added from now on draw on layer `name`.
    void setSortingLayer(const std::string& name);
};
