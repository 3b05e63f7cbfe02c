/*
 * Turns text into a JsonValue within the limits of a Kind. Parse checks the size and looks for NUL
 * bytes, then lets nlohmann's event parser drive a Builder, whose callbacks return false to stop
 * it. A closed list or table is handed to the one around it, and the outermost value becomes the
 * result. The first failure recorded becomes the text of the OutsideJsonError.
 */
#include "game/net/OutsideJson.h"

#include <cstring>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace Nembra {
namespace {

using Json = nlohmann::json;

// Builds a JsonValue from the parser's events, one open list or table per stack entry, and
// stops the parser as soon as a limit is broken. The parser itself is iterative, so depth costs
// heap, not stack.
class Builder {
public:
    explicit Builder(const OutsideJson::Kind& kind) : kind_(kind) {}

    bool null() { return Add(JsonValue()); }
    bool boolean(bool b) { return Add(JsonValue(b)); }
    bool number_integer(Json::number_integer_t i) { return Add(JsonValue(std::int64_t{i})); }
    bool number_unsigned(Json::number_unsigned_t u) { return Add(JsonValue(std::uint64_t{u})); }
    bool number_float(Json::number_float_t d, const Json::string_t&) { return Add(JsonValue(d)); }
    bool string(Json::string_t& s) { return Add(JsonValue(std::move(s))); }
    bool binary(Json::binary_t&) { return Fail("binary values are not JSON"); }

    bool start_object(std::size_t) { return Open(true); }
    bool key(Json::string_t& name) {
        Frame& f = open_.back();
        // The index finds a repeated name without searching the members: {"a":1,"b":2,"a":3}
        // yields a=3, then b=2. The name is copied into the index here, so it can still be moved
        // into the member below.
        auto [it, inserted] = f.index.try_emplace(name, f.members.size());
        // A repeated name keeps its first place and takes the last value.
        if (inserted) {
            if (f.members.size() >= kind_.maxMembers) return TooWide();
            f.members.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(name)),
                                   std::forward_as_tuple());
        }
        // Tells Add which member the next value belongs to. It lives in this table's frame, so it
        // still holds after a nested list or table has opened and closed.
        f.pendingMember = it->second;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(false); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        return Fail(std::string("not JSON: ") + e.what());
    }

    const std::optional<std::string>& Error() const { return error_; }
    JsonValue TakeResult() { return std::move(result_); }

private:
    struct Frame {
        bool object = false;
        JsonValue::Array items;
        JsonValue::Object members;
        std::unordered_map<std::string, std::size_t> index;
        std::size_t pendingMember = 0;
    };

    bool Open(bool object) {
        // Tested before the new level opens: with maxDepth 64, the 64th nested level is accepted
        // and the 65th refused.
        if (open_.size() >= kind_.maxDepth)
            return Fail("nested deeper than " + std::to_string(kind_.maxDepth) + " levels");
        open_.emplace_back();
        open_.back().object = object;
        return true;
    }

    bool Close() {
        // The frame must leave the stack before Add runs, because Add stores into the top frame,
        // which has to be the parent by then.
        Frame f = std::move(open_.back());
        open_.pop_back();
        return Add(f.object ? JsonValue(std::move(f.members)) : JsonValue(std::move(f.items)));
    }

    bool Add(JsonValue v) {
        if (open_.empty()) {
            result_ = std::move(v);
            return true;
        }
        Frame& f = open_.back();
        if (f.object) {
            f.members[f.pendingMember].second = std::move(v);
            return true;
        }
        // Tested before the push, so a list may hold exactly maxMembers items.
        if (f.items.size() >= kind_.maxMembers) return TooWide();
        f.items.push_back(std::move(v));
        return true;
    }

    bool TooWide() {
        return Fail("a table or list has more than " + std::to_string(kind_.maxMembers) +
                    " entries");
    }

    bool Fail(std::string why) {
        if (!error_) error_ = std::move(why);
        return false;
    }

    // Held by reference, so the Kind must outlive the Builder; in Parse it does.
    const OutsideJson::Kind& kind_;
    std::vector<Frame> open_;
    JsonValue result_;
    std::optional<std::string> error_;
};

}  // namespace

void OutsideJson::CheckSize(std::size_t bytes, const Kind& kind) {
    if (bytes > kind.maxBytes)
        throw OutsideJsonError(kind.name + ": " + std::to_string(bytes) + " bytes, more than the " +
                               std::to_string(kind.maxBytes) + " allowed");
}

JsonValue OutsideJson::Parse(std::string_view text, const Kind& kind) {
    CheckSize(text.size(), kind);
    // The parser would take a NUL for the end of the input and accept whatever precedes it.
    if (const void* nul = std::memchr(text.data(), '\0', text.size()))
        throw OutsideJsonError(kind.name + ": NUL byte at offset " +
                               std::to_string(static_cast<const char*>(nul) - text.data()));
    Builder builder(kind);
    // The final true makes the parser strict: anything but whitespace after the first complete
    // value is an error.
    bool ok = Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json, true);
    if (!ok || builder.Error())
        throw OutsideJsonError(kind.name + ": " + builder.Error().value_or("not JSON"));
    return builder.TakeResult();
}

}  // namespace Nembra
