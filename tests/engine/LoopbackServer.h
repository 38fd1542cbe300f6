#pragma once
// A loopback HTTP server (cpp-httplib) for the network tests, on a port the system chooses and its
// own thread. Its paths cover the cases a client meets: text and bytes, errors, redirects, a server
// that stays silent until released, bodies too large, announced or not, and one that stops halfway.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/LoopbackHttp.h"
#include "support/ReleaseGate.h"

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
        httplib::Server& server = http_.Routes();
        server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello, world", "text/plain");
        });
        server.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            auto b = BinaryPayload(3000);
            res.set_content(std::string(b.begin(), b.end()), "application/octet-stream");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server.Get("/redirect",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
        server.Get("/loop",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        server.Get("/header", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Lexmora-Test"), "text/plain");
        });
        server.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
            WaitForRelease(10s);
            res.set_content("too late", "text/plain");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(64 * 1024, 'x'), "text/plain");
        });
        // No length announced: only counting the bytes as they arrive can stop it.
        server.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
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
        server.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                sink.write("hello", 5);
                sink.done();
                return true;
            });
        });
        // Sends half of its announced length, then waits to be released before the rest.
        server.Get("/halfway", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(2 * kHalfwaySize, "application/octet-stream",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset >= kHalfwaySize) WaitForRelease(10s);
                                         std::string part(kHalfwaySize, 'h');
                                         return sink.write(part.data(), part.size());
                                     });
        });
        server.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            formBody_ = req.body;
            formContentType_ = req.get_header_value("Content-Type");
            formFields_.clear();
            for (const auto& [k, v] : req.params) formFields_.emplace(k, v);
            res.set_content("thanks", "text/plain");
        });
        http_.Start();
    }

    ~LoopbackServer() {
        Release();
        http_.Stop();
    }

    bool bound() const { return http_.bound(); }
    std::string Url(const std::string& path) const { return http_.Url(path); }
    int port() const { return http_.port(); }

    void Release() { gate_.Release(); }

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
    void WaitForRelease(std::chrono::seconds limit) { gate_.Wait(limit); }

    std::mutex mutex_;
    std::atomic<size_t> endlessSent_{0};
    std::string formBody_;
    std::string formContentType_;
    std::multimap<std::string, std::string> formFields_;
    testsupport::ReleaseGate gate_;
    testsupport::LoopbackHttp http_;
};

}  // namespace enginetest
