#pragma once
// A loopback HTTP server (cpp-httplib) of bundles for the asset-bundle and word-pack tests: files by
// path, counted requests, and the ways a download goes wrong or takes its time. A held path sends half
// of its body and waits to be released before the rest; a cut path announces its whole length, sends
// half and closes the connection. Everything else is 404.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace bundletest {

class BundleServer {
public:
    BundleServer() {
        using namespace std::chrono_literals;
        server_.set_keep_alive_max_count(1);
        server_.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            std::shared_ptr<const std::string> body;
            bool held = false, cut = false;
            {
                std::lock_guard lock(mutex_);
                ++hits_[req.path];
                auto it = files_.find(req.path);
                if (it != files_.end()) body = it->second;
                held = held_.count(req.path) > 0;
                cut = cut_.count(req.path) > 0;
            }
            if (!body) {
                res.status = 404;
                res.set_content("no such bundle", "text/plain");
                return;
            }
            if (!held && !cut) {
                res.set_content(*body, "application/octet-stream");
                return;
            }
            const size_t half = body->size() / 2;
            res.set_content_provider(body->size(), "application/octet-stream",
                                     [this, body, half, cut](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0) return sink.write(body->data(), half);
                                         if (cut) return false;
                                         {
                                             std::unique_lock lock(mutex_);
                                             cv_.wait_for(lock, 10s, [this] { return released_; });
                                         }
                                         return sink.write(body->data() + offset, body->size() - offset);
                                     });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
    }
    ~BundleServer() {
        Release();
        server_.stop();
        thread_.join();
    }
    BundleServer(const BundleServer&) = delete;
    BundleServer& operator=(const BundleServer&) = delete;

    bool bound() const { return port_ > 0; }
    std::string Url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    void Serve(const std::string& path, std::string body) {
        std::lock_guard lock(mutex_);
        files_[path] = std::make_shared<const std::string>(std::move(body));
    }
    // Half of the body, then nothing until Release.
    void Hold(const std::string& path) {
        std::lock_guard lock(mutex_);
        held_.insert(path);
        released_ = false;
    }
    // Half of the announced body, then the connection closes.
    void Cut(const std::string& path) {
        std::lock_guard lock(mutex_);
        cut_.insert(path);
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        cv_.notify_all();
    }
    int Hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        return hits_[path];
    }
    int TotalHits() {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (auto& [p, c] : hits_) n += c;
        return n;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
    std::map<std::string, std::shared_ptr<const std::string>> files_;
    std::set<std::string> held_, cut_;
    std::map<std::string, int> hits_;
};

}  // namespace bundletest
