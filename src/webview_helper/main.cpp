// lexmora-webview: the game's in-app web view, a program of its own so that no page ever runs in the
// game's process. The game starts it with a pipe on its standard input and output (WebViewHelper).
//
//   lexmora-webview [--owner-pid PID]          driven by the game over standard input and output
//   lexmora-webview --snapshot FILE URL [--size WxH]
//                                              draws the page offscreen into a PNG file and ends
//
// Ends with 3 when there is no display to show a window on.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plugin/webview/native/WebViewProtocol.h"
#include "webview_helper/WebViewHelper.h"

namespace {

using BrelkPlugin::WebView::Native::WebViewProtocol;

struct Snapshot {
    std::string file;
    int result = 1;
    guint settle = 0;
};

void SnapshotTaken(GObject* view, GAsyncResult* result, gpointer p) {
    auto* shot = static_cast<Snapshot*>(p);
    GError* error = nullptr;
    cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (!surface) {
        std::fprintf(stderr, "lexmora-webview: no snapshot: %s\n", error ? error->message : "unknown error");
        g_clear_error(&error);
    } else if (cairo_surface_write_to_png(surface, shot->file.c_str()) == CAIRO_STATUS_SUCCESS) {
        std::printf("lexmora-webview: snapshot written to %s\n", shot->file.c_str());
        shot->result = 0;
    } else {
        std::fprintf(stderr, "lexmora-webview: couldn't write %s\n", shot->file.c_str());
    }
    if (surface) cairo_surface_destroy(surface);
    gtk_main_quit();
}

void SnapshotLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer p) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    auto* shot = static_cast<Snapshot*>(p);
    // A moment for web fonts and pictures to settle.
    g_timeout_add(
        500,
        [](gpointer data) -> gboolean {
            auto* pair = static_cast<std::pair<WebKitWebView*, Snapshot*>*>(data);
            webkit_web_view_get_snapshot(pair->first, WEBKIT_SNAPSHOT_REGION_VISIBLE,
                                         WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr, SnapshotTaken, pair->second);
            delete pair;
            return G_SOURCE_REMOVE;
        },
        new std::pair<WebKitWebView*, Snapshot*>(view, shot));
}

int RunSnapshot(const std::string& file, const std::string& url, int width, int height) {
    if (!WebViewProtocol::IsWebAddress(url) && !WebViewProtocol::IsFileAddress(url)) {
        std::fprintf(stderr, "lexmora-webview: only http, https and file pages are drawn\n");
        return 2;
    }
    Snapshot shot{file};
    WebKitWebContext* context = webkit_web_context_new_ephemeral();
    GtkWidget* window = gtk_offscreen_window_new();
    gtk_window_set_default_size(GTK_WINDOW(window), width, height);
    auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    gtk_widget_set_size_request(GTK_WIDGET(view), width, height);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    g_signal_connect(view, "load-changed", G_CALLBACK(SnapshotLoadChanged), &shot);
    gtk_widget_show_all(window);
    webkit_web_view_load_uri(view, url.c_str());
    // A page that never finishes still ends the run.
    g_timeout_add_seconds(
        20,
        [](gpointer) -> gboolean {
            std::fprintf(stderr, "lexmora-webview: the page did not load in time\n");
            gtk_main_quit();
            return G_SOURCE_REMOVE;
        },
        nullptr);
    gtk_main();
    return shot.result;
}

}  // namespace

int main(int argc, char** argv) {
    long ownerPid = -1;
    std::string snapshotFile, snapshotUrl;
    int width = 540, height = 960;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--owner-pid" && i + 1 < argc) {
            ownerPid = std::atol(argv[++i]);
        } else if (a == "--snapshot" && i + 2 < argc) {
            snapshotFile = argv[++i];
            snapshotUrl = argv[++i];
        } else if (a == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 50 || height < 50 ||
                width > 8000 || height > 8000) {
                std::fprintf(stderr, "lexmora-webview: --size WxH\n");
                return 2;
            }
        } else {
            std::fprintf(stderr,
                         "usage: lexmora-webview [--owner-pid PID] | --snapshot FILE URL [--size WxH]\n");
            return 2;
        }
    }

    if (snapshotFile.empty()) {
        // Ends with the game, and keeps the pipe to itself: WebKit's processes and any library that writes
        // to standard output get another file.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (ownerPid > 0 && ::getppid() != ownerPid) return 1;
    }
    int in = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
    int out = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
    if (snapshotFile.empty()) {
        int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            ::dup2(devnull, 0);
            ::close(devnull);
        }
        ::dup2(2, 1);
        ::signal(SIGPIPE, SIG_IGN);
    }

    gdk_set_allowed_backends("x11,*");
    if (!gtk_init_check(&argc, &argv)) {
        if (!snapshotFile.empty()) {
            std::fprintf(stderr, "lexmora-webview: there is no display\n");
        } else {
            std::string line = WebViewProtocol::Encode("log", {"there is no display"});
            (void)!::write(out, line.data(), line.size());
        }
        return 3;
    }
    if (!snapshotFile.empty()) return RunSnapshot(snapshotFile, snapshotUrl, width, height);

    WebViewHelper helper(in, out, ownerPid);
    if (!helper.Start()) return 3;
    gtk_main();
    return 0;
}
