/*
 * Builds a request in a WebRequest record held by shared pointer and sends it through HttpService.
 * The setters change that record and return the builder for chaining. SendRequest passes on a copy
 * of the data, and its callback stores the result in the same record, which the HttpResponse then
 * reads.
 */
#include "game/net/HttpRequest.h"

#include <optional>
#include <stdexcept>

#include "game/net/HttpRequestError.h"
#include "game/net/HttpService.h"

namespace Nembra {
namespace {

struct DeviceModelState {
    std::function<std::string()> provider = [] { return std::string("unknown"); };
    std::optional<std::string> value;
};

DeviceModelState& Device() {
    static auto& d = *new DeviceModelState;
    return d;
}

}  // namespace

const std::string& HttpRequest::DeviceModel() {
    auto& d = Device();
    // An empty provider counts as "unknown"; whatever is read stays until SetDeviceModelProvider
    // clears it.
    if (!d.value) d.value = d.provider ? d.provider() : std::string("unknown");
    return *d.value;
}

void HttpRequest::SetDeviceModelProvider(std::function<std::string()> provider) {
    Device().provider = std::move(provider);
    // Makes the next request built ask the new provider; requests that already exist keep the
    // header they were given.
    Device().value.reset();
}

HttpRequest::HttpRequest(std::string method, std::string url)
    : req(std::make_shared<WebRequest>()) {
    req->data.method = std::move(method);
    req->data.url = std::move(url);
    req->data.headers["X-DEVICE"] = DeviceModel();
}

HttpRequest HttpRequest::Get(std::string url) {
    return HttpRequest("GET", std::move(url));
}
HttpRequest HttpRequest::Post(std::string url) {
    return HttpRequest("POST", std::move(url));
}
HttpRequest HttpRequest::Head(std::string url) {
    return HttpRequest("HEAD", std::move(url));
}

HttpRequest& HttpRequest::AddHeader(std::string name, std::string value) {
    req->data.headers.insert_or_assign(std::move(name), std::move(value));
    return *this;
}

HttpRequest& HttpRequest::SetRawData(Bytes rawData) {
    req->data.body = std::string(rawData.begin(), rawData.end());
    return *this;
}

HttpRequest& HttpRequest::SetRawUTF8(std::string_view text, std::string contentType) {
    AddHeader("Content-Type", std::move(contentType));
    req->data.body = std::string(text);
    return *this;
}

HttpRequest& HttpRequest::SetMaxResponseBytes(std::size_t bytes) {
    req->data.maxResponseBytes = bytes;
    return *this;
}

engine::Task<HttpResponse> HttpRequest::SendRequest() const {
    // The flag sits in the shared record, so copies of an HttpRequest count as one request. A
    // second send gives a failed task instead of throwing here.
    if (req->sent)
        return engine::Task<HttpResponse>::FromException(
            std::make_exception_ptr(std::logic_error("request already sent: " + req->data.url)));
    req->sent = true;
    engine::TaskCompletionSource<HttpResponse> tcs;
    // Capturing r keeps the record alive even if the HttpRequest is gone by then. The result and
    // done are set before the task completes, because a response reads as unfinished until done is
    // true.
    HttpService::Send(req->data, [tcs, r = req](platform::HttpResult&& result) mutable {
        r->result = std::move(result);
        r->done = true;
        if (r->result.IsError())
            tcs.TrySetException(std::make_exception_ptr(HttpRequestError(r->data.url, r->result)));
        else
            tcs.TrySetResult(HttpResponse(r));
    });
    return tcs.GetTask();
}

}  // namespace Nembra
