#pragma once
// A configuration option holds a value of another kind than the one asked for.
#include <stdexcept>
#include <string>

class AdConfigError : public std::runtime_error {
public:
    explicit AdConfigError(const std::string& what) : std::runtime_error(what) {}
};
