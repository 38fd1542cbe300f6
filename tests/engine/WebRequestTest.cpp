// WebRequest against a real HTTP server on 127.0.0.1 and against local files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/LoopbackServer.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/PercentEncoding.h"
#include "engine/WebRequest.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Platform.h"
#include "platform/desktop/DesktopPlatform.h"
#include "support/Harness.h"

namespace {

using engine::MainThreadDispatcher;
using engine::WebRequest;
using enginetest::BinaryPayload;
using enginetest::LoopbackServer;
using Result = engine::WebRequestResult;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Drains the dispatcher on this thread until the condition holds or the deadline passes.
bool DrainUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s) {
    auto deadline = Clock::now() + limit;
    for (;;) {
        MainThreadDispatcher::Drain();
        if (condition()) return true;
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
}

bool DrainUntilDone(const WebRequest& r, std::chrono::milliseconds limit = 10s) {
    return DrainUntil([&] { return r.isDone(); }, limit);
}

engine::HarnessOptions NoPreferences() {
    engine::HarnessOptions o;
    o.openPreferences = false;
    return o;
}

class WebRequestTest : public ::testing::Test {
public:  // the case tables reach the server and the folder through the fixture
    void SetUp() override {
        engine::desktop::InstallDesktopPlatform();
        ASSERT_TRUE(server.bound());
        dir = std::filesystem::path(::testing::TempDir()) /
              ("webrequest-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        server.Release();
        // Leave nothing behind for the next test: no transfer in flight, nothing on the dispatcher.
        WebRequest::Shutdown();
        MainThreadDispatcher::Drain();
        engine::desktop::InstallDesktopPlatform();  // a test may have replaced the client
        std::filesystem::remove_all(dir);
    }

    std::string WriteFile(const std::string& name, const std::string& content) {
        auto path = dir / name;
        std::ofstream(path, std::ios::binary) << content;
        return "file://" + path.string();
    }

    // Outcomes reach requests through the main-thread queue of the running engine.
    std::unique_ptr<engine::Harness> harness = std::make_unique<engine::Harness>(NoPreferences());
    LoopbackServer server;
    std::filesystem::path dir;
};

// ---- successful requests ----

struct SuccessCase {
    const char* name;
    std::function<std::shared_ptr<WebRequest>(WebRequestTest&)> make;
    std::function<std::vector<uint8_t>()> expected;
    long responseCode;
};

TEST_F(WebRequestTest, SuccessfulRequestsDeliverTheirBody) {
    auto text = [](std::string s) { return [s] { return std::vector<uint8_t>(s.begin(), s.end()); }; };
    const SuccessCase cases[] = {
        {"get text", [](WebRequestTest& t) { return WebRequest::Get(t.server.Url("/text")); },
         text("hello, world"), 200},
        {"get bytes", [](WebRequestTest& t) { return WebRequest::Get(t.server.Url("/bytes")); },
         [] { return BinaryPayload(3000); }, 200},
        {"texture keeps the raw bytes",
         [](WebRequestTest& t) { return WebRequest::GetTexture(t.server.Url("/bytes")); },
         [] { return BinaryPayload(3000); }, 200},
        {"redirect is followed", [](WebRequestTest& t) { return WebRequest::Get(t.server.Url("/redirect")); },
         text("hello, world"), 200},
        {"request header is sent",
         [](WebRequestTest& t) {
             auto r = WebRequest::Get(t.server.Url("/header"));
             r->SetRequestHeader("X-Lexmora-Test", "first");
             r->SetRequestHeader("x-lexmora-test", "replaced");
             return r;
         },
         text("replaced"), 200},
        {"file read",
         [](WebRequestTest& t) { return WebRequest::Get(t.WriteFile("words.txt", "CAT\nDOG\n")); },
         text("CAT\nDOG\n"), 0},
        {"file with an escaped name",
         [](WebRequestTest& t) {
             t.WriteFile("two words 100%.txt", "FOX");
             return WebRequest::Get(
                 "file://" + engine::PercentEncoding::Encode((t.dir / "two words 100%.txt").string(), "/"));
         },
         text("FOX"), 0},
        {"file on localhost, query left out",
         [](WebRequestTest& t) {
             t.WriteFile("local.txt", "OWL");
             return WebRequest::Get("file://localhost" + (t.dir / "local.txt").string() + "?v=2");
         },
         text("OWL"), 0},
        {"empty file", [](WebRequestTest& t) { return WebRequest::Get(t.WriteFile("empty.txt", "")); },
         text(""), 0},
        {"body exactly at the limit",
         [](WebRequestTest& t) {
             auto r = WebRequest::Get(t.server.Url("/text"));
             r->SetMaxBytes(12);
             return r;
         },
         text("hello, world"), 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = c.make(*this);
        auto op = r->SendWebRequest();
        ASSERT_TRUE(DrainUntilDone(*r));
        EXPECT_EQ(r->result(), Result::Success) << r->error();
        EXPECT_TRUE(op->succeeded());
        EXPECT_EQ(r->error(), "");
        EXPECT_EQ(r->responseCode(), c.responseCode);
        EXPECT_EQ(r->bytes(), c.expected());
        EXPECT_EQ(r->downloadProgress(), 1.f);
    }
}

TEST_F(WebRequestTest, TextAndTextureFlag) {
    auto r = WebRequest::GetTexture(server.Url("/text"));
    EXPECT_TRUE(r->isTexture());
    EXPECT_FALSE(WebRequest::Get(server.Url("/text"))->isTexture());
    r->SendWebRequest();
    ASSERT_TRUE(DrainUntilDone(*r));
    EXPECT_EQ(r->text(), "hello, world");
    EXPECT_EQ(r->operation()->text(), "hello, world");
}

TEST_F(WebRequestTest, PostSendsFormFieldsUrlEncodedInOrder) {
    const std::vector<std::pair<std::string, std::string>> form = {
        {"name", "Zoë & Max"}, {"a=b", "c d+e"}, {"accent", "é"}, {"empty", ""}, {"last", "100%"}};
    auto r = WebRequest::Post(server.Url("/form"), form);
    r->SendWebRequest();
    ASSERT_TRUE(DrainUntilDone(*r));
    ASSERT_EQ(r->result(), Result::Success) << r->error();
    EXPECT_EQ(r->text(), "thanks");

    EXPECT_EQ(server.formContentType(), "application/x-www-form-urlencoded");
    auto fields = server.formFields();
    ASSERT_EQ(fields.size(), form.size()) << server.formBody();
    for (const auto& [name, value] : form) {
        auto it = fields.find(name);
        ASSERT_NE(it, fields.end()) << name << " in " << server.formBody();
        EXPECT_EQ(it->second, value) << name;
    }
    // The fields travel in the order given.
    std::string body = server.formBody();
    size_t pos = 0;
    for (const auto& [name, value] : form) {
        size_t at = body.find(WebRequest::EscapeURL(name) + "=", pos);
        ASSERT_NE(at, std::string::npos) << name << " after " << pos << " in " << body;
        pos = at + 1;
    }
    EXPECT_EQ(body.find_first_of(" é"), std::string::npos) << body;
}

// ---- failures ----

struct FailureCase {
    const char* name;
    std::function<std::shared_ptr<WebRequest>(WebRequestTest&)> make;
    Result result;
    long responseCode;
    const char* errorContains;
};

TEST_F(WebRequestTest, FailuresReportTheirKind) {
    const FailureCase cases[] = {
        {"not found", [](WebRequestTest& t) { return WebRequest::Get(t.server.Url("/missing")); },
         Result::ProtocolError, 404, "404"},
        {"closed port",
         [](WebRequestTest&) {
             return WebRequest::Get(
                 "http://127.0.0.1:" + std::to_string(testsupport::LoopbackHttp::ClosedPort()) + "/");
         },
         Result::ConnectionError, 0, ""},
        {"redirect loop", [](WebRequestTest& t) { return WebRequest::Get(t.server.Url("/loop")); },
         Result::ConnectionError, 302, "redirect"},
        {"redirect to a local file is refused",
         [](WebRequestTest& t) { return WebRequest::Get(t.server.Url("/to-file")); }, Result::ConnectionError,
         302, ""},
        {"oversized body with a length",
         [](WebRequestTest& t) {
             auto r = WebRequest::Get(t.server.Url("/big"));
             r->SetMaxBytes(1024);
             return r;
         },
         Result::DataProcessingError, 200, "1024 bytes"},
        {"oversized body by one byte",
         [](WebRequestTest& t) {
             auto r = WebRequest::Get(t.server.Url("/text"));
             r->SetMaxBytes(11);
             return r;
         },
         Result::DataProcessingError, 200, "11 bytes"},
        {"missing file",
         [](WebRequestTest& t) { return WebRequest::Get("file://" + (t.dir / "nope.txt").string()); },
         Result::ConnectionError, 0, ""},
        {"oversized file",
         [](WebRequestTest& t) {
             auto r = WebRequest::Get(t.WriteFile("big.txt", std::string(5000, 'q')));
             r->SetMaxBytes(1000);
             return r;
         },
         Result::DataProcessingError, 0, "1000 bytes"},
        {"folder instead of a file",
         [](WebRequestTest& t) { return WebRequest::Get("file://" + t.dir.string()); },
         Result::ConnectionError, 0, "Not a regular file"},
        // Reading a pipe would wait for a writer, for ever.
        {"named pipe",
         [](WebRequestTest& t) {
             auto fifo = t.dir / "pipe";
             EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
             return WebRequest::Get("file://" + fifo.string());
         },
         Result::ConnectionError, 0, "Not a regular file"},
        {"file on another host",
         [](WebRequestTest&) { return WebRequest::Get("file://example.org/etc/hostname"); },
         Result::ConnectionError, 0, "local absolute path"},
        {"cut-short escape in a file address",
         [](WebRequestTest& t) { return WebRequest::Get("file://" + t.dir.string() + "/a%2"); },
         Result::ConnectionError, 0, "Malformed escape"},
        {"post to a file",
         [](WebRequestTest& t) {
             return WebRequest::Post(t.WriteFile("f.txt", "x"), {{"a", "b"}});
         },
         Result::ConnectionError, 0, "file://"},
        {"ftp scheme", [](WebRequestTest&) { return WebRequest::Get("ftp://127.0.0.1/words.txt"); },
         Result::ConnectionError, 0, "Unsupported URL scheme 'ftp'"},
        {"javascript scheme", [](WebRequestTest&) { return WebRequest::Get("javascript:alert(1)"); },
         Result::ConnectionError, 0, "Unsupported URL scheme 'javascript'"},
        {"no scheme", [](WebRequestTest&) { return WebRequest::Get("127.0.0.1/words.txt"); },
         Result::ConnectionError, 0, "no scheme"},
        {"empty address", [](WebRequestTest&) { return WebRequest::Get(""); }, Result::ConnectionError, 0,
         "Empty URL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = c.make(*this);
        auto op = r->SendWebRequest();
        ASSERT_TRUE(DrainUntilDone(*r));
        EXPECT_EQ(r->result(), c.result) << r->error();
        EXPECT_FALSE(op->succeeded());
        EXPECT_EQ(r->responseCode(), c.responseCode);
        EXPECT_FALSE(r->error().empty());
        EXPECT_NE(r->error().find(c.errorContains), std::string::npos) << r->error();
        if (c.result == Result::DataProcessingError) {
            EXPECT_TRUE(r->bytes().empty());
        }
    }
}

TEST_F(WebRequestTest, ProtocolErrorKeepsTheBody) {
    auto r = WebRequest::Get(server.Url("/missing"));
    r->SendWebRequest();
    ASSERT_TRUE(DrainUntilDone(*r));
    EXPECT_EQ(r->result(), Result::ProtocolError);
    EXPECT_EQ(r->text(), "no such page");
}

TEST_F(WebRequestTest, SilentServerTimesOut) {
    auto r = WebRequest::Get(server.Url("/silent"));
    r->SetTimeout(0.5);
    auto start = Clock::now();
    r->SendWebRequest();
    ASSERT_TRUE(DrainUntilDone(*r, 8s));
    auto elapsed = Clock::now() - start;
    EXPECT_EQ(r->result(), Result::ConnectionError);
    EXPECT_NE(r->error().find("imed out"), std::string::npos) << r->error();
    EXPECT_GE(elapsed, 400ms);
    EXPECT_LT(elapsed, 5s);  // the server would answer after 10 s
}

TEST_F(WebRequestTest, EndlessBodyIsCutOffSoonAfterTheLimit) {
    auto r = WebRequest::Get(server.Url("/endless"));
    r->SetMaxBytes(64 * 1024);
    r->SendWebRequest();
    ASSERT_TRUE(DrainUntilDone(*r, 20s));
    EXPECT_EQ(r->result(), Result::DataProcessingError) << r->error();
    EXPECT_TRUE(r->bytes().empty());
    // The server stops once the client hangs up; socket buffers hold a few megabytes at most.
    ASSERT_TRUE(DrainUntil([&] { return server.endlessSent() > 0; }));
    EXPECT_LT(server.endlessSent(), LoopbackServer::kEndlessTotal / 8);
}

// ---- delivery on the main thread ----

TEST_F(WebRequestTest, CompletionWaitsForDrainOnTheCallingThread) {
    auto r = WebRequest::Get(server.Url("/text"));
    auto op = r->SendWebRequest();
    std::thread::id listenerThread;
    int calls = 0;
    Result seen = Result::InProgress;
    op->OnCompleted([&](engine::AsyncOperation&) {
        listenerThread = std::this_thread::get_id();
        seen = r->result();
        ++calls;
    });
    // Without a Drain the worker's answer stays queued, however long we wait.
    auto deadline = Clock::now() + 10s;
    while (MainThreadDispatcher::Pending() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(1ms);
    ASSERT_GT(MainThreadDispatcher::Pending(), 0u);
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(r->result(), Result::InProgress);
    EXPECT_TRUE(r->bytes().empty());
    EXPECT_EQ(calls, 0);

    ASSERT_TRUE(DrainUntilDone(*r));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(listenerThread, std::this_thread::get_id());
    EXPECT_EQ(seen, Result::Success);  // the listener already sees the outcome
}

TEST_F(WebRequestTest, ProgressArrivesBeforeCompletion) {
    auto r = WebRequest::Get(server.Url("/halfway"));
    r->SendWebRequest();
    ASSERT_TRUE(DrainUntil([&] { return r->downloadProgress() >= 0.45f; }));
    EXPECT_FALSE(r->isDone());
    EXPECT_LE(r->downloadProgress(), 0.55f);
    server.Release();
    ASSERT_TRUE(DrainUntilDone(*r));
    EXPECT_EQ(r->result(), Result::Success) << r->error();
    EXPECT_EQ(r->bytes().size(), 2 * LoopbackServer::kHalfwaySize);
    EXPECT_EQ(r->downloadProgress(), 1.f);
}

TEST_F(WebRequestTest, RequestsRunSideBySide) {
    auto slow = WebRequest::Get(server.Url("/silent"));
    slow->SendWebRequest();
    auto quick = WebRequest::Get(server.Url("/text"));
    quick->SendWebRequest();
    ASSERT_TRUE(DrainUntilDone(*quick));
    EXPECT_EQ(quick->result(), Result::Success);
    EXPECT_FALSE(slow->isDone());
    server.Release();
    ASSERT_TRUE(DrainUntilDone(*slow));
    EXPECT_EQ(slow->text(), "too late");
}

TEST_F(WebRequestTest, DroppedRequestStillCompletesItsListeners) {
    bool completed = false;
    Result seen = Result::InProgress;
    std::weak_ptr<engine::WebRequestOperation> weakOp;
    {
        auto r = WebRequest::Get(server.Url("/text"));
        auto op = r->SendWebRequest();
        weakOp = op;
        op->OnCompleted([&](engine::AsyncOperation& done) {
            seen = static_cast<engine::WebRequestOperation&>(done).result();
            completed = true;
        });
    }
    ASSERT_TRUE(DrainUntil([&] { return completed; }));
    EXPECT_EQ(seen, Result::Success);
    // Nothing keeps the operation once its outcome is delivered.
    DrainUntil([&] { return weakOp.expired(); }, 2s);
    EXPECT_TRUE(weakOp.expired());
}

// ---- abort and shutdown ----

TEST_F(WebRequestTest, AbortCompletesAtTheNextDrain) {
    auto r = WebRequest::Get(server.Url("/silent"));
    auto op = r->SendWebRequest();
    r->Abort();
    EXPECT_FALSE(r->isDone());
    MainThreadDispatcher::Drain();
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->result(), Result::ConnectionError);
    EXPECT_EQ(r->error(), "Request aborted");
    r->Abort();  // a second abort changes nothing
    EXPECT_EQ(r->error(), "Request aborted");
}

TEST_F(WebRequestTest, AbortWinsOverAnAnswerNotYetDrained) {
    auto r = WebRequest::Get(server.Url("/chunked"));
    r->SendWebRequest();
    auto deadline = Clock::now() + 10s;
    while (MainThreadDispatcher::Pending() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(MainThreadDispatcher::Pending(), 1u);  // the successful answer, waiting
    r->Abort();
    ASSERT_TRUE(DrainUntilDone(*r));
    EXPECT_EQ(r->result(), Result::ConnectionError);
    EXPECT_TRUE(r->bytes().empty());
}

TEST_F(WebRequestTest, ShutdownAbortsRequestsInFlightAndLaterRequestsStillWork) {
    auto r = WebRequest::Get(server.Url("/silent"));
    r->SetTimeout(30);
    r->SendWebRequest();
    std::this_thread::sleep_for(20ms);  // let the worker pick it up; the outcome is the same either way
    WebRequest::Shutdown();
    WebRequest::Shutdown();
    MainThreadDispatcher::Drain();
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->result(), Result::ConnectionError);
    EXPECT_EQ(r->error(), "Request aborted");

    auto again = WebRequest::Get(server.Url("/text"));
    again->SendWebRequest();
    ASSERT_TRUE(DrainUntilDone(*again));
    EXPECT_EQ(again->text(), "hello, world");
}

TEST_F(WebRequestTest, ShutdownQueuesEveryAbortedOutcomeForOneDrain) {
    // Requests at each stage: connected and waiting, halfway through a body, just sent, and one
    // aborted already (its outcome queued before the shut-down).
    auto waiting = WebRequest::Get(server.Url("/silent"));
    auto halfway = WebRequest::Get(server.Url("/halfway"));
    auto justSent = WebRequest::Get(server.Url("/silent"));
    auto abortedFirst = WebRequest::Get(server.Url("/silent"));
    const std::shared_ptr<WebRequest> requests[] = {waiting, halfway, justSent, abortedFirst};
    int completions[4] = {};
    for (int i = 0; i < 4; ++i) requests[i]->SetTimeout(30);
    for (int i = 0; i < 2; ++i)
        requests[i]->SendWebRequest()->OnCompleted([&, i](auto&) { ++completions[i]; });
    ASSERT_TRUE(DrainUntil([&] { return halfway->downloadProgress() >= 0.45f; }));
    for (int i = 2; i < 4; ++i)
        requests[i]->SendWebRequest()->OnCompleted([&, i](auto&) { ++completions[i]; });
    abortedFirst->Abort();

    WebRequest::Shutdown();
    MainThreadDispatcher::Drain();  // one drain, right away: nothing may still be on its way
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(requests[i]->isDone());
        EXPECT_EQ(requests[i]->result(), Result::ConnectionError);
        EXPECT_EQ(requests[i]->error(), "Request aborted");
        EXPECT_EQ(completions[i], 1);
    }
    EXPECT_EQ(MainThreadDispatcher::Pending(), 0u);

    // Once the server answers, nothing of theirs arrives late.
    server.Release();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(MainThreadDispatcher::Pending(), 0u);
    MainThreadDispatcher::Drain();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(completions[i], 1) << i;
    EXPECT_EQ(halfway->error(), "Request aborted");
}

// ---- the platform's HTTP client ----

TEST_F(WebRequestTest, WithoutAnHttpClientRequestsFailWithOneLogLine) {
    engine::Platform::Install({});
    engine::LogCapture log;
    auto r = WebRequest::Get(server.Url("/text"));
    r->SendWebRequest();
    ASSERT_TRUE(DrainUntilDone(*r));
    EXPECT_EQ(r->result(), Result::ConnectionError);
    EXPECT_NE(r->error().find("No HTTP client"), std::string::npos) << r->error();
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].message.find("No HTTP client"), std::string::npos);

    // Local files need no client.
    auto file = WebRequest::Get(WriteFile("words.txt", "CAT"));
    file->SendWebRequest();
    ASSERT_TRUE(DrainUntilDone(*file));
    EXPECT_EQ(file->text(), "CAT");
}

// A client that does what each case tells it to.
class ScriptedClient : public engine::HttpClient {
public:
    using Script = std::function<void(engine::HttpTransferCallbacks&)>;
    explicit ScriptedClient(Script script) : script_(std::move(script)) {}
    std::shared_ptr<engine::HttpTransfer> Start(engine::HttpTransferRequest,
                                                engine::HttpTransferCallbacks callbacks) override {
        script_(callbacks);
        return nullptr;
    }
    void Shutdown() override {}

private:
    Script script_;
};

TEST_F(WebRequestTest, WhateverTheClientDoesARequestCompletesOnceOnTheNextDrain) {
    using engine::HttpTransferOutcome;
    using engine::HttpTransferResult;
    auto response = [](long status, std::string body) {
        HttpTransferOutcome o;
        o.result = HttpTransferResult::Response;
        o.status = status;
        o.body.assign(body.begin(), body.end());
        return o;
    };
    struct Case {
        const char* name;
        ScriptedClient::Script script;
        Result result;
        const char* text;  // the body on success, a part of the error otherwise
    };
    const Case cases[] = {
        {"reports from inside Start, twice",
         [&](auto& c) {
             c.onComplete(response(200, "first"));
             c.onComplete(response(200, "second"));
         },
         Result::Success, "first"},
        {"Start throws", [](auto&) { throw std::runtime_error("no sockets left"); }, Result::ConnectionError,
         "no sockets left"},
        {"Start throws after reporting",
         [&](auto& c) {
             c.onComplete(response(404, "gone"));
             throw 5;
         },
         Result::ProtocolError, "HTTP 404"},
        {"a failure without a reason", [](auto& c) { c.onComplete({}); }, Result::ConnectionError, "failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PlatformServices services;
        services.http = std::make_shared<ScriptedClient>(c.script);
        engine::Platform::Install(services);
        auto r = WebRequest::Get(server.Url("/text"));
        int completions = 0;
        r->SendWebRequest()->OnCompleted([&](auto&) { ++completions; });
        EXPECT_FALSE(r->isDone());
        MainThreadDispatcher::Drain();
        MainThreadDispatcher::Drain();
        ASSERT_TRUE(r->isDone());
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(r->result(), c.result);
        if (c.result == Result::Success)
            EXPECT_EQ(r->text(), c.text);
        else
            EXPECT_NE(r->error().find(c.text), std::string::npos) << r->error();
    }
}

// The engine's end stops the network while its objects still live and delivers the aborted outcomes once.
TEST_F(WebRequestTest, EngineEndDeliversAbortedRequestsOnceWhileItsObjectsLive) {
    engine::Ref<engine::GameObject> screen = engine::GameObject::Create("Screen");
    auto r = WebRequest::Get(server.Url("/silent"));
    r->SetTimeout(30);
    auto op = r->SendWebRequest();
    int calls = 0;
    bool screenAlive = false;
    std::string error;
    op->OnCompleted([&](engine::AsyncOperation& done) {
        ++calls;
        screenAlive = static_cast<bool>(screen);
        error = done.error();
    });
    std::this_thread::sleep_for(20ms);  // let the worker pick it up; the outcome is the same either way
    harness.reset();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(screenAlive);
    EXPECT_EQ(error, "Request aborted");
    EXPECT_EQ(r->result(), Result::ConnectionError);

    WebRequest::Shutdown();
    MainThreadDispatcher::Drain();
    EXPECT_EQ(calls, 1);
}

// ---- settings ----

TEST_F(WebRequestTest, SettingsAreFixedOnceSentAndBadValuesRefused) {
    engine::LogCapture log;
    auto r = WebRequest::Get(server.Url("/header"));
    r->SetTimeout(0);
    r->SetTimeout(-3);
    EXPECT_EQ(r->timeout(), WebRequest::kDefaultTimeout);
    r->SetMaxBytes(0);
    EXPECT_EQ(r->maxBytes(), WebRequest::kDefaultMaxBytes);
    r->SetRequestHeader("X-Lexmora-Test", "a\r\nInjected: yes");
    r->SetRequestHeader("Bad:Name", "x");
    EXPECT_TRUE(log.ContainsError("malformed header"));
    auto op = r->SendWebRequest();
    r->SetTimeout(1);
    r->SetRequestHeader("X-Lexmora-Test", "late");
    EXPECT_EQ(r->timeout(), WebRequest::kDefaultTimeout);
    EXPECT_TRUE(log.Contains("already sent"));
    EXPECT_EQ(r->SendWebRequest(), op);
    ASSERT_TRUE(DrainUntilDone(*r));
    EXPECT_EQ(r->text(), "");  // neither the refused nor the late header went out
}

// ---- what reaches the log ----

TEST_F(WebRequestTest, LoggedAddressesCarryNoCredentialsOrQuery) {
    engine::LogCapture log;
    std::string url =
        "http://robin:hunter2@127.0.0.1:" + std::to_string(server.port()) + "/missing?token=s3cret#x";
    auto r = WebRequest::Get(url);
    r->SendWebRequest();
    ASSERT_TRUE(DrainUntilDone(*r));
    EXPECT_EQ(r->result(), Result::ProtocolError);
    EXPECT_TRUE(log.Contains(server.Url("/missing")));
    for (const auto& e : log.Entries()) {
        EXPECT_EQ(e.message.find("hunter2"), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find("robin"), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find("s3cret"), std::string::npos) << e.message;
    }
}

TEST(WebRequestRedactUrl, StripsUserInfoQueryAndFragment) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://user:pw@example.org/a/b?key=1#top", "https://example.org/a/b"},
        {"http://user@host:8080", "http://host:8080"},
        {"http://host/path/with@sign?x", "http://host/path/with@sign"},
        {"http://a:b@c@host/p", "http://host/p"},
        {"https://host?only=query", "https://host"},
        {"file:///tmp/words.txt", "file:///tmp/words.txt"},
        {"javascript:alert(1)?x", "javascript:alert(1)"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(WebRequest::RedactUrl(in), out) << in;
}

}  // namespace
