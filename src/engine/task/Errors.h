#pragma once
// Errors that tasks raise through co_await.
#include <stdexcept>

namespace engine {

// A task or wait was cancelled through its token.
class OperationCanceledError : public std::runtime_error {
public:
    OperationCanceledError() : std::runtime_error("The operation was canceled.") {}
};

// A task did not finish within its time-out (measured in frame time).
class TimeoutError : public std::runtime_error {
public:
    explicit TimeoutError(const std::string& what = "The operation has timed out.")
        : std::runtime_error(what) {}
};

}  // namespace engine
