#include "engine/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "engine/Log.h"
#include "engine/MainThreadDispatcher.h"

namespace engine {

// Shared by a request's operation (main thread) and its transfer (worker thread).
struct WebTransferState {
    std::atomic<bool> aborted{false};
    std::atomic<float> progress{0.f};
    std::atomic<bool> progressQueued{false};
};

namespace {

std::atomic<bool> workerExists{false};

const char* kAbortedText = "Request aborted";

std::string ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// The scheme of an absolute address in lower case, or empty when it has none.
std::string SchemeOf(std::string_view url) {
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return {};
    for (size_t i = 1; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    }
    return ToLower(url.substr(0, colon));
}

// Why the request cannot be sent at all, or empty when it can.
std::string CheckRequest(const std::string& url, const std::string& method) {
    if (url.empty()) return "Empty URL";
    std::string scheme = SchemeOf(url);
    if (scheme.empty()) return "Not an absolute URL (it has no scheme)";
    if (scheme != "http" && scheme != "https" && scheme != "file")
        return "Unsupported URL scheme '" + scheme + "' (only http, https and file are allowed)";
    if (scheme == "file" && method != "GET") return "Only GET is possible for file:// addresses";
    return {};
}

}  // namespace

// The worker's record of one request in flight.
struct WebTransfer {
    std::string url;
    std::string method;
    std::string body;
    std::vector<std::string> headers;  // "Name: value"
    long timeoutMs = 0;
    long connectTimeoutMs = 0;
    size_t maxBytes = 0;
    std::shared_ptr<WebTransferState> state;
    // Held until the outcome is delivered; released only on the main thread, so that its listeners
    // never run or die on the worker.
    std::shared_ptr<WebRequestOperation> op;

    // Worker side.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::vector<uint8_t> received;
    bool tooLarge = false;
    float lastProgress = 0.f;
    char errorText[CURL_ERROR_SIZE] = {};

    ~WebTransfer() { Release(); }
    void Release() {
        if (easy) curl_easy_cleanup(easy);
        easy = nullptr;
        if (headerList) curl_slist_free_all(headerList);
        headerList = nullptr;
    }
};

struct WebOutcome {
    WebRequestResult result = WebRequestResult::ConnectionError;
    long responseCode = 0;
    std::vector<uint8_t> bytes;
    std::string error;
};

// Owns the network thread and its curl multi handle. Requests are submitted and outcomes delivered
// on the main thread; the thread itself only runs curl and queues outcomes on the dispatcher.
class WebRequestWorker {
public:
    static WebRequestWorker& Instance() {
        static WebRequestWorker worker;
        return worker;
    }

    WebRequestWorker() {
        curlReady_ = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        // The dispatcher's queue must outlive this object, which may still queue outcomes while it
        // stops: touching it now constructs it first, so it is destroyed after.
        MainThreadDispatcher::Pending();
        workerExists = true;
    }

    ~WebRequestWorker() {
        // At exit nothing drains the queue any more: let the leftovers go here, on this thread.
        Stop(false);
        if (curlReady_) curl_global_cleanup();
        workerExists = false;
    }

    void Submit(std::unique_ptr<WebTransfer> t) {
        if (!curlReady_) {
            Post(std::move(t->op), {WebRequestResult::ConnectionError, 0, {}, "The network library failed to start"});
            return;
        }
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(t));
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        if (multi_) curl_multi_wakeup(multi_);
    }

    void Wake() {
        std::lock_guard lock(mutex_);
        if (multi_) curl_multi_wakeup(multi_);
    }

