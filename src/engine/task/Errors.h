#pragma once
// Errors that tasks raise through co_await.
#include <exception>
#include <stdexcept>
#include <string>

namespace engine {

// The text of an error for a log line: its what(), or "unknown error" for one that is not a
// std::exception. Any thread.
std::string DescribeError(const std::exception_ptr& error);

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
