#pragma once
// Makes a loading text pulse while it is shown: from opaque white towards alpha 0.3 and back,
// 0.85 s each way, for as long as the component is enabled.
#include <string>

#include "engine/core/Component.h"
#include "engine/text/UILabel.h"

class LodingTextAnimation : public engine::Component {
public:
    // The label that pulses; the one on this object when left empty.
    engine::UILabel* tmp = nullptr;
    // Editor field; nothing reads it.
    std::string MessageText;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
