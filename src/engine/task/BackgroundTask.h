#pragma once
// A value computed off the main thread as a task: `work` runs on a background worker, and the task
// ends on the main thread at the next frame with its value or its error.
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/BackgroundWork.h"
#include "engine/task/Task.h"

namespace engine {

template <class R>
Task<R> RunInBackground(std::function<R()> work) {
    struct Outcome {
        std::optional<R> value;
        std::exception_ptr error;
    };
    auto outcome = std::make_shared<Outcome>();
    TaskCompletionSource<R> done;
    BackgroundWork::Run(
        [outcome, work = std::move(work)] {
            try {
                outcome->value.emplace(work());
            } catch (...) {
                outcome->error = std::current_exception();
            }
        },
        [outcome, done]() mutable {
            if (outcome->error)
                done.TrySetException(outcome->error);
            else
                done.TrySetResult(std::move(*outcome->value));
        });
    return done.GetTask();
}

}  // namespace engine
