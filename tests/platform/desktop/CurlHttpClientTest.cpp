// The desktop HTTP client against a loopback server: what its callbacks throw stays on its worker,
// and a shut-down reports every transfer before it returns.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/Log.h"
#include "engine/LoopbackServer.h"
#include "platform/desktop/CurlHttpClient.h"

namespace {

using engine::HttpTransferCallbacks;
using engine::HttpTransferOutcome;
using engine::HttpTransferRequest;
using engine::HttpTransferResult;
using engine::desktop::CurlHttpClient;
using enginetest::LoopbackServer;
using namespace std::chrono_literals;

// Collects the outcomes of one transfer, from whichever thread reports them.
class Outcomes {
public:
    // The completion callback keeps a pointer to this object, so the object must outlive the
    // transfer it was given to.
    HttpTransferCallbacks Callbacks(std::function<void(uint64_t, uint64_t)> onProgress = {}) {
        HttpTransferCallbacks c;
        c.onProgress = std::move(onProgress);
        c.onComplete = [this](HttpTransferOutcome o) {
            std::lock_guard lock(mutex_);
            // Later outcomes are counted but not kept, so a transfer reported twice shows up in
            // count() while Wait() still gives the first.
            if (!first_) first_ = std::move(o);
            ++count_;
            cv_.notify_all();
        };
        return c;
    }
    // The first outcome, once it came; empty after the time limit.
    std::optional<HttpTransferOutcome> Wait(std::chrono::seconds limit = 10s) {
        std::unique_lock lock(mutex_);
        // The condition is tested before any waiting, so an outcome that came earlier isn't
        // missed, and a limit of zero simply asks whether it is there.
        cv_.wait_for(lock, limit, [this] { return first_.has_value(); });
        return first_;
    }
    // Takes the lock because the worker may be reporting at the same moment.
    int count() {
        std::lock_guard lock(mutex_);
        return count_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::optional<HttpTransferOutcome> first_;
    int count_ = 0;
};

HttpTransferRequest GetOf(const std::string& url) {
    HttpTransferRequest r;
    r.url = url;
    return r;
}

class CurlHttpClientTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The server lets go of the answers it holds back before the client is stopped. Both
        // members still exist here.
        server.Release();
        client.Shutdown();
    }

    // The worker still serves: a plain GET succeeds.
    void ExpectTheWorkerStillServes() {
        Outcomes after;
        client.Start(GetOf(server.Url("/text")), after.Callbacks());
        auto o = after.Wait();
        ASSERT_TRUE(o.has_value());
        EXPECT_EQ(o->result, HttpTransferResult::Response) << o->error;
        EXPECT_EQ(std::string(o->body.begin(), o->body.end()), "hello, world");
    }

    // Declared before the client, so it is destroyed after it and the client doesn't outlive the
    // server it talks to.
    LoopbackServer server;
    CurlHttpClient client;
};

