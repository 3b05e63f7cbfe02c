/*
 * Copies a failed result into an exception whose text is the error and the URL, plus the final URL
 * if there is one.
 */
#include "game/net/HttpRequestError.h"

namespace Nembra {

HttpRequestError::HttpRequestError(std::string url, const platform::HttpResult& r)
    : std::runtime_error(r.error + " (" + (r.finalUrl.empty() ? url : url + " -> " + r.finalUrl) +
                         ")"),
      url_(std::move(url)),
      error_(r.error),
      status_(r.Received() ? r.status : 0),
      body_(r.body),
      headers_(r.headers),
      failure_(r.failure) {}

}  // namespace Nembra
