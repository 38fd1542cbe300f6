// WebRequest against a real HTTP server on 127.0.0.1 and against local files.
#include "engine/WebRequest.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "backends/headless/Harness.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThreadDispatcher.h"

namespace {

using engine::MainThreadDispatcher;
using engine::WebRequest;
using Result = engine::WebRequestResult;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::vector<uint8_t> BinaryPayload(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>((i * 7 + 3) % 256);
    return v;
}

// A loopback HTTP server on a port the system chooses, serving on its own thread.
class LoopbackServer {
public:
    static constexpr size_t kEndlessTotal = 256u * 1024u * 1024u;
    static constexpr size_t kHalfwaySize = 200000;

    LoopbackServer() {
        server_.set_keep_alive_max_count(1);  // one request a connection, so that stop() is quick
        server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello, world", "text/plain");
        });
        server_.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            auto b = BinaryPayload(3000);
            res.set_content(std::string(b.begin(), b.end()), "application/octet-stream");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
        server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        server_.Get("/header", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Lexmora-Test"), "text/plain");
        });
        server_.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
            WaitForRelease(10s);
            res.set_content("too late", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(64 * 1024, 'x'), "text/plain");
        });
        // No length announced: only counting the bytes as they arrive can stop it.
        server_.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
                static const std::string chunk(16 * 1024, 'z');
                while (endlessSent_ < kEndlessTotal) {
                    if (!sink.write(chunk.data(), chunk.size())) return false;
                    endlessSent_ += chunk.size();
                }
                sink.done();
                return true;
            });
        });
        // Chunked, so it announces no length and the worker queues no progress: its answer is the
        // only thing it puts on the dispatcher.
        server_.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                sink.write("hello", 5);
                sink.done();
                return true;
            });
        });
        // Sends half of its announced length, then waits to be released before the rest.
        server_.Get("/halfway", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(2 * kHalfwaySize, "application/octet-stream",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset >= kHalfwaySize) WaitForRelease(10s);
                                         std::string part(kHalfwaySize, 'h');
                                         return sink.write(part.data(), part.size());
                                     });
        });
        server_.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            formBody_ = req.body;
            formContentType_ = req.get_header_value("Content-Type");
            formFields_.clear();
            for (const auto& [k, v] : req.params) formFields_.emplace(k, v);
            res.set_content("thanks", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }

    ~LoopbackServer() {
        Release();
        // A stop() before the server has started listening is lost and the join would hang.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (port_ > 0 && !server_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        server_.stop();
        thread_.join();
    }

    bool bound() const { return port_ > 0; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }

    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        cv_.notify_all();
    }

    size_t endlessSent() const { return endlessSent_; }
    std::string formBody() {
        std::lock_guard lock(mutex_);
        return formBody_;
    }
    std::string formContentType() {
        std::lock_guard lock(mutex_);
        return formContentType_;
    }
    std::multimap<std::string, std::string> formFields() {
        std::lock_guard lock(mutex_);
        return formFields_;
    }

private:
    void WaitForRelease(std::chrono::seconds limit) {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, limit, [this] { return released_; });
    }

    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
    std::atomic<size_t> endlessSent_{0};
    std::string formBody_;
    std::string formContentType_;
    std::multimap<std::string, std::string> formFields_;
};

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(s);
    return port;
}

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
        {"get text", [](WebRequestTest& t) { return WebRequest::Get(t.server.Url("/text")); }, text("hello, world"), 200},
        {"get bytes", [](WebRequestTest& t) { return WebRequest::Get(t.server.Url("/bytes")); },
         [] { return BinaryPayload(3000); }, 200},
        {"texture keeps the raw bytes", [](WebRequestTest& t) { return WebRequest::GetTexture(t.server.Url("/bytes")); },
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
        {"file read", [](WebRequestTest& t) { return WebRequest::Get(t.WriteFile("words.txt", "CAT\nDOG\n")); },
         text("CAT\nDOG\n"), 0},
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
         [](WebRequestTest&) { return WebRequest::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"); },
         Result::ConnectionError, 0, ""},
        {"redirect loop", [](WebRequestTest& t) { return WebRequest::Get(t.server.Url("/loop")); },
         Result::ConnectionError, 302, "redirect"},
        {"redirect to a local file is refused", [](WebRequestTest& t) { return WebRequest::Get(t.server.Url("/to-file")); },
         Result::ConnectionError, 302, ""},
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
        {"missing file", [](WebRequestTest& t) { return WebRequest::Get("file://" + (t.dir / "nope.txt").string()); },
         Result::ConnectionError, 0, ""},
        {"oversized file",
         [](WebRequestTest& t) {
             auto r = WebRequest::Get(t.WriteFile("big.txt", std::string(5000, 'q')));
             r->SetMaxBytes(1000);
             return r;
         },
         Result::DataProcessingError, 0, "1000 bytes"},
        {"post to a file", [](WebRequestTest& t) { return WebRequest::Post(t.WriteFile("f.txt", "x"), {{"a", "b"}}); },
         Result::ConnectionError, 0, "file://"},
        {"ftp scheme", [](WebRequestTest&) { return WebRequest::Get("ftp://127.0.0.1/words.txt"); },
         Result::ConnectionError, 0, "Unsupported URL scheme 'ftp'"},
        {"javascript scheme", [](WebRequestTest&) { return WebRequest::Get("javascript:alert(1)"); },
         Result::ConnectionError, 0, "Unsupported URL scheme 'javascript'"},
        {"no scheme", [](WebRequestTest&) { return WebRequest::Get("127.0.0.1/words.txt"); },
         Result::ConnectionError, 0, "no scheme"},
        {"empty address", [](WebRequestTest&) { return WebRequest::Get(""); }, Result::ConnectionError, 0, "Empty URL"},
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
    std::string url = "http://robin:hunter2@127.0.0.1:" + std::to_string(server.port()) + "/missing?token=s3cret#x";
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
