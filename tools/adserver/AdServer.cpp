/*
 * Answers HTTP requests from a data folder and, on demand, spoils the answers. Route binds a URL
 * pattern to a producer under an endpoint name, and each such request then goes through Serve,
 * which looks up a fault by that name, waits or drops the connection if told to, lets the producer
 * fill the response and finally alters the result. The handlers share the data folder, the fault
 * table, the error log and the stop flag. Bind must succeed before Run, which listens on the
 * socket already bound, and image addresses use the port Bind stored.
 */
#include "AdServer.h"

#include <sys/socket.h>

#include "AccessLog.h"
#include "Connection.h"
#include "ControlApi.h"

namespace adserver {
namespace {

const char* SERVER_NAME = "lumivale-adserver/1";
const char* JSON_TYPE = "application/json; charset=utf-8";
// Every request body may be this large, and no larger.
constexpr size_t MAX_BODY_BYTES = 1 << 20;

// The match is on the exact suffix and is case-sensitive, so "a.png" is an image while "a.PNG"
// falls through to plain text.
std::string ContentTypeOf(const std::string& path) {
    auto ends = [&](const char* ext) { return path.ends_with(ext); };
    if (ends(".png")) return "image/png";
    if (ends(".gif")) return "image/gif";
    if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
    if (ends(".json")) return JSON_TYPE;
    return "text/plain; charset=utf-8";
}

// Sends the first half of the body and then cuts the connection, announcing the whole length.
void Truncate(httplib::Response& res) {
    // The provider is called after this function has returned, so the body lives in a shared
    // pointer that the lambda keeps alive.
    auto full = std::make_shared<std::string>(std::move(res.body));
    std::string type = res.get_header_value("Content-Type");
    res.body.clear();
    size_t half = full->size() / 2;
    res.set_content_provider(full->size(), type,
                             [full, half](size_t offset, size_t, httplib::DataSink& sink) {
                                 // For a body of 100 bytes, the first call at offset 0 writes 50
                                 // and returns true; the next, at offset 50, returns false, which
                                 // makes the library abandon the response with 50 announced bytes
                                 // unsent.
                                 if (offset < half)
                                     sink.write(full->data() + offset, half - offset);
                                 return offset < half;
                             });
}

}  // namespace

void SendError(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    res.set_content(nlohmann::json({{"error", message}}).dump(), JSON_TYPE);
}

// Members are initialised in the header's order: options_ takes over the argument first, so the
// others must read options_ and not the moved-from parameter.
AdServer::AdServer(ServerOptions options)
    : options_(std::move(options)),
      data_(options_.data),
      errorLog_(options_.errorLog, options_.errorLogMaxBytes),
      houseAds_(data_),
      server_(options_.threads, std::chrono::seconds(options_.idleSeconds)) {
    // Short keep-alive so idle client connections do not hold worker threads for long.
    server_.set_keep_alive_timeout(2);
    server_.set_keep_alive_max_count(100);
    // Headers and body go out in separate writes; without this, Nagle's algorithm meets the
    // client's delayed acknowledgement and every answer waits ~40 ms.
    server_.set_tcp_nodelay(true);
    server_.set_payload_max_length(MAX_BODY_BYTES);
    server_.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
            // This text remains when the thrown object is not a std::exception.
            std::string what = "internal error";
            try {
                if (ep) std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            SendError(res, 500, what);
        });
    // Runs for every status of 400 or more; only the library's own answers (no route, a request
    // it could not parse, a body too large) come without a body, and only those are dressed here.
    server_.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            // Unhandled leaves the response as it is, so messages from SendError and injected
            // error statuses keep their own bodies.
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            SendError(res, res.status, "HTTP " + std::to_string(res.status));
            // Set here because the library's own answers never reach the end of Serve, where the
            // header is normally added.
            res.set_header("Server", SERVER_NAME);
            return httplib::Server::HandlerResponse::Handled;
        }));
    if (!options_.quiet) server_.set_logger(&AccessLog::Write);
    RegisterRoutes();
    if (options_.control)
        ControlApi::Register(server_, faults_, [this](std::string& e) { return ReloadFaults(e); });
}

