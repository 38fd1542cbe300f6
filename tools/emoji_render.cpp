// emoji_render: draws the pictures of a name/emoji list from a vector emoji set.
//
//   emoji_render --set DIR --out DIR [--size N] [--prune] [--check] LIST.tsv
//
// LIST.tsv has a header line, then one entry a line: a name in the first column and an emoji
// (one code point or an emoji sequence, as UTF-8) in the second; further columns are ignored. Two emoji
// joined by '+' draw the second over the first, both filling the square ("🎵+🚫": a crossed-out note).
// The set is a folder of SVG drawings named by their code points (tools/unpack_emoji_set.mjs makes it):
// lower-case hex joined by '-', without the variation selector U+FE0F ("1f431.svg").
// Each entry becomes DIR/<name in lower case>.png: the drawing rendered at N x N pixels, cropped to
// what it draws and scaled to fit the square with a small margin, centred, on a transparent background.
// The drawing is rendered at the final size, so every edge is as sharp as the pixel grid allows.
//
// Every entry is checked before anything is written: a malformed line, a repeated name or an
// emoji the set has no drawing for stops the run with a message naming the entry, and exit code 1.
// With --check the entries are only checked (nothing is drawn). With --prune, PNG files in DIR that
// belong to no entry are removed.

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One emoji of an entry: its code points and the set's drawing of it.
struct Layer {
    std::vector<char32_t> codePoints;
    fs::path drawing;  // the set's SVG file
};

struct Entry {
    int line = 0;
    std::string name;      // as written in the list
    std::string fileStem;  // lower case
    std::string emoji;     // UTF-8
    std::vector<Layer> layers;  // drawn in order, each over the one before
};

struct Options {
    std::string set;
    std::string outDir;
    std::string list;
    int size = 512;
    bool prune = false;
    bool check = false;
};

// Margin left free on each side of the square, as a fraction of its side.
constexpr double kMargin = 0.04;
// Pixels at least this opaque count as drawn when the picture is cropped.
constexpr int kDrawnAlpha = 8;

void Usage() {
    std::cerr << "usage: emoji_render --set DIR --out DIR [--size N] [--prune] [--check] LIST.tsv\n";
}

std::optional<Options> ParseArgs(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--set") {
            const char* v = next();
            if (!v) return std::nullopt;
            o.set = v;
        } else if (a == "--out") {
            const char* v = next();
            if (!v) return std::nullopt;
            o.outDir = v;
        } else if (a == "--size") {
            const char* v = next();
            if (!v) return std::nullopt;
            try {
                size_t used = 0;
                o.size = std::stoi(v, &used);
                if (v[used] != '\0') return std::nullopt;
            } catch (...) {
                return std::nullopt;
            }
            if (o.size < 8 || o.size > 2048) return std::nullopt;
        } else if (a == "--prune") {
            o.prune = true;
        } else if (a == "--check") {
            o.check = true;
        } else if (!a.empty() && a[0] == '-') {
            return std::nullopt;
        } else if (o.list.empty()) {
            o.list = a;
        } else {
            return std::nullopt;
        }
    }
    if (o.set.empty() || o.outDir.empty() || o.list.empty()) return std::nullopt;
    return o;
}

// Decodes UTF-8; returns nothing on a malformed sequence.
std::optional<std::vector<char32_t>> DecodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            return std::nullopt;
        }
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size()) return std::nullopt;
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string CodePointList(const std::vector<char32_t>& cps) {
    std::ostringstream os;
    for (size_t i = 0; i < cps.size(); ++i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%sU+%04X", i ? " " : "", static_cast<unsigned>(cps[i]));
        os << buf;
    }
    return os.str();
}

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    return s.substr(b);
}

