#pragma once
// The text form of a picker item: an object's own ToString(), a text as it is, a number in
// decimal, and for pointers the text form of what they point at.
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>

template <class T>
std::string ItemText(const T& item);

namespace detail {
template <class T>
struct IsPointerLike : std::false_type {};
template <class T>
struct IsPointerLike<T*> : std::true_type {};
template <class T>
struct IsPointerLike<std::shared_ptr<T>> : std::true_type {};
}  // namespace detail

template <class T>
std::string ItemText(const T& item) {
    if constexpr (std::is_convertible_v<const T&, std::string>) {
        return std::string(item);
    } else if constexpr (detail::IsPointerLike<T>::value) {
        return item ? ItemText(*item) : std::string("null");
    } else if constexpr (requires { item.ToString(); }) {
        return item.ToString();
    } else {
        std::ostringstream out;
        out << item;
        return out.str();
    }
}
