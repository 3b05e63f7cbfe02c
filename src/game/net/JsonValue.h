#pragma once
// A read-only JSON value as OutsideJson hands it out: null, a truth value, a number, a text, a
// list or a table. Lists and tables are shared, never copied: copying a JsonValue copies one
// pointer, however big the tree, and the tree cannot change once built, so a value made on a
// worker thread is safe to read on the main thread. Table members keep document order.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Nembra {

class JsonValue;
// One member of a table: its name and its value.
using JsonMember = std::pair<std::string, JsonValue>;

class JsonValue {
public:
    enum class Kind { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };
    using Array = std::vector<JsonValue>;
    using Object = std::vector<JsonMember>;

    // Null.
    JsonValue() = default;
    explicit JsonValue(bool b) : value_(b) {}
    explicit JsonValue(std::int64_t i) : value_(i) {}
    explicit JsonValue(std::uint64_t u) : value_(u) {}
    explicit JsonValue(double d) : value_(d) {}
    explicit JsonValue(std::string s) : value_(std::move(s)) {}
    explicit JsonValue(Array items);
    explicit JsonValue(Object members);

    Kind GetKind() const { return static_cast<Kind>(value_.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBoolean() const { return GetKind() == Kind::Boolean; }
    // True for integers, unsigned integers and fractions alike.
    bool IsNumber() const;
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsArray() const { return GetKind() == Kind::Array; }
    bool IsObject() const { return GetKind() == Kind::Object; }

    // The stored value; asking for the wrong kind throws std::bad_variant_access.
    bool AsBoolean() const { return std::get<bool>(value_); }
    // A negative integer, or any integer the document wrote with a minus sign.
    std::int64_t AsInteger() const { return std::get<std::int64_t>(value_); }
    // A non-negative integer the document wrote without a sign.
    std::uint64_t AsUnsigned() const { return std::get<std::uint64_t>(value_); }
    // Any number as a double (integers converted).
    double AsDouble() const;
    const std::string& AsString() const { return std::get<std::string>(value_); }
    // A list's items, or a table's members in document order; empty for any other kind.
    const Array& Items() const;
    const Object& Members() const;
    // The value of a table's member `name`, or null when there is none (or this is no table).
    // A linear search: outside tables are small, the reader's member limit sees to that.
    const JsonValue* Find(std::string_view name) const;

private:
    std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string,
                 std::shared_ptr<const Array>, std::shared_ptr<const Object>>
        value_;
};

}  // namespace Nembra
