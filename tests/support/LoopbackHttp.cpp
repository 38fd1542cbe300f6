/*
 * Runs one HTTP server on a background thread between Start and Stop. Both go by whether that
 * thread is joinable: Start does nothing while it is, Stop does nothing when it isn't. The port
 * stays set after Stop, so Url keeps giving the same address.
 */
#include "support/LoopbackHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace testsupport {

LoopbackHttp::LoopbackHttp() {
    // One request a connection, so that Stop() is quick.
    server_.set_keep_alive_max_count(1);
}

LoopbackHttp::~LoopbackHttp() {
    Stop();
}

void LoopbackHttp::Start() {
    if (thread_.joinable()) return;
    port_ = server_.bind_to_any_port("127.0.0.1");
    // A failed bind leaves no thread behind, and bound() answers false.
    if (port_ <= 0) return;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LoopbackHttp::Stop() {
    if (!thread_.joinable()) return;
    server_.stop();
    thread_.join();
}

int LoopbackHttp::ClosedPort() {
    // A port the system hands out for a socket that is closed again at once.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname then tells which one it chose.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(s);
    return port;
}

std::string LoopbackHttp::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace testsupport
