#pragma once
// What the game and the web-view helper program say to each other over their pipe: one message a line,
// a verb and its arguments separated by single spaces, every argument percent-encoded (so no argument
// holds a space, a line break or any byte outside printable ASCII; "-" stands for an empty argument).
//
//   game -> helper                      helper -> game
//   load <page> <url>                   ready
//   show                                loaded <page>
//   close                               failed <page> <reason>
//   answer <query> <url or ->           redirect <query> <url>
//   quit                                closed
//                                       log <text>
//
// "redirect" asks what to do with an address the page wants to open; the helper holds that navigation
// until the game's "answer" for the same query: the address to open, or none to open nothing. "closed"
// says the user closed the view (its back button, the window's close). No line is longer than
// kMaxLine bytes; a reader drops a longer one.
//
// This file is shared by the game and the helper, and so uses nothing but the standard library.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace BrelkPlugin::WebView::Native {

class WebViewProtocol {
public:
    static constexpr size_t kMaxLine = 16 * 1024;

    struct Message {
        std::string verb;
        std::vector<std::string> args;
    };

    // The line (with its '\n') for a verb and its arguments. A verb is lower-case letters only.
    static std::string Encode(std::string_view verb, std::initializer_list<std::string_view> args = {});
    // The message of a line (without its '\n'); none when it is not one (empty, a bad verb, a stray or
    // bad '%' escape, a byte that may not stand in a line).
    static std::optional<Message> Decode(std::string_view line);

    static std::string EncodeArgument(std::string_view text);
    static std::optional<std::string> DecodeArgument(std::string_view text);

    // Whether the address is an http:// or https:// one (scheme in any case) with a host and without
    // spaces or control characters.
    static bool IsWebAddress(std::string_view url);
    // The same for a file:// address of an absolute path.
    static bool IsFileAddress(std::string_view url);

    // Cuts a stream of bytes into lines of at most kMaxLine bytes. A longer line is dropped whole (the
    // bytes up to its end are skipped) and reported once.
    class LineSplitter {
    public:
        using LineHandler = std::function<void(std::string_view line)>;
        using TooLongHandler = std::function<void()>;
        LineSplitter(LineHandler onLine, TooLongHandler onTooLong, size_t maxLine = kMaxLine);
        void Feed(const char* data, size_t size);

    private:
        LineHandler onLine_;
        TooLongHandler onTooLong_;
        size_t maxLine_;
        std::string partial_;
        bool skipping_ = false;
    };
};

}  // namespace BrelkPlugin::WebView::Native