bool AdServer::ReloadFaults(std::string& error) {
    auto text = data_.Read("faults.json");
    try {
        // A file that cannot be read counts as an empty table and clears the faults, but an
        // existing empty file does not: parsing "" throws, and the call returns false with the
        // reason.
        faults_.ReplaceAll(text ? nlohmann::json::parse(*text) : nlohmann::json::object());
        return true;
    } catch (const std::exception& e) {
        error = std::string("faults.json: ") + e.what();
        return false;
    }
}

void AdServer::RegisterRoutes() {
    Route("/", "root", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("lumivale-adserver\n", "text/plain; charset=utf-8");
    });
    // A pattern must match the whole path and [^/]+ stays within one segment, so this route and
    // the shorter /ads/ one below never compete. The images pattern uses .+ and so accepts
    // subfolders.
    Route(R"(/ads/([^/]+)/([^/]+)/ratio)", "ratio",
          [this](auto& req, auto& res) { ServeRatio(req, res); });
    Route(R"(/ads/([^/]+))", "ads", [this](auto& req, auto& res) { ServeHouseAd(req, res); });
    Route(R"(/app/([^/]+))", "app", [this](auto& req, auto& res) { ServeAppRecord(req, res); });
    Route(
        "/admobError", "admobError", [this](auto& req, auto& res) { ReceiveError(req, res); },
        true);
    Route("/check.txt", "check", [this](auto&, auto& res) { ServeFile(res, "check.txt"); });
    Route(R"(/images/(.+))", "images", [this](const httplib::Request& req, httplib::Response& res) {
        ServeFile(res, "images/" + req.matches[1].str());
    });
}

void AdServer::Route(const std::string& pattern, const std::string& endpoint, Producer produce,
                     bool post) {
    if (post) {
        // Read through a content reader: the library's own reading of a body refuses a
        // form-urlencoded one over 8 KiB, below the 1 MiB every body may have.
        server_.Post(pattern,
                     [this, endpoint, produce](const httplib::Request& req, httplib::Response& res,
                                               const httplib::ContentReader& read) {
                         // The incoming request is const and its body is still unread here, so a
                         // copy is filled for the producer, which expects the data in req.body.
                         httplib::Request withBody = req;
                         bool whole = read([&](const char* data, size_t size) {
                             // Checked before appending, so exactly 1,048,576 bytes are accepted
                             // and one more ends the reading.
                             if (withBody.body.size() + size > MAX_BODY_BYTES) return false;
                             withBody.body.append(data, size);
                             return true;
                         });
                         // The library stops reading a body that declares more than the limit; this
                         // stops one that does not declare its length.
                         if (!whole) return SendError(res, 413, "bodies over 1 MiB are refused");
                         Serve(endpoint, withBody, res, produce);
                     });
        return;
    }
    // HEAD is answered by the GET route, without the body.
    server_.Get(pattern,
                [this, endpoint, produce](const httplib::Request& req, httplib::Response& res) {
                    Serve(endpoint, req, res, produce);
                });
}

void AdServer::Serve(const std::string& endpoint, const httplib::Request& req,
                     httplib::Response& res, const Producer& produce) {
    // Taken once per request and kept, since the same fault steers both the wait before the
    // producer and the changes after it.
    auto fault = faults_.Take(endpoint);
    if (fault && (fault->delayMs > 0 || fault->hang || fault->drop)) {
        Connection conn(req);
        // A hang is a wait of at most 24 hours, cut short when the client leaves or stopping_ is
        // set. A drop with no delay waits 0 ms.
        auto wait =
            fault->hang ? std::chrono::hours(24) : std::chrono::milliseconds(fault->delayMs);
        bool stillThere = conn.WaitWhileOpen(
            std::chrono::duration_cast<std::chrono::milliseconds>(wait), stopping_);
        // Leaving here skips the producer, so a dropped error report is never appended to the log.
        // A plain delay whose client is still connected carries on below.
        if (fault->hang || fault->drop || !stillThere) {
            conn.Drop();
            AccessLog::MarkUnanswered(res, fault->hang   ? AccessLog::HUNG
                                           : fault->drop ? AccessLog::DROPPED
                                                         : AccessLog::CLIENT_LEFT);
            return;
        }
    }
    // Runs even when the status is about to be replaced, so an error report answered with an
    // injected 500 is still logged.
    produce(req, res);
    if (fault && fault->status) {
        res.status = fault->status;
        res.set_content("injected fault: status " + std::to_string(fault->status) + "\n",
                        "text/plain; charset=utf-8");
        // These statuses carry no body by definition.
        if (fault->status == 204 || fault->status == 304 || fault->status < 200) {
            res.body.clear();
            res.headers.erase("Content-Type");
        }
    }
    // Malformed shortens the body before its length is announced, so the client gets a complete
    // response with broken content: the 7 bytes {"a":1} become the 3 bytes {"a. Truncated instead
    // announces the full length and breaks off.
    if (fault && fault->body == BodyFault::Malformed) res.body.resize(res.body.size() / 2);
    if (fault && fault->body == BodyFault::Truncated) Truncate(res);
    if (!fault || !fault->noServerHeader) res.set_header("Server", SERVER_NAME);
}

