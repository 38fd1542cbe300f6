#include "plugin/webview/native/WebViewProtocol.h"

#include <cstring>

namespace BrelkPlugin::WebView::Native {
namespace {

bool Plain(unsigned char c) {
    return c > 0x20 && c < 0x7f && c != '%';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool HasSpaceOrControl(std::string_view text) {
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f) return true;
    return false;
}

}  // namespace

std::string WebViewProtocol::EncodeArgument(std::string_view text) {
    if (text.empty()) return "-";
    if (text == "-") return "%2D";
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (Plain(c)) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> WebViewProtocol::DecodeArgument(std::string_view text) {
    if (text == "-") return std::string();
    if (text.empty()) return std::nullopt;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += char(hi * 16 + lo);
            i += 2;
        } else if (Plain(c)) {
            out += char(c);
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::string WebViewProtocol::Encode(std::string_view verb, std::initializer_list<std::string_view> args) {
    std::string line(verb);
    for (std::string_view a : args) {
        line += ' ';
        line += EncodeArgument(a);
    }
    line += '\n';
    return line;
}

std::optional<WebViewProtocol::Message> WebViewProtocol::Decode(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.size() > kMaxLine) return std::nullopt;
    Message m;
    size_t start = 0;
    bool first = true;
    while (start <= line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string_view::npos) end = line.size();
        std::string_view part = line.substr(start, end - start);
        if (first) {
            if (part.empty() || part.size() > 32) return std::nullopt;
            for (char c : part)
                if (c < 'a' || c > 'z') return std::nullopt;
            m.verb = std::string(part);
            first = false;
        } else {
            auto arg = DecodeArgument(part);
            if (!arg) return std::nullopt;
            m.args.push_back(std::move(*arg));
        }
        if (end == line.size()) break;
        start = end + 1;
    }
    return m;
}

bool WebViewProtocol::IsWebAddress(std::string_view url) {
    size_t skip = StartsWithNoCase(url, "http://") ? 7 : StartsWithNoCase(url, "https://") ? 8 : 0;
    if (skip == 0 || HasSpaceOrControl(url)) return false;
    std::string_view rest = url.substr(skip);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    return !authority.empty() && authority.front() != ':';
}

bool WebViewProtocol::IsFileAddress(std::string_view url) {
    return StartsWithNoCase(url, "file:///") && !HasSpaceOrControl(url);
}

WebViewProtocol::LineSplitter::LineSplitter(LineHandler onLine, TooLongHandler onTooLong, size_t maxLine)
    : onLine_(std::move(onLine)), onTooLong_(std::move(onTooLong)), maxLine_(maxLine) {}

void WebViewProtocol::LineSplitter::Feed(const char* data, size_t size) {
    size_t pos = 0;
    while (pos < size) {
        const char* nl = static_cast<const char*>(std::memchr(data + pos, '\n', size - pos));
        size_t end = nl ? size_t(nl - data) : size;
        if (skipping_) {
            if (nl) skipping_ = false;
        } else if (partial_.size() + (end - pos) > maxLine_) {
            partial_.clear();
            if (onTooLong_) onTooLong_();
            skipping_ = nl == nullptr;
        } else {
            partial_.append(data + pos, end - pos);
            if (nl) {
                std::string line;
                line.swap(partial_);
                if (onLine_) onLine_(line);
            }
        }
        pos = nl ? end + 1 : size;
    }
}

}  // namespace BrelkPlugin::WebView::Native
