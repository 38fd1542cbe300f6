// Broken servers on 127.0.0.1, started by the test: down, silent, one byte a second, a truncated body,
// 404, a body over the size limit (announced and not), garbage instead of HTTP, a redirect loop and
// redirects to other schemes. Through the engine's WebRequest and the plugin's GET and fetch, every
// request ends within its time-out and fails, the fetch falls back to the built-in copy and caches
// nothing, and no frame waits for the network meanwhile.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/WebRequest.h"
#include "plugin/BrelkPluginConfig.h"
#include "plugin/NetworkReachability.h"
#include "plugin/PluginTestSupport.h"
#include "plugin/Utilities.h"
#include "support/LoopbackHttp.h"
#include "support/ReleaseGate.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using BrelkPlugin::BrelkPluginConfig;
using BrelkPlugin::Utilities;
using Clock = std::chrono::steady_clock;

namespace {

// With the slack below, a request may take 1.5 + 1.5 = 3 s. The stalling servers hold on far
// longer than that, so an answer inside 3 s can only come from the client giving up.
constexpr double kTimeout = 1.5;       // seconds, of every request here
constexpr size_t kLimit = 4096;        // bytes, of every request here
constexpr auto kEndSlack = 1500ms;     // a request ends at most this long after its time-out
constexpr auto kLongestFrame = 250ms;  // no frame waits for the network (a wait would last seconds)

// What a raw server does with each connection it accepts.
enum class Raw { Silent, OneByteASecond, Truncated, Garbage, CloseAtOnce };

// A server on raw sockets, for what an HTTP library would not send.
class RawServer {
public:
    // A failed step is not thrown but leaves port_ at 0, which bound() reports and SetUp asserts
    // on.
    explicit RawServer(Raw mode) : mode_(mode) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // sin_port stays 0, so the kernel picks a free port and getsockname reads it back into
        // addr. Tests running side by side therefore don't fight over a fixed port.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::listen(listen_, 16) == 0 &&
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port_ = ntohs(addr.sin_port);
        // Started in the body and not in the initialiser list, because Accept() uses connections_,
        // which is declared after acceptor_ and must be constructed first.
        acceptor_ = std::thread([this] { Accept(); });
    }
    // The order matters: stop_ comes first so that sleeping connections give up within about 20
    // ms, then the shutdown makes the blocked accept() fail, which is how the acceptor thread
    // ends.
    ~RawServer() {
        stop_ = true;
        ::shutdown(listen_, SHUT_RDWR);
        ::close(listen_);
        // Joined before the loop below, since until then this thread may still add to connections_
        // and invalidate the iteration.
        acceptor_.join();
        for (auto& t : connections_) t.join();
    }
    std::string Url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    bool bound() const { return port_ > 0; }
    int accepted() const { return accepted_; }

private:
    void Accept() {
        for (;;) {
            int c = ::accept(listen_, nullptr, nullptr);
            if (c < 0) return;
            ++accepted_;
            // A thread for each connection, so that a second connection is served even while a
            // first one is being kept waiting.
            connections_.emplace_back([this, c] { Serve(c); });
        }
    }
    // Sleeps in short steps; false once the server stops.
    bool Pause(std::chrono::milliseconds total) {
        // A plain sleep of the whole time would hold up the destructor's join, by up to 20 s for
        // Silent.
        for (auto slept = 0ms; slept < total; slept += 20ms) {
            if (stop_) return false;
            std::this_thread::sleep_for(20ms);
        }
        return !stop_;
    }
    // A client that timed out has closed its end, so a failed send is expected and ignored.
    // Without MSG_NOSIGNAL it would raise SIGPIPE and end the whole test process.
    void Send(int c, const std::string& bytes) { (void)::send(c, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    void Serve(int c) {
        // The request is read but not looked at: the answer depends on mode_ alone. Closing a
        // socket with unread data can reset the connection, and the client might then lose bytes
        // already sent to it.
        char request[4096];
        (void)::recv(c, request, sizeof request, 0);
        const std::string body = "<words>CAT,DOG</words>";
        // A correct answer of 65 bytes of head and 22 of body, so what is wrong in OneByteASecond
        // is only its pace.
        const std::string head =
            "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\n\r\n";
        switch (mode_) {
            case Raw::Silent:
                Pause(20s);
                break;
            // All 87 bytes would take about 87 s. Each one comes 1 s after the last, inside the
            // 1.5 s time-out, so a limit on the wait for the next byte would never fire; only one
            // on the whole request ends it.
            case Raw::OneByteASecond:
                for (char ch : head + body) {
                    Send(c, std::string(1, ch));
                    if (!Pause(1000ms)) break;
                }
                break;
            // Announces 1000 bytes, sends 100 and closes, so the client can tell that the body is
            // short only by comparing it with Content-Length.
            case Raw::Truncated:
                Send(c, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(100, 't'));
                break;
            case Raw::Garbage: {
                std::string junk;
                // The same bytes in every run: 7, 138, 13 and so on. As 131 is odd, the first 256
                // steps go through every byte value once, zero and line breaks included.
                for (int i = 0; i < 600; ++i) junk += static_cast<char>((i * 131 + 7) % 256);
                Send(c, junk);
                // Keeps the connection open for a while, so that the client has the junk to deal
                // with before it sees the end of the stream.
                Pause(500ms);
                break;
            }
            case Raw::CloseAtOnce:
                break;
        }
        ::close(c);
    }

    Raw mode_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::thread acceptor_;
    std::vector<std::thread> connections_;  // touched by the acceptor thread only, joined after it
};

// The faults an HTTP server can answer with, by path prefix.
class HttpFaults {
public:
    HttpFaults() {
        httplib::Server& server = http_.Routes();
        // The body looks like a good word list, so a client that overlooked the status would take
        // it for a success.
        server.Get(R"(/missing/.*)", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("<words>NOT,HERE</words>", "text/plain");
        });
        // One byte over the limit, 4097 against 4096, with the length given in the header.
        server.Get(R"(/big/.*)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kLimit + 1, 'b'), "text/plain");
        });
        // Sent in chunks without a Content-Length, so the client has to count as it reads: four
        // chunks make exactly 4096 bytes and the fifth goes over. The loop ends early when the
        // client hangs up or the server stops.
        server.Get(R"(/endless/.*)", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                static const std::string chunk(1024, 'e');
                for (int i = 0; i < 100000 && !stop_; ++i)
                    if (!sink.write(chunk.data(), chunk.size())) return false;
                sink.done();
                return true;
            });
        });
        server.Get(R"(/loop/.*)",
                   [](const httplib::Request& req, httplib::Response& res) { res.set_redirect(req.path); });
        // Following this would turn a download into a read of a local file, so the request has to
        // fail instead.
        server.Get(R"(/to-file/.*)", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        server.Get(R"(/to-ftp/.*)", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1/words.xml");
        });
        // The same server again, but over TLS, which it does not speak.
        server.Get(R"(/to-https/.*)", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("https://127.0.0.1:" + std::to_string(http_.port()) + "/missing/words.xml");
        });
        server.Get(R"(/silent/.*)", [this](const httplib::Request&, httplib::Response& res) {
            gate_.Wait(20s);
            res.set_content("too late", "text/plain");
        });
        http_.Start();
    }
    // Handlers still sending or waiting are let go before Stop(), so that it does not meet one
    // that is busy for up to 20 s.
    ~HttpFaults() {
        stop_ = true;
        gate_.Release();
        http_.Stop();
    }
    std::string Url(const std::string& path = "") const { return http_.Url(path); }
    bool bound() const { return http_.bound(); }

