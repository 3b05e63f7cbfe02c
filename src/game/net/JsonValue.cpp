/*
 * Keeps arrays and objects behind shared pointers to constant data, so copies of a value share
 * their contents. Items and Members give an empty container for other kinds, which lets callers
 * loop without checking first.
 */
#include "game/net/JsonValue.h"

namespace Nembra {
namespace {

const JsonValue::Array& NoItems() {
    static const JsonValue::Array empty;
    return empty;
}

const JsonValue::Object& NoMembers() {
    static const JsonValue::Object empty;
    return empty;
}

}  // namespace

JsonValue::JsonValue(Array items) : value_(std::make_shared<const Array>(std::move(items))) {}

JsonValue::JsonValue(Object members) : value_(std::make_shared<const Object>(std::move(members))) {}

bool JsonValue::IsNumber() const {
    Kind k = GetKind();
    return k == Kind::Integer || k == Kind::Unsigned || k == Kind::Float;
}

// Integers beyond 2^53 may be rounded. A value that is not a number throws
// std::bad_variant_access, so check IsNumber first.
double JsonValue::AsDouble() const {
    switch (GetKind()) {
        case Kind::Integer:
            return static_cast<double>(AsInteger());
        case Kind::Unsigned:
            return static_cast<double>(AsUnsigned());
        default:
            return std::get<double>(value_);
    }
}

const JsonValue::Array& JsonValue::Items() const {
    auto* p = std::get_if<std::shared_ptr<const Array>>(&value_);
    return p ? **p : NoItems();
}

const JsonValue::Object& JsonValue::Members() const {
    auto* p = std::get_if<std::shared_ptr<const Object>>(&value_);
    return p ? **p : NoMembers();
}

// Scans the members in order and returns the first match; a value that is not an object has none
// and gives null.
const JsonValue* JsonValue::Find(std::string_view name) const {
    for (const auto& [key, value] : Members())
        if (key == name) return &value;
    return nullptr;
}

}  // namespace Nembra
