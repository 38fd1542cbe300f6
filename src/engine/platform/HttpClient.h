#pragma once
// The HTTP transport behind WebRequest, one of the platform services: libcurl on a worker thread on
// the desktop, fetch in the browser. WebRequest checks and builds the request, turns what the client
// reports into its results and hands everything to the main thread; a client only moves bytes.
//
// A client runs transfers side by side. For each one it reports progress any number of times and then
// the outcome exactly once: when the transfer ends, fails, is aborted, or the client shuts down.
// Callbacks may run on any thread (the desktop's worker, the browser's main thread), even before
// Start returns; they must be quick. A callback that throws fails its transfer (the outcome says why)
// and never ends the program.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpTransferRequest {
    std::string method = "GET";  // GET or POST
    // http:// or https://; redirects are followed to those schemes only.
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // sent in this order
    std::string body;                                          // sent as it is with a POST
    double timeoutSeconds = 15;                                // the whole transfer
    double connectTimeoutSeconds = 10;
    // The largest body accepted; the download stops as soon as the body passes it.
    size_t maxBytes = 8u * 1024u * 1024u;
    int maxRedirects = 5;
    std::string userAgent;  // the client's own when empty
};

enum class HttpTransferResult {
    Response,  // a final response arrived (of any status)
    Failed,    // no response: connection, time-out, too many redirects, or a fault in the client
    TooLarge,  // the body passed maxBytes
    Aborted,   // HttpTransfer::Abort or HttpClient::Shutdown
};

struct HttpTransferOutcome {
    HttpTransferResult result = HttpTransferResult::Failed;
    // The status of the last response seen (after redirects), 0 when none arrived. Also set when the
    // transfer failed after a response began (a redirect loop, a body too large).
    long status = 0;
    std::vector<uint8_t> body;  // the whole body, with Response only
    std::string error;          // why, for anything but Response; a time-out says "timed out"
};

struct HttpTransferCallbacks {
    // The body bytes received so far and the announced length (0 while unknown).
    std::function<void(uint64_t received, uint64_t total)> onProgress;
    std::function<void(HttpTransferOutcome outcome)> onComplete;
};

// One transfer in flight, as the client's user holds it.
class HttpTransfer {
public:
    virtual ~HttpTransfer() = default;
    // Any thread. The transfer stops as soon as the client can, and completes with Aborted unless
    // it already completed. Calling it again does nothing.
    virtual void Abort() = 0;
};

class HttpClient {
public:
    // Destroying a client ends its transfers without reporting them: call Shutdown first to have
    // their outcomes.
    virtual ~HttpClient() = default;

    // Starts a transfer. Letting go of the handle does not stop it.
    virtual std::shared_ptr<HttpTransfer> Start(HttpTransferRequest request,
                                                HttpTransferCallbacks callbacks) = 0;

    // Aborts every transfer in flight. Returns once each of them has had its onComplete (Aborted) and
    // no callback of theirs runs any more. Safe to call more than once; a later Start works again.
    virtual void Shutdown() = 0;
};

}  // namespace engine
