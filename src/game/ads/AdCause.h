#pragma once
// Why an ad operation ended as it did: nothing, a text ("timeout: 10", "Load Error"), or the error
// raised during a load. Immutable once made.
#include <exception>
#include <string>
#include <variant>

class AdCause {
public:
    // No cause.
    AdCause() = default;
    // A text cause.
    AdCause(std::string text) : value_(std::move(text)) {}
    AdCause(const char* text) : value_(std::string(text)) {}
    // An error raised during the operation.
    AdCause(std::exception_ptr error) : value_(error) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsText() const { return std::holds_alternative<std::string>(value_); }
    bool IsError() const { return std::holds_alternative<std::exception_ptr>(value_); }
    // The text cause; empty for other kinds.
    std::string Text() const;
    // The raised error, or null.
    std::exception_ptr Error() const;
    // A readable form of any kind: the text, the error's message, or "" when empty.
    std::string ToString() const;

private:
    std::variant<std::monostate, std::string, std::exception_ptr> value_;
};
