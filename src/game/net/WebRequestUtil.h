#pragma once
// Maps a finished response's JSON text onto a record by field name. T needs an nlohmann
// from_json (NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT keeps defaults for missing fields).
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/net/HttpResponse.h"

namespace Nembra {

class WebRequestUtil {
public:
    // The record in `response`'s text; throws std::logic_error for an unfinished request and
    // nlohmann::json::exception for text that is not the record's JSON.
    template <class T>
    static T JsonTo(const HttpResponse& response) {
        if (!response.IsDone()) throw std::logic_error("JsonTo: the request has not finished");
        return nlohmann::json::parse(*response.Text()).get<T>();
    }
};

}  // namespace Nembra
