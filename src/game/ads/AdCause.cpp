/*
 * Reads the cause variant through std::get_if, so asking for a kind it does not hold gives an
 * empty result instead of throwing.
 */
#include "game/ads/AdCause.h"

#include "engine/task/TaskState.h"

std::string AdCause::Text() const {
    if (auto* t = std::get_if<std::string>(&value_)) return *t;
    return {};
}

std::exception_ptr AdCause::Error() const {
    if (auto* e = std::get_if<std::exception_ptr>(&value_)) return *e;
    return nullptr;
}

std::string AdCause::ToString() const {
    if (auto* t = std::get_if<std::string>(&value_)) return *t;
    // A null exception_ptr still counts as an error but reads as "".
    if (auto* e = std::get_if<std::exception_ptr>(&value_))
        return *e ? engine::DescribeError(*e) : std::string();
    return {};
}