bool ValidName(const std::string& n) {
    if (n.empty() || n.size() > 64) return false;
    return std::all_of(n.begin(), n.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Reads the list; prints every problem found and returns nothing if there was one.
std::optional<std::vector<Entry>> ReadList(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "emoji_render: cannot read " << path << "\n";
        return std::nullopt;
    }
    std::vector<Entry> entries;
    std::set<std::string> stems;
    bool ok = true;
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (lineNo == 1) continue;  // header
        std::string line = Trim(raw);
        if (line.empty()) continue;
        std::vector<std::string> cols;
        std::stringstream ss(line);
        std::string col;
        while (std::getline(ss, col, '\t')) cols.push_back(Trim(col));
        auto where = [&] { return path + ":" + std::to_string(lineNo) + ": "; };
        if (cols.size() < 2 || cols[0].empty() || cols[1].empty()) {
            std::cerr << "emoji_render: " << where() << "expected <name><TAB><emoji>, got '" << line << "'\n";
            ok = false;
            continue;
        }
        Entry e;
        e.line = lineNo;
        e.name = cols[0];
        e.emoji = cols[1];
        if (!ValidName(e.name)) {
            std::cerr << "emoji_render: " << where() << "name '" << e.name
                      << "' must be letters, digits or '_' only\n";
            ok = false;
            continue;
        }
        e.fileStem = e.name;
        std::transform(e.fileStem.begin(), e.fileStem.end(), e.fileStem.begin(),
                       [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
        bool layersOk = true;
        std::stringstream parts(e.emoji);
        for (std::string part; std::getline(parts, part, '+');) {
            auto cps = DecodeUtf8(part);
            if (!cps || cps->empty()) {
                layersOk = false;
                break;
            }
            e.layers.push_back({*cps, {}});
        }
        if (!layersOk || e.layers.empty() || e.emoji.back() == '+') {
            std::cerr << "emoji_render: " << where() << "'" << e.name << "': emoji is not valid UTF-8\n";
            ok = false;
            continue;
        }
        if (!stems.insert(e.fileStem).second) {
            std::cerr << "emoji_render: " << where() << "'" << e.name << "' appears more than once\n";
            ok = false;
            continue;
        }
        entries.push_back(std::move(e));
    }
    if (!ok) return std::nullopt;
    if (entries.empty()) {
        std::cerr << "emoji_render: " << path << " has no entries\n";
        return std::nullopt;
    }
    return entries;
}

std::string Describe(const Entry& e) {
    std::string points;
    for (const Layer& l : e.layers) points += (points.empty() ? "" : " + ") + CodePointList(l.codePoints);
    return "'" + e.name + "' (emoji " + e.emoji + " = " + points + ")";
}

// The file name of an emoji's drawing in the set: "1f468-200d-1f469-200d-1f467.svg".
std::string DrawingName(const std::vector<char32_t>& cps) {
    std::string out;
    for (char32_t cp : cps) {
        if (cp == 0xFE0F) continue;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%s%x", out.empty() ? "" : "-", static_cast<unsigned>(cp));
        out += buf;
    }
    return out.empty() ? out : out + ".svg";
}

// Finds each entry's drawing; reports every entry the set lacks.
bool FindDrawings(std::vector<Entry>& entries, const Options& o) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(o.set) / "emoji-set.txt", ec)) {
        std::cerr << "emoji_render: " << o.set << " is not an unpacked emoji set (no emoji-set.txt)\n";
        return false;
    }
    bool ok = true;
    for (Entry& e : entries) {
        for (Layer& l : e.layers) {
            const std::string name = DrawingName(l.codePoints);
            l.drawing = fs::path(o.set) / name;
            if (name.empty() || !fs::is_regular_file(l.drawing, ec)) {
                std::cerr << "emoji_render: " << o.list << ":" << e.line << ": " << Describe(e)
                          << ": the emoji set " << o.set << " has no drawing for "
                          << CodePointList(l.codePoints) << "\n";
                ok = false;
            }
        }
    }
    return ok;
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Renders the drawing so that its whole document fills the viewport; nullptr (reported) on failure.
Surface Render(RsvgHandle* svg, int size, const RsvgRectangle& viewport, const std::string& where) {
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
        std::cerr << "emoji_render: " << where << "out of memory\n";
        return nullptr;
    }
    cairo_t* cr = cairo_create(s.get());
    GError* error = nullptr;
    const bool ok = rsvg_handle_render_document(svg, cr, &viewport, &error);
    cairo_destroy(cr);
    if (!ok) {
        std::cerr << "emoji_render: " << where
                  << "rendering failed: " << (error ? error->message : "unknown error") << "\n";
        if (error) g_error_free(error);
        return nullptr;
    }
    cairo_surface_flush(s.get());
    return s;
}

struct Box {
    int x0, y0, x1, y1;  // inclusive
};

// Bounding box of the pixels that are visibly drawn.
std::optional<Box> DrawnBox(cairo_surface_t* s) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    Box b{w, h, -1, -1};
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x)
            if (static_cast<int>(row[x] >> 24) > kDrawnAlpha) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    }
    if (b.x1 < 0) return std::nullopt;
    return b;
}

