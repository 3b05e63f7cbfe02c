#pragma once
// Makes the crowd bob: down 0.05 in 0.15 s, up 0.05 in 0.1 s, a rest of 0.2 s that ignores the
// time scale, and again, for as long as the object lives. The period is 0.45 s whatever the
// song's tempo; the moves are relative, so other movers of the crowd keep their say.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

class Audience : public engine::Component {
public:
    static constexpr float kDepth = 0.05f;
    static constexpr float kDownTime = 0.15f;
    static constexpr float kUpTime = 0.1f;
    static constexpr float kRestTime = 0.2f;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Down();
    void Up();
    void Rest();
    engine::Tween step_;
};
