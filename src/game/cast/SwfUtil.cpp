/*
 * Both operations drive the clip's tint through one tween: fade sets the starting alpha, then
 * leaves the rest to changeColor, which starts from the tint it finds.
 */
#include "game/cast/SwfUtil.h"

#include "engine/clip/ClipPlayer.h"
#include "engine/tween/Tweens.h"

engine::Tween SwfUtil::fade(engine::ClipPlayer& clip, float start_alpha, float end_alpha,
                            float duration, std::function<void()> complete) {
    // Both ends are made from this one copy, so only alpha differs between them.
    engine::Color c = clip.tint;
    clip.SetTint(c.WithAlpha(start_alpha));
    return changeColor(clip, c.WithAlpha(end_alpha), duration, std::move(complete));
}

engine::Tween SwfUtil::changeColor(engine::ClipPlayer& clip, engine::Color end_color,
                                   float duration, std::function<void()> complete) {
    engine::ClipPlayer* p = &clip;
    engine::Tween t =
        engine::Tweens::To([p] { return p->tint; }, [p](engine::Color c) { p->SetTint(c); },
                           end_color, duration)
            .SetTarget(p)
            .SetLink(clip);
    if (complete) t.OnComplete(std::move(complete));
    return t;
}
