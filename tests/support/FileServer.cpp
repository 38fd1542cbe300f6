/*
 * Answers GET requests from maps that the test thread fills while the server's own threads read
 * them, so the maps and flags are touched only under mutex_. An answer counts the hit, copies what
 * it needs under the lock and goes on without it. Held and silent paths wait at one shared gate,
 * so a Release frees them all and leaves the gate open until the next Hold or Silence.
 */
#include "support/FileServer.h"

namespace testsupport {

using namespace std::chrono_literals;

FileServer::FileServer() {
    http_.Routes().Get(R"(/.*)",
                       [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
    http_.Start();
}

FileServer::~FileServer() {
    // Opened before Stop, which waits for running handlers: one still at the gate could keep it
    // waiting for as long as 10 s.
    gate_.Release();
    http_.Stop();
}

void FileServer::Answer(const httplib::Request& req, httplib::Response& res) {
    File file;
    bool held = false, cut = false, silent = false, down = false;
    {
        std::lock_guard lock(mutex_);
        ++hits_[req.path];
        if (auto it = files_.find(req.path); it != files_.end()) file = it->second;
        held = held_.count(req.path) > 0;
        cut = cut_.count(req.path) > 0;
        silent = silent_.count(req.path) > 0;
        down = down_;
    }
    // Silence wins over down, and down over a missing file.
    if (silent) {
        gate_.Wait(10s);
        res.set_content("too late", "text/plain");
        return;
    }
    if (down || !file.body) {
        res.status = down ? 503 : 404;
        res.set_content("not here", "text/plain");
        return;
    }
    if (!held && !cut) {
        res.set_content(*file.body, file.type);
        return;
    }
    // The provider runs after Answer has returned; its own pointer keeps the body alive through a
    // Serve or Remove of the path.
    const std::shared_ptr<const std::string> body = file.body;
    const size_t half = body->size() / 2;
    res.set_content_provider(body->size(), file.type,
                             [this, body, half, cut](size_t offset, size_t, httplib::DataSink& sink) {
                                 // Of 9 bytes, 4 go out first; the next call comes with offset 4
                                 // and either ends the connection or sends the other 5.
                                 if (offset == 0) return sink.write(body->data(), half);
                                 if (cut) return false;
                                 gate_.Wait(10s);
                                 return sink.write(body->data() + offset, body->size() - offset);
                             });
}

void FileServer::Serve(const std::string& path, std::string body, const std::string& type) {
    std::lock_guard lock(mutex_);
    files_[path] = {std::make_shared<const std::string>(std::move(body)), type};
}

void FileServer::Remove(const std::string& path) {
    std::lock_guard lock(mutex_);
    files_.erase(path);
}

void FileServer::Hold(const std::string& path) {
    std::lock_guard lock(mutex_);
    held_.insert(path);
    gate_.Hold();
}

void FileServer::Cut(const std::string& path) {
    std::lock_guard lock(mutex_);
    cut_.insert(path);
}

void FileServer::Silence(const std::string& path) {
    std::lock_guard lock(mutex_);
    silent_.insert(path);
    gate_.Hold();
}

void FileServer::SetDown(bool down) {
    std::lock_guard lock(mutex_);
    down_ = down;
}

int FileServer::Hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    return hits_[path];
}

int FileServer::TotalHits() {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& [path, count] : hits_) n += count;
    return n;
}

void FileServer::ClearHits() {
    std::lock_guard lock(mutex_);
    hits_.clear();
}

}  // namespace testsupport
