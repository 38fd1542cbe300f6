// The real web-view helper program (WebKitGTK) on a virtual display: it shows a loopback page, and a link
// that the page follows reaches the game as redirectURL, on the main thread; the page itself was put to
// the game first, under the address the game gave.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PluginTestSupport.h"
#include "plugin/PluginManager.h"
#include "plugin/webview/WebViewManager.h"
#include "plugin/webview/native/WebViewHost.h"
#include "support/FileServer.h"

extern char** environ;

namespace {

using BrelkPlugin::WebView::Native::WebViewHost;

// An X server of its own (Xvfb), on the first free display number, for as long as it lives.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd",   fd,          "-screen",
                                         "0",    "1280x1024x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (pid_ > 0) {
            std::string number;
            char c;
            while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
            if (!number.empty()) display_ = ":" + number;
        }
        ::close(fds[0]);
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status;
            ::waitpid(pid_, &status, 0);
        }
    }
    const std::string& Name() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Sets an environment variable for the test's time.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(WebViewHelper, ALinkOfTheShownPageReachesTheGameAsRedirectURL) {
#ifndef LEXMORA_WEBVIEW_HELPER
    GTEST_SKIP() << "the web view helper was not built (webkit2gtk-4.1 is missing)";
#else
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay display;
    if (display.Name().empty()) GTEST_SKIP() << "Xvfb could not start a display";
    ScopedEnv env("DISPLAY", display.Name());
    ScopedEnv noWayland("WAYLAND_DISPLAY", "");

    testsupport::FileServer server;
    ASSERT_TRUE(server.bound());
    const std::string page = server.Url("/promo.html");
    const std::string link = server.Url("/elsewhere/app?id=7");
    server.Serve(
        "/promo.html",
        "<!DOCTYPE html><html><body><a id='app' href='" + link +
            "'>an app</a><script>setTimeout(function () { document.getElementById('app').click(); }, "
            "200);</script></body></html>",
        "text/html");

    WebViewHost::SetHelperProgram(std::string(LEXMORA_WEBVIEW_HELPER));
    {
        plugintest::PluginScene scene;
        auto* webView = BrelkPlugin::PluginManager::Instance()->WebView();
        ASSERT_NE(webView, nullptr);
        const auto mainThread = std::this_thread::get_id();
        std::vector<std::string> asked;
        bool onMainThread = true;
        webView->loadWebView(page,
                             [&](const std::string& url) -> std::optional<std::string> {
                                 asked.push_back(url);
                                 onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
                                 if (url == page) return url;
                                 return std::nullopt;
                             },
                             {});
        webView->displayWebView();
        bool reached =
            scene.StepUntil([&] { return std::find(asked.begin(), asked.end(), link) != asked.end(); },
                            std::chrono::seconds(60));
        if (!reached && scene.harness.Log().Contains("The in-app web view can't run"))
            GTEST_SKIP() << "the helper could not run on the virtual display";
        ASSERT_TRUE(reached) << "asked: " << asked.size();
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.front(), page) << "the page itself is put to the game first";
        EXPECT_TRUE(onMainThread);
        EXPECT_GE(server.Hits("/promo.html"), 1);
        EXPECT_EQ(server.Hits("/elsewhere/app"), 0) << "the refused link was not followed";
        EXPECT_TRUE(scene.harness.Log().Contains("Redirecting to " + server.Url("/elsewhere/app")));
        EXPECT_FALSE(scene.harness.Log().Contains("The in-app web view can't run"));
    }
    WebViewHost::SetHelperProgram(std::nullopt);
#endif
}

}  // namespace
