#pragma once
// The web-view helper program's one window: a WebKitGTK view below a back button, without decorations,
// driven by the game over the pipe on standard input and output (see WebViewProtocol.h).
//
// The page runs here and in WebKit's own processes, never in the game's. Every navigation of the page
// (links, forms, scripts, new windows, redirects) is held and put to the game as "redirect"; only the
// game's answer lets it go on. Nothing is downloaded, no new window is made, no permission is granted,
// and nothing of the page (cookies, storage, cache) is kept on disk. The window places itself over the
// game's window (found by the game's process id) and stays above it.
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <map>
#include <string>

#include "plugin/webview/native/WebViewProtocol.h"

class WebViewHelper {
public:
    // Navigations held for the game's answer at once; more are refused.
    static constexpr size_t kMaxHeld = 16;

    WebViewHelper(int in, int out, long ownerPid);
    ~WebViewHelper();

    // Builds the window (hidden) and starts reading the game's lines; false when there is no display.
    bool Start();

private:
    using Message = BrelkPlugin::WebView::Native::WebViewProtocol::Message;

    void Send(std::string_view verb, std::initializer_list<std::string_view> args = {});
    void Log(const std::string& text);
    void OnMessage(const Message& m);
    void Load(const std::string& page, const std::string& url);
    void Show();
    void Hide(bool byUser);
    void Answer(const std::string& query, const std::string& url);
    void DropHeld();
    void PlaceOverOwner();
    bool Navigation(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);

    static gboolean OnInput(gint fd, GIOCondition condition, gpointer self);
    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
    static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self);
    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
    static void OnBack(GtkButton*, gpointer self);
    static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer self);
    static gboolean OnPermission(WebKitWebView*, WebKitPermissionRequest* request, gpointer);
    static void OnDownload(WebKitWebContext*, WebKitDownload* download, gpointer);

    int in_;
    int out_;
    long ownerPid_;
    guint inputSource_ = 0;
    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    WebKitWebContext* context_ = nullptr;
    BrelkPlugin::WebView::Native::WebViewProtocol::LineSplitter splitter_;
    std::string page_;     // the game's id of the page being loaded
    std::string pageUrl_;  // the page the game asked for
    // The next navigation of the view's own making: the page the game asked for (put to the game under
    // the address it gave), or an address the game's answer named (goes ahead unasked).
    enum class OwnLoad { Nothing, AskAsPage, Allow };
    OwnLoad ownLoad_ = OwnLoad::Nothing;
    long nextQuery_ = 0;
    struct Held {
        WebKitPolicyDecision* decision;
        std::string url;  // as put to the game
        bool newWindow;   // a new window's: never used as it is, its address loads in this view
    };
    std::map<std::string, Held> held_;  // by query
};