private:
    std::atomic<bool> stop_{false};
    testsupport::ReleaseGate gate_;
    // Declared last and so destroyed first, while stop_ and gate_, which its handlers reach
    // through `this`, still exist.
    testsupport::LoopbackHttp http_;
};

struct Fault {
    const char* name;
    std::optional<Raw> raw;  // served by a raw server; otherwise by the HTTP server, under `prefix`
    const char* prefix;      // "" with neither: a port nothing listens on
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Fault.
// Without it a failing parameter is printed as raw bytes.
void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.name;
}

// The names become the endings of the test names, so they must be unique and made of letters,
// digits and underscores. Each row runs through all three tests below.
const Fault kFaults[] = {
    {"Down", std::nullopt, ""},
    {"SilentRaw", Raw::Silent, ""},
    {"SilentHttp", std::nullopt, "/silent"},
    {"OneByteASecond", Raw::OneByteASecond, ""},
    {"Truncated", Raw::Truncated, ""},
    {"ClosedWithoutAnAnswer", Raw::CloseAtOnce, ""},
    {"Garbage", Raw::Garbage, ""},
    {"NotFound", std::nullopt, "/missing"},
    {"OverTheLimitAnnounced", std::nullopt, "/big"},
    {"OverTheLimitEndless", std::nullopt, "/endless"},
    {"RedirectLoop", std::nullopt, "/loop"},
    {"RedirectToAFile", std::nullopt, "/to-file"},
    {"RedirectToFtp", std::nullopt, "/to-ftp"},
    {"RedirectToHttpsThatIsNot", std::nullopt, "/to-https"},
};

class NetworkFault : public ::testing::TestWithParam<Fault> {
protected:
    void SetUp() override {
        const Fault& f = GetParam();
        if (f.raw) {
            raw_ = std::make_unique<RawServer>(*f.raw);
            ASSERT_TRUE(raw_->bound());
            server_ = raw_->Url("/files");
        } else if (*f.prefix) {
            http_ = std::make_unique<HttpFaults>();
            ASSERT_TRUE(http_->bound());
            // The prefix picks the route: "/missing" gives a base of /missing/files, and
            // /missing/files/words.xml then matches /missing/.*.
            server_ = http_->Url(std::string(f.prefix) + "/files");
        } else {
            server_ =
                "http://127.0.0.1:" + std::to_string(testsupport::LoopbackHttp::ClosedPort()) + "/files";
        }
        // The plugin's requests are given their limits here, as its calls below take none. Set
        // answers with an empty string when it accepts the value.
        ASSERT_EQ(BrelkPluginConfig::Set("request_timeout", std::to_string(kTimeout)), "");
        ASSERT_EQ(BrelkPluginConfig::Set("max_download_bytes", std::to_string(kLimit)), "");
        // Reports a network whatever the machine has, so that the results don't depend on where
        // the test runs.
        BrelkPlugin::DeviceNetwork::SetOverride(
            BrelkPlugin::NetworkReachability::ReachableViaLocalAreaNetwork);
        // A subfolder, which the search for leftovers in the last test does not descend into.
        assets_ = scene_.harness.DataDir() / "builtin-assets";
        fs::create_directories(assets_);
        Utilities::SetBuiltInAssetsPath(assets_);
    }
    // Runs before the fixture's members are destroyed, so requests are shut down while their
    // server is still there.
    void TearDown() override {
        engine::WebRequest::Shutdown();
        scene_.harness.Step();
    }