    // Stops the thread; every request still in flight is aborted, and, when deliver is set, its
    // outcome queued for the main thread.
    void Stop(bool deliver) {
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable()) return;
            stop_ = true;
            if (multi_) curl_multi_wakeup(multi_);
        }
        thread_.join();
        std::vector<std::unique_ptr<WebTransfer>> left;
        {
            std::lock_guard lock(mutex_);
            stop_ = false;
            left.swap(leftovers_);
        }
        for (auto& t : left) {
            t->state->aborted = true;
            if (deliver) Post(std::move(t->op), {WebRequestResult::ConnectionError, 0, {}, kAbortedText});
        }
    }

    // Queues the outcome for the main thread; the operation travels with it.
    static void Post(std::shared_ptr<WebRequestOperation> op, WebOutcome outcome) {
        if (!op) return;
        MainThreadDispatcher::Enqueue([op = std::move(op), outcome = std::move(outcome)]() mutable {
            Finish(*op, std::move(outcome));
        });
    }

    // Main thread: records the outcome and completes the operation, unless it is already done.
    static void Finish(WebRequestOperation& op, WebOutcome outcome) {
        if (op.isDone()) return;
        if (op.state_ && op.state_->aborted && outcome.error != kAbortedText)
            outcome = {WebRequestResult::ConnectionError, outcome.responseCode, {}, kAbortedText};
        op.result_ = outcome.result;
        op.responseCode_ = outcome.responseCode;
        op.bytes_ = std::move(outcome.bytes);
        bool ok = outcome.result == WebRequestResult::Success;
        if (!ok) Debug::LogWarning("WebRequest " + op.method_ + " " + op.logUrl_ + " failed: " + outcome.error);
        op.Complete(ok, ok ? std::string() : std::move(outcome.error));
    }

private:
    void Run() {
        CURLM* multi = curl_multi_init();
        {
            std::lock_guard lock(mutex_);
            multi_ = multi;
        }
        std::map<CURL*, std::unique_ptr<WebTransfer>> active;
        for (;;) {
            std::vector<std::unique_ptr<WebTransfer>> fresh;
            bool stop;
            {
                std::lock_guard lock(mutex_);
                fresh.swap(incoming_);
                stop = stop_;
            }
            if (!multi) {
                // Without a multi handle nothing can be sent; fail what arrives until told to stop.
                for (auto& t : fresh) Deliver(std::move(t), CURLE_FAILED_INIT);
                if (stop) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                continue;
            }
            if (stop) {
                std::lock_guard lock(mutex_);
                for (auto& [easy, t] : active) {
                    curl_multi_remove_handle(multi, easy);
                    t->Release();
                    leftovers_.push_back(std::move(t));
                }
                for (auto& t : fresh) leftovers_.push_back(std::move(t));
                break;
            }
            for (auto& t : fresh) {
                if (t->state->aborted) {
                    Deliver(std::move(t), CURLE_ABORTED_BY_CALLBACK);
                } else if (Start(multi, *t)) {
                    CURL* easy = t->easy;
                    active[easy] = std::move(t);
                } else {
                    Deliver(std::move(t), CURLE_FAILED_INIT);
                }
            }
            for (auto it = active.begin(); it != active.end();) {
                if (it->second->state->aborted) {
                    curl_multi_remove_handle(multi, it->first);
                    Deliver(std::move(it->second), CURLE_ABORTED_BY_CALLBACK);
                    it = active.erase(it);
                } else {
                    ++it;
                }
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = active.find(msg->easy_handle);
                if (it == active.end()) continue;
                CURLcode code = msg->data.result;
                curl_multi_remove_handle(multi, it->first);
                Deliver(std::move(it->second), code);
                active.erase(it);
            }
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        {
            std::lock_guard lock(mutex_);
            multi_ = nullptr;
        }
        if (multi) curl_multi_cleanup(multi);
    }

    static bool Start(CURLM* multi, WebTransfer& t) {
        CURL* e = curl_easy_init();
        if (!e) return false;
        t.easy = e;
        curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(WebRequest::kMaxRedirects));
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t.timeoutMs);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t.connectTimeoutMs);
        // No Accept-Encoding: the limit then holds for the bytes on the wire and the bytes kept alike,
        // and a body announced as too large is refused before it is sent.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBytes));
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebRequestWorker::OnWrite);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &WebRequestWorker::OnProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
#ifdef LEXMORA_VERSION
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Lexmora/" LEXMORA_VERSION);
#endif
        for (const std::string& h : t.headers) t.headerList = curl_slist_append(t.headerList, h.c_str());
        if (t.method == "POST") {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.c_str());
            t.headerList = curl_slist_append(t.headerList, "Expect:");
        }
        if (t.headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
        return curl_multi_add_handle(multi, e) == CURLM_OK;
    }

    static size_t OnWrite(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<WebTransfer*>(user);
        size_t n = size * count;
        if (t->state->aborted) return 0;
        if (n > t->maxBytes - t->received.size()) {
            t->tooLarge = true;
            return 0;  // stops the download at once
        }
        t->received.insert(t->received.end(), data, data + n);
        return n;
    }

    static int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
        auto* t = static_cast<WebTransfer*>(user);
        if (t->state->aborted) return 1;
        if (dlTotal <= 0) return 0;
        float p = std::clamp(static_cast<float>(dlNow) / static_cast<float>(dlTotal), 0.f, 1.f);
        if (p - t->lastProgress < 0.01f) return 0;
        t->lastProgress = p;
        t->state->progress = p;
        if (!t->state->progressQueued.exchange(true)) {
            std::weak_ptr<WebRequestOperation> weak = t->op;
            MainThreadDispatcher::Enqueue([weak, state = t->state] {
                state->progressQueued = false;
                if (auto op = weak.lock(); op && !op->isDone()) op->SetProgress(state->progress);
            });
        }
        return 0;
    }

    // Worker: turns a finished transfer into its outcome and queues it for the main thread.
    static void Deliver(std::unique_ptr<WebTransfer> t, CURLcode code) {
        WebOutcome o;
        if (t->easy) curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &o.responseCode);
        if (t->state->aborted) {
            o = {WebRequestResult::ConnectionError, o.responseCode, {}, kAbortedText};
        } else if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            o.result = WebRequestResult::DataProcessingError;
            o.error = "Response is larger than the limit of " + std::to_string(t->maxBytes) + " bytes";
        } else if (code != CURLE_OK) {
            o.result = WebRequestResult::ConnectionError;
            o.error = t->errorText[0] ? std::string(t->errorText) : std::string(curl_easy_strerror(code));
            if (code == CURLE_OPERATION_TIMEDOUT && o.error.find("imed out") == std::string::npos)
                o.error = "Timed out: " + o.error;
        } else if (o.responseCode >= 400) {
            o.result = WebRequestResult::ProtocolError;
            o.error = "HTTP " + std::to_string(o.responseCode);
            o.bytes = std::move(t->received);
        } else {
            o.result = WebRequestResult::Success;
            o.bytes = std::move(t->received);
        }
        t->Release();
        Post(std::move(t->op), std::move(o));
    }

    bool curlReady_ = false;
    std::mutex mutex_;
    std::vector<std::unique_ptr<WebTransfer>> incoming_;
    std::vector<std::unique_ptr<WebTransfer>> leftovers_;
    bool stop_ = false;
    CURLM* multi_ = nullptr;
    std::thread thread_;
};