// A drawing rendered once to find what it draws, then again, scaled and moved so that this fills the
// square less the margin, centred. nullptr (reported) on failure.
Surface Drawing(const fs::path& drawing, const std::string& where, const Options& o) {
    GError* error = nullptr;
    RsvgHandle* svg = rsvg_handle_new_from_file(drawing.c_str(), &error);
    if (!svg) {
        std::cerr << "emoji_render: " << where << "cannot read the drawing " << drawing.string() << ": "
                  << (error ? error->message : "unknown error") << "\n";
        if (error) g_error_free(error);
        return nullptr;
    }
    struct Unref {
        RsvgHandle* h;
        ~Unref() { g_object_unref(h); }
    } unref{svg};

    const double n = o.size;
    Surface probe = Render(svg, o.size, RsvgRectangle{0, 0, n, n}, where);
    if (!probe) return nullptr;
    const std::optional<Box> box = DrawnBox(probe.get());
    if (!box) {
        std::cerr << "emoji_render: " << where << "the drawing " << drawing.string()
                  << " draws nothing visible\n";
        return nullptr;
    }
    // The drawn part, as fractions of the document's square (pixel edges, not centres).
    const double u0 = box->x0 / n, u1 = (box->x1 + 1) / n, v0 = box->y0 / n, v1 = (box->y1 + 1) / n;
    const double room = n * (1.0 - 2 * kMargin);
    const double side = room / std::max(u1 - u0, v1 - v0);  // the document square's side, in pixels
    const RsvgRectangle viewport{n / 2 - side * (u0 + u1) / 2, n / 2 - side * (v0 + v1) / 2, side, side};
    return Render(svg, o.size, viewport, where);
}

// The entry's picture: its drawings, each fitted to the square, the later ones over the first.
Surface Picture(const Entry& e, const Options& o) {
    const std::string where = o.list + ":" + std::to_string(e.line) + ": " + Describe(e) + ": ";
    Surface picture;
    for (const Layer& l : e.layers) {
        Surface layer = Drawing(l.drawing, where, o);
        if (!layer) return nullptr;
        if (!picture) {
            picture = std::move(layer);
            continue;
        }
        cairo_t* cr = cairo_create(picture.get());
        cairo_set_source_surface(cr, layer.get(), 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(picture.get());
    }
    return picture;
}

bool WritePng(cairo_surface_t* s, const fs::path& target) {
    const fs::path temp = fs::path(target).concat(".tmp");
    const cairo_status_t status = cairo_surface_write_to_png(s, temp.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        std::cerr << "emoji_render: cannot write " << temp.string() << ": " << cairo_status_to_string(status)
                  << "\n";
        std::error_code ec;
        fs::remove(temp, ec);
        return false;
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        std::cerr << "emoji_render: cannot write " << target.string() << ": " << ec.message() << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    auto opts = ParseArgs(argc, argv);
    if (!opts) {
        Usage();
        return 2;
    }
    auto entries = ReadList(opts->list);
    if (!entries || !FindDrawings(*entries, *opts)) {
        std::cerr << "emoji_render: stopped; fix the entries above in " << opts->list << "\n";
        return 1;
    }

    // Render everything first, so that a bad entry leaves the output folder as it was.
    std::vector<std::pair<const Entry*, Surface>> done;
    bool ok = true;
    if (!opts->check) {
        for (const Entry& e : *entries) {
            Surface pic = Picture(e, *opts);
            if (pic)
                done.emplace_back(&e, std::move(pic));
            else
                ok = false;
        }
    }
    if (ok && !opts->check) {
        std::error_code ec;
        fs::create_directories(opts->outDir, ec);
        if (ec) {
            std::cerr << "emoji_render: cannot create " << opts->outDir << ": " << ec.message() << "\n";
            ok = false;
        }
    }
    for (auto& [entry, surface] : done) {
        if (!ok) break;
        ok = WritePng(surface.get(), fs::path(opts->outDir) / (entry->fileStem + ".png"));
    }

    if (ok && opts->prune) {
        std::set<std::string> listed;
        for (const Entry& e : *entries) listed.insert(e.fileStem + ".png");
        std::error_code ec;
        for (const auto& f : fs::directory_iterator(opts->outDir, ec)) {
            if (f.path().extension() == ".png" && !listed.count(f.path().filename().string()))
                fs::remove(f.path(), ec);
        }
    }
    if (!ok) {
        std::cerr << "emoji_render: stopped; fix the entries above in " << opts->list << "\n";
        return 1;
    }
    return 0;
}