TEST_F(CurlHttpClientTest, AThrowingProgressCallbackFailsItsTransferAndTheWorkerGoesOn) {
    // Progress is reported from inside curl's write callback, so these throws start in C frames.
    struct Case {
        const char* name;
        std::function<void()> thrower;
        const char* errorContains;
    };
    // One case for each way of catching: an exception with a message, one thrown for lack of
    // memory, and a value that is no std::exception and so has no message to pass on.
    const Case cases[] = {
        {"a standard exception", [] { throw std::runtime_error("progress listener broke"); },
         "progress listener broke"},
        {"out of memory", [] { throw std::bad_alloc(); }, "bad_alloc"},
        {"a value of another type", [] { throw 42; }, "unknown type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcomes outcomes;
        // A plain int is enough: the worker writes it before it reports the outcome, and the lock
        // inside Outcomes makes that write visible once Wait() returns.
        int progressCalls = 0;
        client.Start(GetOf(server.Url("/bytes")), outcomes.Callbacks([&](uint64_t, uint64_t) {
            ++progressCalls;
            c.thrower();
        }));
        auto o = outcomes.Wait();
        ASSERT_TRUE(o.has_value());
        EXPECT_EQ(o->result, HttpTransferResult::Failed);
        EXPECT_NE(o->error.find(c.errorContains), std::string::npos) << o->error;
        // Some bytes had arrived when the callback threw, but a failed transfer hands none of them
        // over.
        EXPECT_TRUE(o->body.empty());
        EXPECT_EQ(progressCalls, 1);  // the transfer stopped at the first throw
        EXPECT_EQ(outcomes.count(), 1);
        ExpectTheWorkerStillServes();
    }
}

TEST_F(CurlHttpClientTest, AThrowingCompletionIsLoggedAndTheWorkerGoesOn) {
    // In place before the transfer starts, so the worker's message can't come too early to be
    // caught.
    engine::LogCapture log;
    HttpTransferCallbacks c;
    c.onComplete = [](HttpTransferOutcome) { throw std::runtime_error("listener fell over"); };
    client.Start(GetOf(server.Url("/text")), std::move(c));
    auto deadline = std::chrono::steady_clock::now() + 10s;
    // The completion itself throws, so there is no outcome to wait on; the log is the one sign,
    // asked every millisecond for at most ten seconds.
    while (!log.ContainsError("listener fell over") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(log.ContainsError("listener fell over"));
    ExpectTheWorkerStillServes();
}

TEST_F(CurlHttpClientTest, ShutdownReportsEveryTransferBeforeItReturns) {
    // Three stages at the moment of the shut-down: one waiting for an answer, one with part of its
    // body received, and one only just handed over.
    Outcomes connected, halfway, queued;
    auto request = [&](const char* path) {
        HttpTransferRequest r = GetOf(server.Url(path));
        // Longer than the ten seconds the test waits below, so that a time-out isn't what ends
        // these transfers.
        r.timeoutSeconds = 30;
        return r;
    };
    client.Start(request("/silent"), connected.Callbacks());
    std::mutex m;
    std::condition_variable cv;
    bool halfwaySeen = false;
    client.Start(request("/halfway"), halfway.Callbacks([&](uint64_t received, uint64_t) {
        std::lock_guard lock(m);
        halfwaySeen = received >= LoopbackServer::kHalfwaySize * 9 / 10;  // progress comes in steps
        cv.notify_all();
    }));
    {
        // Without this wait the shut-down could come before any of the body had arrived, and the
        // halfway stage would go untested.
        std::unique_lock lock(m);
        ASSERT_TRUE(cv.wait_for(lock, 10s, [&] { return halfwaySeen; }));
    }
    // Started right before the shut-down, so the worker has hardly any time to take it up; it must
    // be reported all the same.
    client.Start(request("/silent"), queued.Callbacks());

    client.Shutdown();
    for (Outcomes* o : {&connected, &halfway, &queued}) {
        auto got = o->Wait(0s);  // no waiting: it must be there already
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->result, HttpTransferResult::Aborted);
        EXPECT_EQ(o->count(), 1);
    }
    server.Release();
    // Time for a late report to arrive after the server has let go; it would raise a count above
    // one.
    std::this_thread::sleep_for(100ms);
    for (Outcomes* o : {&connected, &halfway, &queued}) EXPECT_EQ(o->count(), 1);
    ExpectTheWorkerStillServes();  // a later transfer starts the worker again
}

TEST_F(CurlHttpClientTest, AbortStopsOneTransferAndLeavesTheOthers) {
    Outcomes aborted, other;
    // The server holds this answer back, so the transfer can't finish by itself before it is
    // aborted.
    auto handle = client.Start(GetOf(server.Url("/silent")), aborted.Callbacks());
    client.Start(GetOf(server.Url("/chunked")), other.Callbacks());
    handle->Abort();
    // A second call must change nothing; the count at the end shows a single report.
    handle->Abort();
    auto a = aborted.Wait();
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->result, HttpTransferResult::Aborted);
    auto o = other.Wait();
    ASSERT_TRUE(o.has_value());
    EXPECT_EQ(o->result, HttpTransferResult::Response);
    EXPECT_EQ(std::string(o->body.begin(), o->body.end()), "hello");
    EXPECT_EQ(aborted.count(), 1);
}

}  // namespace