// ---- WebRequest ----

WebRequest::WebRequest(std::string url, std::string method) : url_(std::move(url)), method_(std::move(method)) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), "GET"));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::vector<std::pair<std::string, std::string>> form) {
    std::shared_ptr<WebRequest> r(new WebRequest(std::move(url), "POST"));
    for (const auto& [name, value] : form) {
        if (!r->body_.empty()) r->body_ += '&';
        r->body_ += EscapeURL(name);
        r->body_ += '=';
        r->body_ += EscapeURL(value);
    }
    r->headers_.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    return r;
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string url) {
    std::shared_ptr<WebRequest> r(new WebRequest(std::move(url), "GET"));
    r->isTexture_ = true;
    r->headers_.emplace_back("Accept", "image/*");
    return r;
}

bool WebRequest::Editable(const char* what) const {
    if (!operation_) return true;
    Debug::LogWarning(std::string("WebRequest ") + what + " ignored: " + RedactUrl(url_) + " was already sent");
    return false;
}

void WebRequest::SetTimeout(double seconds) {
    if (!Editable("SetTimeout")) return;
    if (!(seconds > 0)) {
        Debug::LogWarning("WebRequest SetTimeout(" + std::to_string(seconds) + ") refused: a time-out must be positive");
        return;
    }
    timeout_ = seconds;
}

