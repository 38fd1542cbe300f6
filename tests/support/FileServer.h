#pragma once
// A loopback HTTP server of files for the download tests (bundles, word packs, cross-promotion, the
// plugin's cache): files by path with their content types, a 404 for anything else, requests counted by
// path, and the ways a download goes wrong or takes its time:
// - held: half of the body, then nothing until Release;
// - cut: the whole length announced, half sent, then the connection closes;
// - silent: no answer at all until Release;
// - down: a 503 for every request, while the server keeps its port.
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "support/LoopbackHttp.h"
#include "support/ReleaseGate.h"

namespace testsupport {

class FileServer {
public:
    FileServer();
    ~FileServer();
    FileServer(const FileServer&) = delete;
    FileServer& operator=(const FileServer&) = delete;

    bool bound() const { return http_.bound(); }
    std::string Url(const std::string& path = "") const { return http_.Url(path); }

    void Serve(const std::string& path, std::string body, const std::string& type = "text/plain");
    void Remove(const std::string& path);
    void Hold(const std::string& path);
    void Cut(const std::string& path);
    void Silence(const std::string& path);
    void SetDown(bool down);
    // Lets every held and silent request go on.
    void Release() { gate_.Release(); }

    int Hits(const std::string& path);
    int TotalHits();
    void ClearHits();

private:
    struct File {
        std::shared_ptr<const std::string> body;
        std::string type;
    };
    void Answer(const httplib::Request& req, httplib::Response& res);

    std::mutex mutex_;
    std::map<std::string, File> files_;
    std::set<std::string> held_, cut_, silent_;
    std::map<std::string, int> hits_;
    bool down_ = false;
    ReleaseGate gate_;
    LoopbackHttp http_;
};

}  // namespace testsupport