void AdServer::ServeFile(httplib::Response& res, const std::string& relative) {
    auto body = data_.Read(relative);
    if (!body) {
        // Read gives nothing in both cases, so Resolve tells a refused path (400) from a file that
        // is not there (404).
        if (!data_.Resolve(relative)) return SendError(res, 400, "bad path");
        return SendError(res, 404, "not found: " + relative);
    }
    res.set_content(std::move(*body), ContentTypeOf(relative));
}

void AdServer::ServeRatio(const httplib::Request& req, httplib::Response& res) {
    std::string app = req.matches[1], platform = req.matches[2];
    // The pattern excludes slashes but would still match "..", so both names are checked before
    // they become part of a path.
    if (!DataFolder::IsSafeSegment(app) || !DataFolder::IsSafeSegment(platform))
        return SendError(res, 400, "bad app or platform name");
    ServeFile(res, "ads/" + app + "/" + platform + "/ratio.json");
}

void AdServer::ServeHouseAd(const httplib::Request& req, httplib::Response& res) {
    std::string app = req.matches[1];
    if (!DataFolder::IsSafeSegment(app)) return SendError(res, 400, "bad app name");
    // Only presence is checked; an empty value goes on to the lookup.
    if (!req.has_param("lang") || !req.has_param("size"))
        return SendError(res, 400, "lang and size are required");
    std::string lang = req.get_param_value("lang"), size = req.get_param_value("size");
    auto ad = houseAds_.Describe(app, lang, size, ImageHost(req));
    if (!ad) return SendError(res, 404, "no house ad for " + app + ", " + lang + ", " + size);
    res.set_content(ad->dump(), JSON_TYPE);
}

void AdServer::ServeAppRecord(const httplib::Request& req, httplib::Response& res) {
    std::string id = req.matches[1];
    if (!DataFolder::IsSafeSegment(id)) return SendError(res, 400, "bad app id");
    ServeFile(res, "app/" + id + ".json");
}

void AdServer::ReceiveError(const httplib::Request& req, httplib::Response& res) {
    std::optional<std::string> device;
    // Stays empty without the header, which keeps a missing device distinct from one sent as an
    // empty string.
    if (req.has_header("X-DEVICE")) device = req.get_header_value("X-DEVICE");
    std::string error;
    if (!errorLog_.Append(device, req.body, error)) return SendError(res, 500, error);
    res.status = 200;
    res.set_content("ok\n", "text/plain; charset=utf-8");
}

std::string AdServer::ImageHost(const httplib::Request& req) const {
    // Behind a wildcard bind the client knows best which address reached us.
    if ((options_.host == "0.0.0.0" || options_.host == "::") && req.has_header("Host"))
        return "http://" + req.get_header_value("Host");
    std::string host =
        options_.host.find(':') != std::string::npos ? "[" + options_.host + "]" : options_.host;
    return "http://" + host + ":" + std::to_string(port_);
}

int AdServer::Bind() {
    // Port 0 lets the system choose, and the chosen number is stored; a failed bind gives -1
    // either way.
    port_ = options_.port == 0
                ? server_.bind_to_any_port(options_.host)
                : (server_.bind_to_port(options_.host, options_.port) ? options_.port : -1);
    if (port_ >= 0) server_.WidenBacklog(SOMAXCONN);
    return port_;
}

bool AdServer::Run() {
    return server_.listen_after_bind();
}

void AdServer::Stop() {
    // Set before stopping the server, because Run returns only once the workers have finished and
    // a hanging handler would otherwise hold one for up to 24 hours. The flag is never cleared.
    stopping_ = true;
    server_.stop();
}

}  // namespace adserver
