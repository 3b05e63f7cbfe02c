#pragma once
// One libcurl easy handle with everything it points to (body, header list, error text), so the
// pointers curl keeps stay valid for the handle's life. Internal to the HTTP client: it lives
// and dies on the client's network thread, and only the client's own sources include it.
#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/http/HttpClientOptions.h"
#include "platform/http/HttpRequestData.h"
#include "platform/http/HttpResult.h"

namespace platform {

class CurlTransfer {
public:
    // Builds the handle for `request` under the client's limits; Easy() is null if curl could not.
    CurlTransfer(std::uint64_t id, HttpRequestData request, const HttpClientOptions& limits);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    std::uint64_t Id() const { return id_; }
    CURL* Easy() const { return easy_; }
    // The outcome, once curl reports the transfer ended with `code`; call once.
    HttpResult Finish(CURLcode code);

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* user);
    static size_t OnHeader(char* data, size_t size, size_t count, void* user);
    void Configure(HttpRequestData& request, const HttpClientOptions& limits);
    void ConfigureMethod(HttpRequestData& request);
    void ConfigureHeaders(const HttpRequestData& request);
    // True when a redirect to `location` keeps the first URL's scheme, host and port; otherwise
    // notes the target for the error.
    bool StaysOnOrigin(const std::string& location);

    std::uint64_t id_;
    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    std::string method_;
    std::string requestBody_;
    HttpResult result_;
    std::size_t limit_ = 0;
    bool hasBody_ = false;
    bool tooLarge_ = false;
    long status_ = 0;  // of the response being read
    std::string firstUrl_;
    double connectTimeout_ = 0;
    double requestTimeout_ = 0;
    std::optional<std::string> offOriginTarget_;  // a refused redirect's target
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace platform
