#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string Trim(std::string_view s) {
    const char* ws = " \t\r\n";
    auto first = s.find_first_not_of(ws);
    if (first == std::string_view::npos) return {};
    auto last = s.find_last_not_of(ws);
    return std::string(s.substr(first, last - first + 1));
}

// One easy handle with everything it points to, so the pointers curl keeps stay valid.
struct Transfer {
    HttpClient::TransferId id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string requestBody;
    HttpResult result;
    std::size_t limit = 0;
    bool tooLarge = false;
    double deadline = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    HttpClient::Callback done;

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // The size limit set on the handle only helps when the server declares a length;
    // a chunked or lying server is stopped here.
    if (t->result.body.size() + n > t->limit) {
        t->tooLarge = true;
        return 0;
    }
    t->result.body.append(data, n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        // A new response begins (after a redirect or a 1xx): only the last one counts.
        t->result.headers.clear();
        t->result.statusLine = Trim(line);
        return n;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return n;
    std::string name = Trim(line.substr(0, colon));
    std::string value = Trim(line.substr(colon + 1));
    if (name.empty()) return n;
    auto [it, inserted] = t->result.headers.try_emplace(name, value);
    if (!inserted) it->second += ", " + value;
    return n;
}

HttpFailure FailureOf(CURLcode code, bool tooLarge) {
    switch (code) {
    case CURLE_OK: return HttpFailure::None;
    case CURLE_OPERATION_TIMEDOUT: return HttpFailure::Timeout;
    case CURLE_FILESIZE_EXCEEDED: return HttpFailure::TooLarge;
    case CURLE_WRITE_ERROR: return tooLarge ? HttpFailure::TooLarge : HttpFailure::Network;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_TOO_MANY_REDIRECTS: return HttpFailure::Refused;
    default: return HttpFailure::Network;
    }
}

}  // namespace

struct HttpClient::Impl {
    HttpClientOptions options;
    CURLM* multi = nullptr;
    TransferId nextId = 1;
    std::unordered_map<TransferId, std::unique_ptr<Transfer>> transfers;

    double Now() const { return options.clock ? options.clock() : SteadySeconds(); }

    void Configure(Transfer& t, HttpRequestData& request) {
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // A system proxy is honoured, but never for loopback, where the stand-in server lives.
        curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, options.maxRedirects);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutSeconds * 1000));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options.requestTimeoutSeconds * 1000));
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxResponseBytes));
        curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 64L * 1024);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
        ConfigureMethod(t, request);
        ConfigureHeaders(t, request);
    }

    void ConfigureMethod(Transfer& t, HttpRequestData& request) {
        CURL* e = t.easy;
        const std::string& m = request.method;
        if (m == "HEAD") {
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
            return;
        }
        if (request.body || m == "POST") {
            t.requestBody = std::move(request.body).value_or(std::string());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.requestBody.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.requestBody.data());
            if (m != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, m.c_str());
            return;
        }
        if (m == "GET") curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        else curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, m.c_str());
    }

    void ConfigureHeaders(Transfer& t, const HttpRequestData& request) {
        bool hasBody = request.method != "HEAD" && (request.body || request.method == "POST");
        // curl would label a raw body as a form; raw bytes of unknown kind are octet-stream.
        if (hasBody && !request.headers.contains("Content-Type"))
            t.headerList = curl_slist_append(t.headerList, "Content-Type: application/octet-stream");
        // No "Expect: 100-continue" round trip before a body.
        t.headerList = curl_slist_append(t.headerList, "Expect:");
        for (const auto& [name, value] : request.headers) {
            // "Name;" is curl's way of sending a header with an empty value.
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            t.headerList = curl_slist_append(t.headerList, line.c_str());
        }
        curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headerList);
    }

    void Finish(Transfer& t, CURLcode code) {
        HttpResult& r = t.result;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
        r.failure = FailureOf(code, t.tooLarge);
        if (r.failure == HttpFailure::TooLarge) {
            r.error = "response larger than " + std::to_string(t.limit) + " bytes";
            r.body.clear();
        } else if (r.failure != HttpFailure::None) {
            r.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
        } else if (r.status >= 400) {
            r.error = r.statusLine.empty() ? "HTTP " + std::to_string(r.status) : r.statusLine;
        }
    }

    void TimeOut(Transfer& t) {
        t.result.failure = HttpFailure::Timeout;
        t.result.error = "Request timeout after " + std::to_string(options.requestTimeoutSeconds) + " s";
        t.result.body.clear();
    }

    // Detaches a transfer from the multi handle and hands it out for its callback.
    std::unique_ptr<Transfer> Take(TransferId id) {
        auto it = transfers.find(id);
        if (it == transfers.end()) return nullptr;
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers.erase(it);
        curl_multi_remove_handle(multi, t->easy);
        return t;
    }
};

HttpClient::HttpClient(HttpClientOptions options) : impl_(std::make_unique<Impl>()) {
    GlobalInitOnce();
    impl_->options = std::move(options);
    impl_->multi = curl_multi_init();
    // Like a browser, at most six connections to one host: a burst of requests then shares a
    // few kept-alive connections instead of opening dozens at once inside a single frame.
    curl_multi_setopt(impl_->multi, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
}

HttpClient::~HttpClient() {
    std::vector<TransferId> ids;
    for (auto& [id, t] : impl_->transfers) ids.push_back(id);
    for (TransferId id : ids) {
        auto t = impl_->Take(id);
        t->result = HttpResult{};
        t->result.failure = HttpFailure::Cancelled;
        t->result.error = "Request cancelled";
        if (t->done) t->done(std::move(t->result));
    }
    curl_multi_cleanup(impl_->multi);
}

HttpClient::TransferId HttpClient::Send(HttpRequestData request, Callback done) {
    auto t = std::make_unique<Transfer>();
    t->id = impl_->nextId++;
    t->easy = curl_easy_init();
    t->limit = impl_->options.maxResponseBytes;
    t->deadline = impl_->Now() + impl_->options.requestTimeoutSeconds;
    t->done = std::move(done);
    impl_->Configure(*t, request);
    curl_multi_add_handle(impl_->multi, t->easy);
    TransferId id = t->id;
    impl_->transfers.emplace(id, std::move(t));
    return id;
}

void HttpClient::Cancel(TransferId id) { impl_->Take(id); }

void HttpClient::Poll() {
    if (impl_->transfers.empty()) return;
    int running = 0;
    curl_multi_perform(impl_->multi, &running);

    std::vector<std::unique_ptr<Transfer>> finished;
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
        CURLcode code = msg->data.result;
        auto t = impl_->Take(raw->id);
        impl_->Finish(*t, code);
        finished.push_back(std::move(t));
    }
    double now = impl_->Now();
    std::vector<TransferId> late;
    for (auto& [id, t] : impl_->transfers)
        if (now >= t->deadline) late.push_back(id);
    for (TransferId id : late) {
        auto t = impl_->Take(id);
        impl_->TimeOut(*t);
        finished.push_back(std::move(t));
    }
    // Callbacks run last: they may start or cancel other transfers.
    for (auto& t : finished)
        if (t->done) t->done(std::move(t->result));
}

std::size_t HttpClient::InFlight() const { return impl_->transfers.size(); }

const HttpClientOptions& HttpClient::Options() const { return impl_->options; }

void HttpClient::SetClock(std::function<double()> clock) { impl_->options.clock = std::move(clock); }

}  // namespace platform
