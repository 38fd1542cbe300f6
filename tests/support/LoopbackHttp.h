#pragma once
// A cpp-httplib server on 127.0.0.1 for the network tests, on a port the system chooses, serving on a
// thread of its own. The owner adds its routes to Routes() and then calls Start(), which returns once the
// server listens. An owner whose handlers use its own members calls Stop() first in its destructor
// (after releasing whatever a handler may be waiting for), so that no handler outlives them.
#include <httplib.h>

#include <string>
#include <thread>

namespace testsupport {

class LoopbackHttp {
public:
    LoopbackHttp();
    ~LoopbackHttp();
    LoopbackHttp(const LoopbackHttp&) = delete;
    LoopbackHttp& operator=(const LoopbackHttp&) = delete;

    httplib::Server& Routes() { return server_; }
    // Binds a free port and serves on a thread; waits (up to 5 s) until the server listens, since a
    // stop() that comes before it is lost and the join would wait for ever.
    void Start();
    // Stops serving and joins the thread; waits for the handlers that are running. Idempotent.
    void Stop();

    // A port on 127.0.0.1 that nothing listens on (0 when none could be found).
    static int ClosedPort();

    bool bound() const { return port_ > 0; }
    int port() const { return port_; }
    std::string Url(const std::string& path = "") const;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace testsupport
