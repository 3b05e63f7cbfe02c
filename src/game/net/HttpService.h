#pragma once
// The one HTTP client that every Nembra request goes through. Transfers run on the client's
// network thread; their results come back on the main thread at the start of a frame. A reset
// of the frame loop (a new host) aborts the transfers sent before it, without their callbacks.
#include "platform/http/HttpClient.h"

namespace Nembra {

class HttpService {
public:
    // The shared client (created on first use with the default limits).
    static platform::HttpClient& Client();
    // Replaces the shared client with one built from `options` (a test's short time-outs);
    // transfers still running on the old one end as cancelled.
    static void Configure(platform::HttpClientOptions options);
    // Sends a plain request on the shared client (no device header: that is HttpRequest's),
    // making sure the frame loop polls it. For callers that must bypass HttpRequest.
    static platform::HttpClient::TransferId Send(platform::HttpRequestData request,
                                                 platform::HttpClient::Callback done);
    // Makes sure the client is polled in every frame (its time-outs); each send calls it, so a
    // frame loop that was reset (a new host) picks the poll up again.
    static void EnsurePumped();
};

}  // namespace Nembra
