#include "engine/input/ButtonWaits.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/input/Button.h"

namespace engine {
namespace {
// Ends the wait when the button's object goes away.
class ClickWait : public ObjectBound, public std::enable_shared_from_this<ClickWait> {
public:
    TaskCompletionSource<void> source;
    WeakRef<Button> button;
    int listener = 0;

    void OnOwnerDestroyed() override {
        if (Button* b = button.Get()) b->onClick.RemoveListener(listener);
        source.TrySetCanceled();
    }
};
}  // namespace

Task<void> NextClick(Button& button) {
    auto wait = std::make_shared<ClickWait>();
    wait->button = &button;
    std::weak_ptr<ClickWait> weak = wait;
    wait->listener = button.onClick.AddListener([weak] {
        auto w = weak.lock();
        if (!w) return;
        if (Button* b = w->button.Get()) b->onClick.RemoveListener(w->listener);
        w->source.TrySetResult();
    });
    // The listener and the object's bound list keep the wait alive until one of them ends it.
    button.Owner().Bind(wait);
    Task<void> task = wait->source.GetTask();
    // Hold the wait until the task ends, however it ends.
    task.OnDone([wait] {});
    return task;
}

}  // namespace engine
