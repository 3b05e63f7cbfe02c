#include "game/cast/FlashSequence.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/task/Waits.h"

void FlashSequence::OnEnable() {
    routine_ = engine::StartRoutine(Owner(), Run());
}

void FlashSequence::OnDisable() {
    time = 0;
    routine_.Stop();
}

engine::Routine FlashSequence::Run() {
    for (;;) {
        while (time < duration) {
            time += engine::Time::DeltaTime();
            SetLit(true);
            float r = engine::Random::Value(), g = engine::Random::Value(),
                  b = engine::Random::Value();
            Paint(r, g, b);
            float x = static_cast<float>(engine::Random::Range(kMinX, kMaxX + 1));
            GetTransform().SetLocalPosition({x, engine::Random::Range(kMinY, kMaxY), 0});
            co_await engine::NextFrame();
        }
        SetLit(false);
        co_await engine::WaitForSeconds(engine::Random::Range(0.0f, kMaxRest));
        time = 0;
    }
}
