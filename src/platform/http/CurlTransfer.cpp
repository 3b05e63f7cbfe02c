#include "platform/http/CurlTransfer.h"

#include "platform/http/SecondsText.h"

#include <algorithm>
#include <string_view>

namespace platform {
namespace {

std::string Trim(std::string_view s) {
    const char* ws = " \t\r\n";
    auto first = s.find_first_not_of(ws);
    if (first == std::string_view::npos) return {};
    auto last = s.find_last_not_of(ws);
    return std::string(s.substr(first, last - first + 1));
}

HttpFailure FailureOf(CURLcode code, bool tooLarge) {
    switch (code) {
        case CURLE_OK:
            return HttpFailure::None;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpFailure::Timeout;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpFailure::TooLarge;
        case CURLE_WRITE_ERROR:
            return tooLarge ? HttpFailure::TooLarge : HttpFailure::Network;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
        case CURLE_TOO_MANY_REDIRECTS:
            return HttpFailure::Refused;
        default:
            return HttpFailure::Network;
    }
}

// The status code of a status line ("HTTP/1.1 302 Found" gives 302), or 0.
long StatusOf(std::string_view line) {
    auto space = line.find(' ');
    if (space == std::string_view::npos) return 0;
    long code = 0;
    for (size_t i = space + 1; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
        code = code * 10 + (line[i] - '0');
    return code;
}

bool IsFollowedRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Scheme, host and port of `url` (resolved against `base` when relative), as one text; empty
// when it cannot be parsed.
std::string Origin(const std::string& url, const char* base = nullptr) {
    CURLU* u = curl_url();
    std::string out;
    bool ok = (!base || curl_url_set(u, CURLUPART_URL, base, 0) == CURLUE_OK) &&
              curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    char* parts[3] = {nullptr, nullptr, nullptr};
    if (ok && curl_url_get(u, CURLUPART_SCHEME, &parts[0], 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &parts[1], 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_PORT, &parts[2], CURLU_DEFAULT_PORT) == CURLUE_OK)
        out = std::string(parts[0]) + "://" + parts[1] + ":" + parts[2];
    for (char* p : parts) curl_free(p);
    curl_url_cleanup(u);
    return out;
}

// `url` resolved against `base`, or `url` itself when it cannot be.
std::string Resolve(const std::string& url, const char* base) {
    CURLU* u = curl_url();
    std::string out = url;
    char* full = nullptr;
    if (curl_url_set(u, CURLUPART_URL, base, 0) == CURLUE_OK &&
        curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_URL, &full, 0) == CURLUE_OK)
        out = full;
    curl_free(full);
    curl_url_cleanup(u);
    return out;
}

}  // namespace

CurlTransfer::CurlTransfer(std::uint64_t id, HttpRequestData request,
                           const HttpClientOptions& limits)
    : id_(id),
      easy_(curl_easy_init()),
      limit_(std::min(limits.maxResponseBytes,
                      request.maxResponseBytes.value_or(limits.maxResponseBytes))) {
    if (easy_) Configure(request, limits);
}

CurlTransfer::~CurlTransfer() {
    if (easy_) curl_easy_cleanup(easy_);
    if (headerList_) curl_slist_free_all(headerList_);
}

size_t CurlTransfer::OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlTransfer*>(user);
    size_t n = size * count;
    // The size limit set on the handle only helps when the server declares a length;
    // a chunked or lying server is stopped here.
    if (t->result_.body.size() + n > t->limit_) {
        t->tooLarge_ = true;
        return 0;
    }
    t->result_.body.append(data, n);
    return n;
}

size_t CurlTransfer::OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlTransfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        // A new response begins (after a redirect or a 1xx): only the last one counts.
        t->result_.headers.clear();
        t->result_.statusLine = Trim(line);
        t->status_ = StatusOf(line);
        return n;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return n;
    std::string name = Trim(line.substr(0, colon));
    std::string value = Trim(line.substr(colon + 1));
    if (name.empty()) return n;
    if (IsFollowedRedirect(t->status_) && CaseInsensitiveLess::Equal(name, "Location") &&
        !t->StaysOnOrigin(value))
        return 0;  // ends the transfer before curl follows, so nothing is sent elsewhere
    auto [it, inserted] = t->result_.headers.try_emplace(name, value);
    if (!inserted) it->second += ", " + value;
    return n;
}

