#pragma once
// The desktop's HttpClient on libcurl. One worker thread runs every transfer through a curl multi
// handle; it starts with the first transfer and ends at Shutdown (the next transfer starts it again).
// Callbacks run on the worker, except the outcomes of transfers that Shutdown aborts, which run on
// the thread that calls it. Nothing thrown on the worker leaves it: an exception in a callback, or in
// the worker itself, fails the transfers concerned and the worker goes on.
#include <memory>

#include "engine/platform/HttpClient.h"

namespace engine::desktop {

class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<HttpTransfer> Start(HttpTransferRequest request,
                                        HttpTransferCallbacks callbacks) override;
    void Shutdown() override;

    struct Worker;

private:
    std::shared_ptr<Worker> worker_;
};

}  // namespace engine::desktop
