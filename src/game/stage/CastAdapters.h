#pragma once
// The cast's own components behind the stage flow's interfaces. The adapters live in one
// component on the stage set's root, so they end with the scene.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/cast/StageSet.h"
#include "game/stage/StageCastPorts.h"

class StageManager;

class CastAdapters : public engine::Component {
public:
    // Wires `set` into the flow's fields (pulse sources, goddess, dancers, crowd, cave, lights).
    void Connect(const StageSet& set, StageManager& m);

private:
    template <class T, class... Args>
    T* Keep(Args&&... args) {
        auto owned = std::make_shared<T>(std::forward<Args>(args)...);
        owned_.push_back(owned);
        return owned.get();
    }
    std::vector<std::shared_ptr<void>> owned_;
};
