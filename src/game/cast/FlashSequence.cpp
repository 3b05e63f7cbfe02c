/*
 * Drives a flash through three hooks that derived classes fill in. Enabling starts one endless
 * routine that picks hard or soft flashing anew for each flash, so a changed setting waits for the
 * flash and rest under way.
 */
#include "game/cast/FlashSequence.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/task/Waits.h"
#include "game/settings/GameSettings.h"

void FlashSequence::OnEnable() {
    routine_ = engine::StartRoutine(Owner(), Run());
}

void FlashSequence::OnDisable() {
    time = 0;
    routine_.Stop();
}

void FlashSequence::PaintAndPlace() {
    float r = engine::Random::Value(), g = engine::Random::Value(), b = engine::Random::Value();
    Paint(r, g, b);
    // The whole-number range leaves out its upper end, so the + 1 lets 7 come up.
    float x = static_cast<float>(engine::Random::Range(kMinX, kMaxX + 1));
    GetTransform().SetLocalPosition({x, engine::Random::Range(kMinY, kMaxY), 0});
}

engine::Routine FlashSequence::SoftFlash() {
    PaintAndPlace();
    // Level 0 comes before lighting, so the new place never shows at full brightness.
    SetLevel(0);
    SetLit(true);
    // Up and down again, each over half the fade: a glow, never a strobe.
    for (float t = 0; t < kSoftFade; t += engine::Time::DeltaTime()) {
        const float half = kSoftFade / 2;
        SetLevel(t < half ? t / half : (kSoftFade - t) / half);
        co_await engine::NextFrame();
    }
    SetLit(false);
    // Full level is restored in the dark, ready for a hard flash, which never sets it.
    SetLevel(1);
}

engine::Routine FlashSequence::Run() {
    for (;;) {
        if (GameSettings::Current().reduceFlashing) {
            co_await SoftFlash();
            co_await engine::WaitForSeconds(engine::Random::Range(0.0f, kMaxRest));
            continue;
        }
        while (time < duration) {
            time += engine::Time::DeltaTime();
            SetLit(true);
            PaintAndPlace();
            co_await engine::NextFrame();
        }
        SetLit(false);
        co_await engine::WaitForSeconds(engine::Random::Range(0.0f, kMaxRest));
        time = 0;
    }
}
