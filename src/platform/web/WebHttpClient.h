#pragma once
// HTTP through the browser's fetch. Transfers run in the page's own event loop; their progress and
// outcome arrive on the main thread (the only one) between frames. The browser follows redirects itself
// (to its own limit) and sends its own user agent; the time-out and size limit are enforced here, the
// latter while the body streams in.
#include <map>
#include <memory>

#include "engine/platform/HttpClient.h"

namespace engine::web {

class WebHttpClient final : public HttpClient {
public:
    WebHttpClient();
    ~WebHttpClient() override;
    std::shared_ptr<HttpTransfer> Start(HttpTransferRequest request,
                                        HttpTransferCallbacks callbacks) override;
    void Shutdown() override;

    // Called from the page script.
    static void OnProgress(int id, double received, double total);
    static void OnDone(int id, int result, int status, const uint8_t* body, int length, const char* error);

    struct Transfer;

private:
    class Handle;
    static void Finish(int id, HttpTransferOutcome outcome);
};

}  // namespace engine::web