    // Steps frames until done() or the deadline, timing each; returns whether done() came true.
    bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        // done() is checked before the deadline, so an answer that arrives in the last frame still
        // counts. Only Step() is timed, not the sleep, and longestFrame_ keeps the maximum over
        // all calls in a test.
        const auto deadline = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() > deadline) return false;
            const auto start = Clock::now();
            scene_.harness.Step();
            longestFrame_ = std::max(longestFrame_, Clock::now() - start);
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }
    // Call it after StepUntil, which fills longestFrame_. A frame that blocked until the 1.5 s
    // time-out would be far over the 250 ms allowed.
    void ExpectEndedInTime(Clock::time_point start) {
        const auto took = Clock::now() - start;
        EXPECT_LT(took, std::chrono::duration<double>(kTimeout) + kEndSlack)
            << std::chrono::duration<double>(took).count() << " s";
        EXPECT_LT(longestFrame_, kLongestFrame)
            << std::chrono::duration<double>(longestFrame_).count() << " s";
    }

    plugintest::PluginScene scene_;
    std::unique_ptr<RawServer> raw_;
    std::unique_ptr<HttpFaults> http_;
    std::string server_;
    fs::path assets_;
    Clock::duration longestFrame_{};
};

TEST_P(NetworkFault, WebRequestFailsWithinItsTimeOut) {
    auto request = engine::WebRequest::Get(server_ + "/words.xml");
    request->SetTimeout(kTimeout);
    request->SetMaxBytes(kLimit);
    const auto start = Clock::now();
    auto operation = request->SendWebRequest();
    // The 20 s only guard against a hang. A request that ends late, say after 5 s, gets past here
    // and fails in ExpectEndedInTime with its time shown.
    ASSERT_TRUE(StepUntil([&] { return request->isDone(); }, 20s)) << "still running after 20 s";
    ExpectEndedInTime(start);
    EXPECT_FALSE(operation->succeeded());
    EXPECT_NE(request->result(), engine::WebRequestResult::Success);
    EXPECT_FALSE(request->error().empty());
    // Holds for the oversized bodies too: what was kept before the failure must not exceed the
    // limit.
    EXPECT_LE(request->bytes().size(), kLimit);
}

TEST_P(NetworkFault, PluginGetFailsWithinItsTimeOut) {
    std::shared_ptr<engine::WebRequest> got;
    int calls = 0;
    const auto start = Clock::now();
    Utilities::SendGetRequest(server_ + "/words.xml", [&](std::shared_ptr<engine::WebRequest> r) {
        ++calls;
        got = r;
    });
    // Waits for the call and not for `got`, so a callback given null ends the wait at once and is
    // reported below.
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }, 20s)) << "no answer after 20 s";
    ExpectEndedInTime(start);
    ASSERT_NE(got, nullptr);
    EXPECT_NE(got->result(), engine::WebRequestResult::Success);
}

TEST_P(NetworkFault, FetchFallsBackToTheBuiltInCopyAndCachesNothing) {
    { std::ofstream(assets_ / "words.xml") << "<words>BUILT,IN</words>"; }
    const fs::path cached = engine::Application::PersistentDataPath() / "words.xml";
    std::optional<std::string> got;
    int calls = 0;
    const auto start = Clock::now();
    Utilities::GetDataFromCacheOrInternetOrAssets(server_, "words.xml",
                                                  [&](std::shared_ptr<engine::WebRequest> r) {
                                                      ++calls;
                                                      if (r) got = r->text();
                                                  });
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }, 20s)) << "no answer after 20 s";
    ExpectEndedInTime(start);
    // The condition is never true, so this just steps frames for 100 ms, and its false result is
    // expected.
    StepUntil([] { return false; }, 100ms);  // a second answer would come now
    EXPECT_EQ(calls, 1);
    // This text differs from the words the servers send, so it shows where the answer came from.
    // If the callback got null, `got` is still empty and the comparison fails.
    EXPECT_EQ(got, "<words>BUILT,IN</words>");
    EXPECT_FALSE(fs::exists(cached)) << "a failed download was cached";
    // Nothing half-written beside it either.
    for (const auto& e : fs::directory_iterator(engine::Application::PersistentDataPath()))
        EXPECT_EQ(e.path().filename().string().find("words.xml"), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(Servers, NetworkFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