bool CurlTransfer::StaysOnOrigin(const std::string& location) {
    char* current = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &current);
    const char* base = current ? current : firstUrl_.c_str();
    std::string target = Origin(location, base);
    if (!target.empty() && target == Origin(firstUrl_)) return true;
    offOriginTarget_ = Resolve(location, base);
    return false;
}

void CurlTransfer::Configure(HttpRequestData& request, const HttpClientOptions& limits) {
    CURL* e = easy_;
    firstUrl_ = request.url;
    connectTimeout_ = limits.connectTimeoutSeconds;
    requestTimeout_ = limits.requestTimeoutSeconds;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());  // curl copies option strings
    curl_easy_setopt(e, CURLOPT_PRIVATE, this);
    // Signals would reach whichever thread the process picks; time-outs must not rely on them.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // A system proxy is honoured, but never for loopback, where the stand-in server lives.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(limits.connectTimeoutSeconds * 1000));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.requestTimeoutSeconds * 1000));
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limit_));
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 64L * 1024);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    ConfigureMethod(request);
    ConfigureHeaders(request);
}

void CurlTransfer::ConfigureMethod(HttpRequestData& request) {
    CURL* e = easy_;
    method_ = request.method;
    if (method_ == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        return;
    }
    hasBody_ = request.body.has_value() || method_ == "POST";
    if (hasBody_) {
        requestBody_ = std::move(request.body).value_or(std::string());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(requestBody_.size()));
        // Not copied by curl: the body lives in this object as long as the handle.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, requestBody_.data());
        if (method_ != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method_.c_str());
        return;
    }
    if (method_ == "GET")
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    else
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method_.c_str());
}

void CurlTransfer::ConfigureHeaders(const HttpRequestData& request) {
    // curl would label a raw body as a form; raw bytes of unknown kind are octet-stream.
    if (hasBody_ && !request.headers.contains("Content-Type"))
        headerList_ = curl_slist_append(headerList_, "Content-Type: application/octet-stream");
    // No "Expect: 100-continue" round trip before a body.
    headerList_ = curl_slist_append(headerList_, "Expect:");
    for (const auto& [name, value] : request.headers) {
        // "Name;" is curl's way of sending a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        headerList_ = curl_slist_append(headerList_, line.c_str());
    }
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);
}

HttpResult CurlTransfer::Finish(CURLcode code) {
    HttpResult r = std::move(result_);
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &r.status);
    char* effective = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &effective);
    if (effective && firstUrl_ != effective) r.finalUrl = effective;
    r.failure = FailureOf(code, tooLarge_);
    if (offOriginTarget_) {
        // Another host would receive the device header (and whatever else the request carries).
        r.failure = HttpFailure::Refused;
        r.error = "redirect from " + (r.finalUrl.empty() ? firstUrl_ : r.finalUrl) + " to " +
                  *offOriginTarget_ + " leaves the server's scheme and host; not followed";
        r.body.clear();
    } else if (r.failure == HttpFailure::TooLarge) {
        r.error = "response larger than " + std::to_string(limit_) + " bytes";
        r.body.clear();
    } else if (r.failure == HttpFailure::Timeout) {
        curl_off_t connected = 0;
        curl_easy_getinfo(easy_, CURLINFO_CONNECT_TIME_T, &connected);
        r.error = connected > 0 ? "Request timeout after " + SecondsText(requestTimeout_) + " s"
                                : "Connect timeout after " + SecondsText(connectTimeout_) + " s";
    } else if (r.failure != HttpFailure::None) {
        r.error = errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(code);
    } else if (r.status >= 400) {
        r.error = r.statusLine.empty() ? "HTTP " + std::to_string(r.status) : r.statusLine;
    }
    return r;
}

}  // namespace platform