void WebRequest::SetMaxBytes(size_t maxBytes) {
    if (!Editable("SetMaxBytes")) return;
    if (maxBytes == 0) {
        Debug::LogWarning("WebRequest SetMaxBytes(0) refused: the limit must be positive");
        return;
    }
    maxBytes_ = maxBytes;
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    if (!Editable("SetRequestHeader")) return;
    if (name.empty() || name.find(':') != std::string::npos || HasLineBreak(name) || HasLineBreak(value)) {
        Debug::LogError("WebRequest SetRequestHeader refused a malformed header name or value");
        return;
    }
    std::string key = ToLower(name);
    for (auto& h : headers_) {
        if (ToLower(h.first) == key) {
            h.second = std::move(value);
            return;
        }
    }
    headers_.emplace_back(std::move(name), std::move(value));
}

std::shared_ptr<WebRequestOperation> WebRequest::SendWebRequest() {
    if (operation_) {
        Debug::LogWarning("WebRequest " + RedactUrl(url_) + " was already sent");
        return operation_;
    }
    auto op = std::make_shared<WebRequestOperation>();
    op->request_ = weak_from_this();
    op->state_ = std::make_shared<WebTransferState>();
    op->logUrl_ = RedactUrl(url_);
    op->method_ = method_;
    operation_ = op;

    std::string problem = CheckRequest(url_, method_);
    if (!problem.empty()) {
        Debug::LogError("WebRequest " + method_ + " " + op->logUrl_ + ": " + problem);
        WebRequestWorker::Post(op, {Result::ConnectionError, 0, {}, problem});
        return op;
    }

    auto t = std::make_unique<WebTransfer>();
    t->url = url_;
    t->method = method_;
    t->body = body_;
    for (const auto& [name, value] : headers_) t->headers.push_back(name + ": " + value);
    t->timeoutMs = std::max(1L, static_cast<long>(timeout_ * 1000.0));
    t->connectTimeoutMs = std::min(t->timeoutMs, static_cast<long>(kDefaultConnectTimeout * 1000.0));
    t->maxBytes = maxBytes_;
    t->state = op->state_;
    t->op = op;
    WebRequestWorker::Instance().Submit(std::move(t));
    return op;
}

void WebRequest::Abort() {
    if (!operation_ || operation_->isDone()) return;
    if (operation_->state_->aborted.exchange(true)) return;
    if (workerExists) WebRequestWorker::Instance().Wake();
    WebRequestWorker::Post(operation_, {Result::ConnectionError, 0, {}, kAbortedText});
}

void WebRequest::Shutdown() {
    if (workerExists) WebRequestWorker::Instance().Stop(true);
}

std::string WebRequest::EscapeURL(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string WebRequest::RedactUrl(std::string_view url) {
    std::string out;
    std::string_view rest = url;
    size_t sep = url.find("://");
    if (sep != std::string_view::npos) {
        size_t start = sep + 3;
        size_t end = url.find_first_of("/?#", start);
        if (end == std::string_view::npos) end = url.size();
        std::string_view authority = url.substr(start, end - start);
        size_t at = authority.rfind('@');
        if (at != std::string_view::npos) authority.remove_prefix(at + 1);
        out.append(url.substr(0, start));
        out.append(authority);
        rest = url.substr(end);
    }
    out.append(rest.substr(0, rest.find_first_of("?#")));
    return out;
}

// ---- state, through the operation ----

bool WebRequest::isDone() const { return operation_ && operation_->isDone(); }
WebRequest::Result WebRequest::result() const { return operation_ ? operation_->result() : Result::InProgress; }
long WebRequest::responseCode() const { return operation_ ? operation_->responseCode() : 0; }
float WebRequest::downloadProgress() const { return operation_ ? operation_->downloadProgress() : 0.f; }

const std::vector<uint8_t>& WebRequest::bytes() const {
    static const std::vector<uint8_t> none;
    return operation_ ? operation_->bytes() : none;
}

std::string WebRequest::text() const { return operation_ ? operation_->text() : std::string(); }
std::string WebRequest::error() const { return operation_ ? operation_->error() : std::string(); }

}  // namespace engine
