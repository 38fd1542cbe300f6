/*
 * Sends one HTTP or local file request per WebRequest object and reports how it ended on the main
 * thread. SendWebRequest checks the address, then reads the file at once or starts a transfer with
 * the installed client. Either way the outcome goes through WebRequestDelivery::Post into the main
 * thread's queue, and Finish writes it into the operation, where the request's getters read it.
 * The first outcome to reach Finish counts and later ones are dropped, so an abort and a client's
 * report may both be queued. Settings must be made before sending, because the setters refuse once
 * operation_ exists.
 */
#include "engine/WebRequest.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/PercentEncoding.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Platform.h"

namespace engine {

// Shared by a request's operation (main thread) and the callbacks of its transfer (any thread).
struct WebTransferState {
    // Goes from false to true once and is never cleared. It silences further progress and makes
    // Finish turn a late outcome into an abort.
    std::atomic<bool> aborted{false};
    std::atomic<float> progress{0.f};
    // True while a progress update waits in the main thread's queue, which keeps the number of
    // waiting updates per transfer to one.
    std::atomic<bool> progressQueued{false};
    // Main thread only: the client's transfer, while it runs.
    std::shared_ptr<HttpTransfer> transfer;
};

namespace {

const char* kAbortedText = "Request aborted";

std::string ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// The scheme of an absolute address in lower case, or empty when it has none.
std::string SchemeOf(std::string_view url) {
    // The part before the first colon must start with a letter and go on with letters, digits,
    // '+', '-' or '.'. So "HTTP:x" gives "http" and "1a:x" gives nothing, while "ab:x" gives "ab",
    // which CheckRequest then refuses as unsupported.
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

std::string TooLargeText(size_t maxBytes) {
    return "Response is larger than the limit of " + std::to_string(maxBytes) + " bytes";
}

// The clients that requests went to since the last Shutdown (main thread).
std::vector<std::weak_ptr<HttpClient>>& UsedClients() {
    static std::vector<std::weak_ptr<HttpClient>> clients;
    return clients;
}

// Holds clients weakly, so that the list doesn't keep a replaced client alive. Expired entries are
// dropped on each call and a client is listed once, however many requests it serves.
void RememberClient(const std::shared_ptr<HttpClient>& client) {
    auto& used = UsedClients();
    used.erase(std::remove_if(used.begin(), used.end(), [](const auto& w) { return w.expired(); }),
               used.end());
    for (const auto& w : used)
        if (w.lock() == client) return;
    used.push_back(client);
}

}  // namespace

// One outcome from any source, in the form Finish copies into the operation. It counts as a
// failure unless set otherwise, and responseCode stays 0 where there was no HTTP response.
struct WebOutcome {
    WebRequestResult result = WebRequestResult::ConnectionError;
    long responseCode = 0;
    std::vector<uint8_t> bytes;
    std::string error;
};

// How outcomes reach the main thread, whoever produced them.
struct WebRequestDelivery {
    // Queues the outcome for the main thread; the operation travels with it, so that it is released
    // there and its listeners never run or die elsewhere.
    static void Post(std::shared_ptr<WebRequestOperation> op, WebOutcome outcome) {
        if (!op) return;
        MainThreadDispatcher::Enqueue([op = std::move(op), outcome = std::move(outcome)]() mutable {
            Finish(*op, std::move(outcome));
        });
    }

    // Main thread: records the outcome and completes the operation, unless it is already done.
    static void Finish(WebRequestOperation& op, WebOutcome outcome) {
        // Comes before the isDone check, so the transfer is let go even when this outcome arrives
        // second and is otherwise ignored.
        if (op.state_) op.state_->transfer.reset();
        if (op.isDone()) return;
        // An abort also wins over an outcome that was queued before it: a finished response still
        // waiting here loses its bytes and becomes a failure, though its status code is kept.
        if (op.state_ && op.state_->aborted && outcome.error != kAbortedText)
            outcome = {WebRequestResult::ConnectionError, outcome.responseCode, {}, kAbortedText};
        // The fields are filled in before Complete, so that whoever it notifies finds the result
        // in place.
        op.result_ = outcome.result;
        op.responseCode_ = outcome.responseCode;
        op.bytes_ = std::move(outcome.bytes);
        bool ok = outcome.result == WebRequestResult::Success;
        if (!ok)
            Debug::LogWarning("WebRequest " + op.method_ + " " + op.logUrl_ + " failed: " + outcome.error);
        op.Complete(ok, ok ? std::string() : std::move(outcome.error));
    }

