#include "platform/desktop/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Log.h"

namespace engine::desktop {
namespace {

const char* kAbortedText = "Request aborted";

bool HasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

class TransferHandle;

// The worker's record of one transfer.
struct Transfer {
    HttpTransferRequest request;
    HttpTransferCallbacks callbacks;
    std::shared_ptr<TransferHandle> handle;

    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::vector<uint8_t> received;
    uint64_t reported = 0;  // bytes at the last progress report
    bool tooLarge = false;
    // Set when a callback threw inside curl; the transfer then fails with this text.
    bool faulted = false;
    std::string fault;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() { Release(); }
    void Release() noexcept {
        if (easy) curl_easy_cleanup(easy);
        easy = nullptr;
        if (headerList) curl_slist_free_all(headerList);
        headerList = nullptr;
    }

    void RecordFault(const std::exception_ptr& e) noexcept {
        faulted = true;
        try {
            fault = "The transfer failed in a callback: " + Debug::ExceptionText(e);
        } catch (...) {
        }
    }
};

// Hands the transfer its outcome, once; a throwing completion is logged and goes no further.
void Complete(Transfer& t, HttpTransferOutcome outcome) noexcept {
    std::function<void(HttpTransferOutcome)> done;
    done.swap(t.callbacks.onComplete);
    t.callbacks.onProgress = nullptr;
    if (!done) return;
    try {
        done(std::move(outcome));
    } catch (...) {
        try {
            Debug::LogError("HttpClient: a completion callback threw: " +
                            Debug::ExceptionText(std::current_exception()));
        } catch (...) {
        }
    }
}

void CompleteWith(Transfer& t, HttpTransferResult result, std::string error, long status = 0) noexcept {
    try {
        HttpTransferOutcome o;
        o.result = result;
        o.status = status;
        o.error = std::move(error);
        Complete(t, std::move(o));
    } catch (...) {
        // Building the outcome ran out of memory: report the bare result.
        HttpTransferOutcome o;
        o.result = result;
        Complete(t, std::move(o));
    }
}

}  // namespace

// Owns the network thread and its curl multi handle. Transfers come in from any thread through
// Submit; the thread runs them and reports through each one's callbacks.
struct CurlHttpClient::Worker {
    bool curlReady = false;

    // Held by Submit and Stop, so that starting and joining the thread never cross. The thread itself
    // never takes it.
    std::mutex control;
    std::mutex mutex;  // guards incoming, stop and multi
    std::vector<std::unique_ptr<Transfer>> incoming;
    bool stop = false;
    CURLM* multi = nullptr;
    std::thread thread;

    // The thread's own; read by Stop only once the thread has ended.
    std::deque<std::unique_ptr<Transfer>> fresh;
    std::map<CURL*, std::unique_ptr<Transfer>> active;

    void Wake() {
        std::lock_guard lock(mutex);
        if (multi) curl_multi_wakeup(multi);
    }

    void Submit(std::unique_ptr<Transfer> t) {
        if (!curlReady) {
            CompleteWith(*t, HttpTransferResult::Failed, "The network library failed to start");
            return;
        }
        {
            std::lock_guard controlLock(control);
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(t));
            if (thread.joinable()) {
                if (multi) curl_multi_wakeup(multi);
                return;
            }
            try {
                thread = std::thread([this] { Run(); });
                return;
            } catch (...) {
                t = std::move(incoming.back());
                incoming.pop_back();
            }
        }
        CompleteWith(*t, HttpTransferResult::Failed, "The network thread could not be started");
    }

