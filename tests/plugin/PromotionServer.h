#pragma once
// A loopback HTTP server for the cross-promotion and web-view tests: serves the files it is given (with
// their content types), a 404 for anything else, and counts the requests per path. It can be switched
// off and on again while it keeps its port, for "the server is down".
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace plugintest {

class PromotionServer {
public:
    PromotionServer() {
        server_.set_keep_alive_max_count(1);
        server_.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            ++hits_[req.path];
            auto it = files_.find(req.path);
            if (down_ || it == files_.end()) {
                res.status = down_ ? 503 : 404;
                res.set_content("not here", "text/plain");
                return;
            }
            res.set_content(it->second.first, it->second.second);
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PromotionServer() {
        server_.stop();
        thread_.join();
    }

    std::string Url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void Serve(const std::string& path, const std::string& body, const std::string& type = "text/plain") {
        std::lock_guard lock(mutex_);
        files_[path] = {body, type};
    }
    void Remove(const std::string& path) {
        std::lock_guard lock(mutex_);
        files_.erase(path);
    }
    // Down: every request gets a 503.
    void SetDown(bool down) {
        std::lock_guard lock(mutex_);
        down_ = down;
    }
    int Hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        return hits_[path];
    }
    void ClearHits() {
        std::lock_guard lock(mutex_);
        hits_.clear();
    }
    bool bound() const { return port_ > 0; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    bool down_ = false;
    std::map<std::string, std::pair<std::string, std::string>> files_;
    std::map<std::string, int> hits_;
};

}  // namespace plugintest