    // What the client reported, as the request's result.
    static WebOutcome FromTransfer(HttpTransferOutcome o, size_t maxBytes) {
        switch (o.result) {
            case HttpTransferResult::Response:
                // An error status keeps its body, so the caller can still read what the server
                // said. Any status below 400 counts as success.
                if (o.status >= 400)
                    return {WebRequestResult::ProtocolError, o.status, std::move(o.body),
                            "HTTP " + std::to_string(o.status)};
                return {WebRequestResult::Success, o.status, std::move(o.body), {}};
            case HttpTransferResult::TooLarge:
                return {WebRequestResult::DataProcessingError, o.status, {}, TooLargeText(maxBytes)};
            case HttpTransferResult::Aborted:
                return {WebRequestResult::ConnectionError, o.status, {}, kAbortedText};
            case HttpTransferResult::Failed:
                break;
        }
        return {WebRequestResult::ConnectionError,
                o.status,
                {},
                o.error.empty() ? std::string("The transfer failed") : std::move(o.error)};
    }

    // The callbacks of one transfer. They run on the client's thread: they only queue work for the
    // main thread.
    static HttpTransferCallbacks CallbacksFor(const std::shared_ptr<WebRequestOperation>& op,
                                              size_t maxBytes) {
        HttpTransferCallbacks c;
        // Progress holds the operation weakly, so an update still in the queue can't keep it
        // alive; onComplete below holds it strongly, because an outcome must always have somewhere
        // to go.
        std::weak_ptr<WebRequestOperation> weak = op;
        std::shared_ptr<WebTransferState> state = op->state_;
        c.onProgress = [weak, state](uint64_t received, uint64_t total) {
            // A total of 0 gives no fraction to report, and dividing by it must be avoided.
            if (total == 0 || state->aborted) return;
            float p = std::clamp(static_cast<float>(received) / static_cast<float>(total), 0.f, 1.f);
            state->progress = p;
            // The value is stored before this test, so an update already in the queue will pick it
            // up. If 0.25, 0.5 and 0.75 arrive before the main thread runs, one update is queued
            // and it reports 0.75.
            if (state->progressQueued.exchange(true)) return;
            MainThreadDispatcher::Enqueue([weak, state] {
                // Cleared before progress is read: a value stored after the read then queues a new
                // update instead of being lost.
                state->progressQueued = false;
                if (auto o = weak.lock(); o && !o->isDone()) o->SetProgress(state->progress);
            });
        };
        // Holds the operation until its outcome is queued; a second report finds it gone.
        c.onComplete = [op, maxBytes](HttpTransferOutcome outcome) mutable {
            if (!op) return;
            Post(std::move(op), FromTransfer(std::move(outcome), maxBytes));
        };
        return c;
    }