    // Ends the thread; every transfer it still held is aborted and, when report is set, told so here.
    void Stop(bool report) {
        std::vector<std::unique_ptr<Transfer>> left;
        {
            std::lock_guard controlLock(control);
            if (thread.joinable()) {
                {
                    std::lock_guard lock(mutex);
                    stop = true;
                    if (multi) curl_multi_wakeup(multi);
                }
                thread.join();
            }
            std::lock_guard lock(mutex);
            stop = false;
            for (auto& t : fresh) left.push_back(std::move(t));
            fresh.clear();
            for (auto& [easy, t] : active) left.push_back(std::move(t));
            active.clear();
            for (auto& t : incoming) left.push_back(std::move(t));
            incoming.clear();
        }
        for (auto& t : left) {
            t->Release();
            if (report) CompleteWith(*t, HttpTransferResult::Aborted, kAbortedText);
        }
    }

private:
    void Run() noexcept {
        CURLM* m = curl_multi_init();
        {
            std::lock_guard lock(mutex);
            multi = m;
        }
        for (;;) {
            try {
                if (Pass(m)) break;
            } catch (...) {
                // The barrier: whatever failed, the transfers it may have left half-done fail with it,
                // and the worker goes on with the next ones.
                FailAll(m, std::current_exception());
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        if (m) {
            for (auto& [easy, t] : active) curl_multi_remove_handle(m, easy);
        }
        for (auto& [easy, t] : active) t->Release();
        {
            std::lock_guard lock(mutex);
            multi = nullptr;
        }
        if (m) curl_multi_cleanup(m);
    }

    // One round of the worker: take what came in, drop what was aborted, move bytes, report what
    // finished, then wait for the network or a wake-up. True when told to stop.
    bool Pass(CURLM* m) {
        {
            std::lock_guard lock(mutex);
            if (stop) return true;
            for (auto& t : incoming) fresh.push_back(std::move(t));
            incoming.clear();
        }
        if (!m) {
            // Without a multi handle nothing can be sent; fail what arrives until told to stop.
            while (!fresh.empty()) {
                CompleteWith(*fresh.front(), HttpTransferResult::Failed,
                             "The network library failed to start");
                fresh.pop_front();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return false;
        }
        while (!fresh.empty()) {
            Transfer& t = *fresh.front();
            if (IsAborted(t)) {
                CompleteWith(t, HttpTransferResult::Aborted, kAbortedText);
            } else if (std::string problem = Begin(t); !problem.empty()) {
                CompleteWith(t, HttpTransferResult::Failed, std::move(problem));
            } else {
                CURL* easy = t.easy;
                // Recorded before curl knows it, so that a failure in between leaves nothing untracked.
                active.emplace(easy, std::move(fresh.front()));
                fresh.pop_front();
                if (curl_multi_add_handle(m, easy) != CURLM_OK) {
                    auto it = active.find(easy);
                    CompleteWith(*it->second, HttpTransferResult::Failed,
                                 "The transfer could not be started");
                    active.erase(it);
                }
                continue;
            }
            fresh.pop_front();
        }
        for (auto it = active.begin(); it != active.end();) {
            if (IsAborted(*it->second)) {
                curl_multi_remove_handle(m, it->first);
                Finish(*it->second, CURLE_ABORTED_BY_CALLBACK);
                it = active.erase(it);
            } else {
                ++it;
            }
        }
        int running = 0;
        curl_multi_perform(m, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = active.find(msg->easy_handle);
            if (it == active.end()) continue;
            CURLcode code = msg->data.result;
            curl_multi_remove_handle(m, it->first);
            Finish(*it->second, code);
            active.erase(it);
        }
        curl_multi_poll(m, nullptr, 0, 1000, nullptr);
        return false;
    }

    // Fails every transfer the worker holds, after a failure of the worker itself.
    void FailAll(CURLM* m, const std::exception_ptr& e) noexcept {
        std::string why;
        try {
            why = "The network worker failed: " + Debug::ExceptionText(e);
            Debug::LogError("HttpClient: " + why);
        } catch (...) {
        }
        for (auto& [easy, t] : active) {
            if (m) curl_multi_remove_handle(m, easy);
            t->Release();
            CompleteWith(*t, HttpTransferResult::Failed, why);
        }
        active.clear();
        for (auto& t : fresh) CompleteWith(*t, HttpTransferResult::Failed, why);
        fresh.clear();
    }

    static bool IsAborted(const Transfer& t);

    // Makes the transfer's easy handle; the reason when it cannot be sent.
    static std::string Begin(Transfer& t) {
        const HttpTransferRequest& r = t.request;
        if (r.method != "GET" && r.method != "POST") return "Unsupported method '" + r.method + "'";
        for (const auto& [name, value] : r.headers)
            if (name.empty() || name.find(':') != std::string::npos || HasLineBreak(name) ||
                HasLineBreak(value))
                return "Malformed request header";
        CURL* e = curl_easy_init();
        if (!e) return "The transfer could not be started";
        t.easy = e;
        long timeoutMs = std::max(1L, static_cast<long>(r.timeoutSeconds * 1000.0));
        long connectMs = std::clamp(static_cast<long>(r.connectTimeoutSeconds * 1000.0), 1L, timeoutMs);
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(r.maxRedirects));
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
        // No Accept-Encoding: the limit then holds for the bytes on the wire and the bytes kept alike,
        // and a body announced as too large is refused before it is sent.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::OnWrite);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Worker::OnTransferInfo);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
        if (!r.userAgent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, r.userAgent.c_str());
        for (const auto& [name, value] : r.headers) {
            std::string line = name + ": " + value;
            t.headerList = curl_slist_append(t.headerList, line.c_str());
        }
        if (r.method == "POST") {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.c_str());
            t.headerList = curl_slist_append(t.headerList, "Expect:");
        }
        if (t.headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
        return {};
    }

    // curl's write callback. Nothing may be thrown through curl: a failure is recorded and the
    // transfer stopped (a count other than n is an error to curl).
    static size_t OnWrite(char* data, size_t size, size_t count, void* user) noexcept {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        try {
            if (IsAborted(*t)) return 0;
            if (n > t->request.maxBytes - t->received.size()) {
                t->tooLarge = true;
                return 0;  // stops the download at once
            }
            t->received.insert(t->received.end(), data, data + n);
            ReportProgress(*t);
            return n;
        } catch (...) {
            t->RecordFault(std::current_exception());
            return 0;
        }
    }

    // curl's progress callback, used to notice an abort while nothing arrives. Returning non-zero
    // stops the transfer.
    static int OnTransferInfo(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept {
        auto* t = static_cast<Transfer*>(user);
        try {
            return IsAborted(*t) ? 1 : 0;
        } catch (...) {
            t->RecordFault(std::current_exception());
            return 1;
        }
    }

    // Reports the bytes received, about once per percent of a known length, or every 64 KiB of an
    // unknown one.
    static void ReportProgress(Transfer& t) {
        if (!t.callbacks.onProgress) return;
        curl_off_t length = -1;
        curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        uint64_t total = length > 0 ? static_cast<uint64_t>(length) : 0;
        uint64_t got = t.received.size();
        uint64_t step = total ? std::max<uint64_t>(total / 100, 1) : 64u * 1024u;
        if (got - t.reported < step && got != total) return;
        t.reported = got;
        t.callbacks.onProgress(got, total);
    }

    // Turns a transfer that curl has finished with into its outcome.
    static void Finish(Transfer& t, CURLcode code) noexcept {
        long status = 0;
        if (t.easy) curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        t.Release();
        try {
            if (t.faulted) {
                CompleteWith(t, HttpTransferResult::Failed, t.fault, status);
            } else if (IsAborted(t)) {
                CompleteWith(t, HttpTransferResult::Aborted, kAbortedText, status);
            } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                CompleteWith(
                    t, HttpTransferResult::TooLarge,
                    "Response is larger than the limit of " + std::to_string(t.request.maxBytes) + " bytes",
                    status);
            } else if (code != CURLE_OK) {
                std::string error =
                    t.errorText[0] ? std::string(t.errorText) : std::string(curl_easy_strerror(code));
                if (code == CURLE_OPERATION_TIMEDOUT && error.find("imed out") == std::string::npos)
                    error = "Timed out: " + error;
                CompleteWith(t, HttpTransferResult::Failed, std::move(error), status);
            } else {
                HttpTransferOutcome o;
                o.result = HttpTransferResult::Response;
                o.status = status;
                o.body = std::move(t.received);
                Complete(t, std::move(o));
            }
        } catch (...) {
            CompleteWith(t, HttpTransferResult::Failed,
                         "The transfer failed: " + Debug::ExceptionText(std::current_exception()), status);
        }
    }
};

namespace {

class TransferHandle final : public HttpTransfer {
public:
    explicit TransferHandle(std::weak_ptr<CurlHttpClient::Worker> worker) : worker_(std::move(worker)) {}

    void Abort() override {
        if (aborted_.exchange(true)) return;
        if (auto w = worker_.lock()) w->Wake();
    }
    bool aborted() const { return aborted_; }

private:
    std::atomic<bool> aborted_{false};
    std::weak_ptr<CurlHttpClient::Worker> worker_;
};

}  // namespace

bool CurlHttpClient::Worker::IsAborted(const Transfer& t) {
    return t.handle && t.handle->aborted();
}

CurlHttpClient::CurlHttpClient() : worker_(std::make_shared<Worker>()) {
    worker_->curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!worker_->curlReady) Debug::LogError("HttpClient: the network library failed to start");
}

CurlHttpClient::~CurlHttpClient() {
    worker_->Stop(false);
    if (worker_->curlReady) curl_global_cleanup();
}

std::shared_ptr<HttpTransfer> CurlHttpClient::Start(HttpTransferRequest request,
                                                    HttpTransferCallbacks callbacks) {
    auto handle = std::make_shared<TransferHandle>(worker_);
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->callbacks = std::move(callbacks);
    t->handle = handle;
    worker_->Submit(std::move(t));
    return handle;
}

void CurlHttpClient::Shutdown() {
    worker_->Stop(true);
}

}  // namespace engine::desktop
