#include "platform/web/WebHttpClient.h"

#include <emscripten.h>

#include <utility>

// clang-format off
EM_JS(void, lex_fetch_start, (int id, const char* method, const char* url, const char* headers, const char* body,
                              int bodyLength, double timeoutMs, double maxBytes), {
    LexmoraWeb.fetchStart(id, UTF8ToString(method), UTF8ToString(url), UTF8ToString(headers),
                          HEAPU8.slice(body, body + bodyLength), timeoutMs, maxBytes);
});
EM_JS(void, lex_fetch_abort, (int id), { LexmoraWeb.fetchAbort(id); });
// clang-format on

namespace engine::web {

struct WebHttpClient::Transfer {
    HttpTransferCallbacks callbacks;
    bool done = false;
};

namespace {
// Transfers in flight by id (one client per program, on the one thread).
std::map<int, std::shared_ptr<WebHttpClient::Transfer>>& inFlight() {
    static std::map<int, std::shared_ptr<WebHttpClient::Transfer>> m;
    return m;
}
int nextId = 1;
}  // namespace

class WebHttpClient::Handle final : public HttpTransfer {
public:
    explicit Handle(int id) : id_(id) {}
    void Abort() override {
        if (!inFlight().count(id_)) return;
        lex_fetch_abort(id_);
        HttpTransferOutcome o;
        o.result = HttpTransferResult::Aborted;
        o.error = "aborted";
        Finish(id_, std::move(o));
    }

private:
    int id_;
};

WebHttpClient::WebHttpClient() = default;
WebHttpClient::~WebHttpClient() {
    for (auto& [id, t] : inFlight()) lex_fetch_abort(id);
    inFlight().clear();
}

std::shared_ptr<HttpTransfer> WebHttpClient::Start(HttpTransferRequest request,
                                                   HttpTransferCallbacks callbacks) {
    const int id = nextId++;
    auto t = std::make_shared<Transfer>();
    t->callbacks = std::move(callbacks);
    inFlight()[id] = t;
    // Header lines "Name: value\n", which the page script splits again.
    std::string headers;
    for (auto& [name, value] : request.headers) {
        if (name.find_first_of(":\r\n") != std::string::npos ||
            value.find_first_of("\r\n") != std::string::npos)
            continue;
        headers += name + ": " + value + "\n";
    }
    const bool post = request.method == "POST";
    lex_fetch_start(id, post ? "POST" : "GET", request.url.c_str(), headers.c_str(), request.body.data(),
                    post ? static_cast<int>(request.body.size()) : 0, request.timeoutSeconds * 1000.0,
                    static_cast<double>(request.maxBytes));
    return std::make_shared<Handle>(id);
}

void WebHttpClient::Shutdown() {
    std::vector<int> ids;
    for (auto& [id, t] : inFlight()) ids.push_back(id);
    for (int id : ids) {
        lex_fetch_abort(id);
        HttpTransferOutcome o;
        o.result = HttpTransferResult::Aborted;
        o.error = "the network stopped";
        Finish(id, std::move(o));
    }
}

void WebHttpClient::Finish(int id, HttpTransferOutcome outcome) {
    auto it = inFlight().find(id);
    if (it == inFlight().end()) return;
    auto t = it->second;
    inFlight().erase(it);
    if (t->done) return;
    t->done = true;
    if (t->callbacks.onComplete) {
        try {
            t->callbacks.onComplete(std::move(outcome));
        } catch (...) {
        }
    }
}

void WebHttpClient::OnProgress(int id, double received, double total) {
    auto it = inFlight().find(id);
    if (it == inFlight().end() || !it->second->callbacks.onProgress) return;
    try {
        it->second->callbacks.onProgress(static_cast<uint64_t>(received), static_cast<uint64_t>(total));
    } catch (...) {
        lex_fetch_abort(id);
        HttpTransferOutcome o;
        o.result = HttpTransferResult::Failed;
        o.error = "the progress handler failed";
        Finish(id, std::move(o));
    }
}

void WebHttpClient::OnDone(int id, int result, int status, const uint8_t* body, int length,
                           const char* error) {
    HttpTransferOutcome o;
    o.result = static_cast<HttpTransferResult>(result);
    o.status = status;
    if (o.result == HttpTransferResult::Response && body && length > 0) o.body.assign(body, body + length);
    if (error) o.error = error;
    Finish(id, std::move(o));
}

}  // namespace engine::web

extern "C" {
EMSCRIPTEN_KEEPALIVE void lexmora_http_progress(int id, double received, double total) {
    engine::web::WebHttpClient::OnProgress(id, received, total);
}
EMSCRIPTEN_KEEPALIVE void lexmora_http_done(int id, int result, int status, const uint8_t* body, int length,
                                            const char* error) {
    engine::web::WebHttpClient::OnDone(id, result, status, body, length, error);
}
}