    // Reads a file:// address here and now, within the size limit.
    static WebOutcome ReadLocalFile(const std::string& url, size_t maxBytes) {
        // Expects an address whose scheme was already found to be "file", so the colon exists.
        // After the colon, "///tmp/a%20b?x" loses its two slashes and its query, leaving an empty
        // host and the path "/tmp/a%20b", which is then decoded.
        std::string_view rest = std::string_view(url).substr(url.find(':') + 1);
        if (rest.substr(0, 2) != "//")
            return {WebRequestResult::ConnectionError, 0, {}, "Malformed file:// address"};
        rest.remove_prefix(2);
        // The query and fragment are cut off before decoding, so that an escaped '?' or '#'
        // remains part of the file name.
        rest = rest.substr(0, rest.find_first_of("?#"));
        size_t slash = rest.find('/');
        std::string host = ToLower(rest.substr(0, slash));
        if (slash == std::string_view::npos || (!host.empty() && host != "localhost"))
            return {WebRequestResult::ConnectionError,
                    0,
                    {},
                    "A file:// address must name a local absolute path"};
        std::optional<std::string> path = PercentEncoding::Decode(rest.substr(slash));
        // A decoded zero byte would end the path early when it is handed to the system, and a
        // different file would be opened.
        if (!path || path->find('\0') != std::string::npos)
            return {WebRequestResult::ConnectionError, 0, {}, "Malformed escape in a file:// address"};

        namespace fs = std::filesystem;
        std::error_code ec;
        fs::file_status status = fs::status(*path, ec);
        if (ec || !fs::exists(status))
            return {WebRequestResult::ConnectionError, 0, {}, "Couldn't open file " + *path};
        // A pipe or a device could block the main thread for ever.
        if (!fs::is_regular_file(status))
            return {WebRequestResult::ConnectionError, 0, {}, "Not a regular file: " + *path};
        uintmax_t size = fs::file_size(*path, ec);
        if (!ec && size > maxBytes)
            return {WebRequestResult::DataProcessingError, 0, {}, TooLargeText(maxBytes)};
        std::ifstream in(*path, std::ios::binary);
        if (!in) return {WebRequestResult::ConnectionError, 0, {}, "Couldn't open file " + *path};
        // When the size couldn't be taken, this starts empty and leaves all the reading to the
        // loop below. Otherwise the size is within the limit, so the subtraction in that loop
        // can't wrap around.
        std::vector<uint8_t> bytes(static_cast<size_t>(ec ? 0 : size));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (static_cast<size_t>(in.gcount()) != bytes.size())
            return {WebRequestResult::ConnectionError, 0, {}, "Couldn't read file " + *path};
        // The file may have grown since its size was taken: read on, up to one byte past the limit.
        char chunk[4096];
        // The last, partly filled chunk makes read fail but still has a count above 0, so it is
        // used; the read after it counts 0 and ends the loop.
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
            size_t n = static_cast<size_t>(in.gcount());
            if (n > maxBytes - bytes.size())
                return {WebRequestResult::DataProcessingError, 0, {}, TooLargeText(maxBytes)};
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        if (in.bad()) return {WebRequestResult::ConnectionError, 0, {}, "Couldn't read file " + *path};
        return {WebRequestResult::Success, 0, std::move(bytes), {}};
    }
};

// ---- WebRequest ----

WebRequest::WebRequest(std::string url, std::string method) : url_(std::move(url)), method_(std::move(method)) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), "GET"));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::vector<std::pair<std::string, std::string>> form) {
    std::shared_ptr<WebRequest> r(new WebRequest(std::move(url), "POST"));
    for (const auto& [name, value] : form) {
        // The separator goes before each pair but the first, giving "a=1&b=2". Names and values
        // are escaped, so an '&' or '=' inside them isn't taken for a separator.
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
    // Written as a negation so that NaN, which fails every comparison, is refused along with zero
    // and negative values.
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
    // A colon in the name would move the point where the value starts, and a line break would end
    // the header early and turn the rest into another one.
    if (name.empty() || name.find(':') != std::string::npos || HasLineBreak(name) || HasLineBreak(value)) {
        Debug::LogError("WebRequest SetRequestHeader refused a malformed header name or value");
        return;
    }
    // Header names match without regard to case, so setting "content-type" replaces the value that
    // Post put under "Content-Type". The first spelling of the name stays.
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
    // The request owns its operation, so the way back is weak; two strong pointers would keep both
    // alive for ever. weak_from_this needs an object held by a shared_ptr, which the factory
    // functions provide.
    op->request_ = weak_from_this();
    op->state_ = std::make_shared<WebTransferState>();
    op->logUrl_ = RedactUrl(url_);
    op->method_ = method_;
    // Set before the checks, so a request that is refused below also counts as sent and can't be
    // changed or sent again.
    operation_ = op;

    std::string problem = CheckRequest(url_, method_);
    if (!problem.empty()) {
        Debug::LogError("WebRequest " + method_ + " " + op->logUrl_ + ": " + problem);
        // Even an immediate failure is queued rather than finished here, which gives the caller
        // time to add listeners to the returned operation.
        WebRequestDelivery::Post(op, {Result::ConnectionError, 0, {}, problem});
        return op;
    }

    if (SchemeOf(url_) == "file") {
        // The file is read during this call, on the caller's thread; only the delivery of its
        // bytes waits for the queue.
        WebRequestDelivery::Post(op, WebRequestDelivery::ReadLocalFile(url_, maxBytes_));
        return op;
    }

    std::shared_ptr<HttpClient> client = Platform::Services().http;
    if (!client) {
        // The failure's warning at delivery is the one line this leaves in the log.
        WebRequestDelivery::Post(op, {Result::ConnectionError, 0, {}, "No HTTP client is installed"});
        return op;
    }
    HttpTransferRequest request;
    request.method = method_;
    request.url = url_;
    request.headers = headers_;
    request.body = body_;
    request.timeoutSeconds = timeout_;
    // Connecting may not take longer than the whole request, so a short overall time-out lowers
    // this one too.
    request.connectTimeoutSeconds = std::min(timeout_, kDefaultConnectTimeout);
    request.maxBytes = maxBytes_;
    request.maxRedirects = kMaxRedirects;
    request.userAgent = "Lexmora/" + Application::Version();
    try {
        RememberClient(client);
        // The callbacks only queue their outcome. One reported before Start returns is therefore
        // finished after this assignment, and Finish finds the transfer to release.
        op->state_->transfer =
            client->Start(std::move(request), WebRequestDelivery::CallbacksFor(op, maxBytes_));
    } catch (...) {
        std::string why =
            "The request could not be started: " + Debug::ExceptionText(std::current_exception());
        // If the client had already reported an outcome before throwing, that one is ahead in the
        // queue and this one is dropped by Finish.
        WebRequestDelivery::Post(op, {Result::ConnectionError, 0, {}, std::move(why)});
    }
    return op;
}

void WebRequest::Abort() {
    if (!operation_ || operation_->isDone()) return;
    // The exchange lets the first call through and makes repeated ones do nothing. Aborting before
    // sending or after the end has no effect either.
    if (operation_->state_->aborted.exchange(true)) return;
    // The local copy keeps the transfer alive for the length of the call, even if the shared
    // pointer in the state is reset meanwhile.
    if (auto transfer = operation_->state_->transfer) transfer->Abort();
    // Posted without waiting for the client, so the operation ends even if the client never
    // reports the abort.
    WebRequestDelivery::Post(operation_, {Result::ConnectionError, 0, {}, kAbortedText});
}

void WebRequest::Shutdown() {
    // Every client a request went to since the last shut-down, also one that has since been replaced.
    std::vector<std::shared_ptr<HttpClient>> clients;
    for (auto& weak : UsedClients())
        if (auto c = weak.lock()) clients.push_back(std::move(c));
    // The clients are held strongly in a separate list by now. Clearing first means that a client
    // remembered during a Shutdown call below is kept for the next one.
    UsedClients().clear();
    for (auto& c : clients) c->Shutdown();
}

std::string WebRequest::EscapeURL(std::string_view text) {
    return PercentEncoding::Encode(text, {}, PercentEncoding::Space::Plus);
}

// Makes an address fit for the log by dropping the user part, the query and the fragment, where
// passwords and keys tend to be. What follows "://" goes from "u:p@h/a?k=1" to "h/a".
std::string WebRequest::RedactUrl(std::string_view url) {
    std::string out;
    std::string_view rest = url;
    size_t sep = url.find("://");
    if (sep != std::string_view::npos) {
        size_t start = sep + 3;
        size_t end = url.find_first_of("/?#", start);
        if (end == std::string_view::npos) end = url.size();
        std::string_view authority = url.substr(start, end - start);
        // Searches from the end, so that an '@' inside the user part doesn't leave some of it
        // behind: "a@b@h" becomes "h".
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
// A request that hasn't been sent also reads as InProgress, with code 0, no progress and no bytes.
WebRequest::Result WebRequest::result() const { return operation_ ? operation_->result() : Result::InProgress; }
long WebRequest::responseCode() const { return operation_ ? operation_->responseCode() : 0; }
float WebRequest::downloadProgress() const { return operation_ ? operation_->downloadProgress() : 0.f; }

const std::vector<uint8_t>& WebRequest::bytes() const {
    // The function returns a reference, so the empty answer has to outlive the call.
    static const std::vector<uint8_t> none;
    return operation_ ? operation_->bytes() : none;
}

std::string WebRequest::text() const { return operation_ ? operation_->text() : std::string(); }
std::string WebRequest::error() const { return operation_ ? operation_->error() : std::string(); }

}  // namespace engine
