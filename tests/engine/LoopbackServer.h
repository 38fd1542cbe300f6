#pragma once
// A loopback HTTP server (cpp-httplib) for the network tests, on a port the system chooses and its
// own thread. Its paths cover the cases a client meets: text and bytes, errors, redirects, a server
// that stays silent until released, bodies too large, announced or not, and one that stops halfway.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace enginetest {

using namespace std::chrono_literals;

inline std::vector<uint8_t> BinaryPayload(size_t n) {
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
        server_.Get("/redirect",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
        server_.Get("/loop",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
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
            res.set_chunked_content_provider("application/octet-stream",
                                             [this](size_t, httplib::DataSink& sink) {
                                                 static const std::string chunk(16 * 1024, 'z');
                                                 while (endlessSent_ < kEndlessTotal) {
                                                     if (!sink.write(chunk.data(), chunk.size()))
                                                         return false;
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
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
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

}  // namespace enginetest
