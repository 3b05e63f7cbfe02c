/*
 * Copies body and headers out of the finished request, so what callers get does not depend on its
 * lifetime.
 */
#include "game/net/HttpResponse.h"

namespace Nembra {

std::optional<Bytes> HttpResponse::Data() const {
    if (!IsDone()) return std::nullopt;
    return ToBytes(uwr->result.body);
}

std::optional<std::string> HttpResponse::Text() const {
    if (!IsDone()) return std::nullopt;
    std::string_view body = uwr->result.body;
    // A body of just these three bytes gives an empty text, not none.
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    return std::string(body);
}

platform::HeaderMap HttpResponse::Headers() const {
    return IsDone() ? uwr->result.headers : platform::HeaderMap{};
}

}  // namespace Nembra
