// emoji_render: draws the pictures of a name/emoji list from a colour emoji font.
//
//   emoji_render --font FONT.ttf --out DIR [--size N] [--prune] LIST.tsv
//
// LIST.tsv has a header line, then one entry a line: a name in the first column and an emoji
// (one code point or an emoji sequence, as UTF-8) in the second; further columns are ignored.
// Each entry becomes DIR/<name in lower case>.png: the emoji cropped to its drawn pixels,
// scaled to fit an N x N square with a small margin, centred, on a transparent background.
//
// Every entry is checked before anything is written: a malformed line, a repeated name or an
// emoji the font does not draw stops the run with a message naming the entry, and exit code 1.
// With --prune, PNG files in DIR that belong to no entry are removed.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Entry {
    int line = 0;
    std::string name;       // as written in the list
    std::string fileStem;   // lower case
    std::string emoji;      // UTF-8
    std::vector<char32_t> codePoints;
};

struct Options {
    std::string font;
    std::string outDir;
    std::string list;
    int size = 160;
    bool prune = false;
};

// Margin left free on each side of the square, as a fraction of its side.
constexpr double kMargin = 0.04;

void Usage() {
    std::cerr << "usage: emoji_render --font FONT.ttf --out DIR [--size N] [--prune] LIST.tsv\n";
}

std::optional<Options> ParseArgs(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--font") {
            const char* v = next();
            if (!v) return std::nullopt;
            o.font = v;
        } else if (a == "--out") {
            const char* v = next();
            if (!v) return std::nullopt;
            o.outDir = v;
        } else if (a == "--size") {
            const char* v = next();
            if (!v) return std::nullopt;
            try {
                o.size = std::stoi(v);
            } catch (...) {
                return std::nullopt;
            }
            if (o.size < 8 || o.size > 1024) return std::nullopt;
        } else if (a == "--prune") {
            o.prune = true;
        } else if (!a.empty() && a[0] == '-') {
            return std::nullopt;
        } else if (o.list.empty()) {
            o.list = a;
        } else {
            return std::nullopt;
        }
    }
    if (o.font.empty() || o.outDir.empty() || o.list.empty()) return std::nullopt;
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

// Code points that shape a sequence but draw nothing by themselves.
bool IsJoinerOrSelector(char32_t cp) {
    return cp == 0x200D || cp == 0xFE0E || cp == 0xFE0F || (cp >= 0xE0020 && cp <= 0xE007F) || cp == 0x20E3;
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
        auto cps = DecodeUtf8(e.emoji);
        if (!cps || cps->empty()) {
            std::cerr << "emoji_render: " << where() << "'" << e.name << "': emoji is not valid UTF-8\n";
            ok = false;
            continue;
        }
        e.codePoints = *cps;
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

struct Rgba {
    // Premultiplied, 0..1.
    double r = 0, g = 0, b = 0, a = 0;
};

// A premultiplied float image, so that scaling does not bleed the colour of transparent pixels.
struct Image {
    int w = 0, h = 0;
    std::vector<Rgba> px;
    Rgba& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    const Rgba& at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

std::optional<Image> FromSurface(SDL_Surface* s) {
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!conv) return std::nullopt;
    Image img;
    img.w = conv->w;
    img.h = conv->h;
    img.px.resize(static_cast<size_t>(img.w) * img.h);
    SDL_LockSurface(conv);
    for (int y = 0; y < img.h; ++y) {
        auto* row = static_cast<const uint8_t*>(conv->pixels) + static_cast<size_t>(y) * conv->pitch;
        for (int x = 0; x < img.w; ++x) {
            const uint8_t* p = row + x * 4;
            double a = p[3] / 255.0;
            img.at(x, y) = {p[0] / 255.0 * a, p[1] / 255.0 * a, p[2] / 255.0 * a, a};
        }
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return img;
}

// Bounding box of the pixels that are visibly drawn.
std::optional<SDL_Rect> DrawnBox(const Image& img) {
    int x0 = img.w, y0 = img.h, x1 = -1, y1 = -1;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (img.at(x, y).a > 8.0 / 255.0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return std::nullopt;
    return SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Resamples one axis with a triangle filter widened for downscaling (area-correct both ways).
Image ResampleAxis(const Image& src, int newLen, bool horizontal) {
    const int oldLen = horizontal ? src.w : src.h;
    const int other = horizontal ? src.h : src.w;
    Image dst;
    dst.w = horizontal ? newLen : src.w;
    dst.h = horizontal ? src.h : newLen;
    dst.px.resize(static_cast<size_t>(dst.w) * dst.h);
    const double scale = static_cast<double>(newLen) / oldLen;
    const double support = std::max(1.0, 1.0 / scale);
    for (int i = 0; i < newLen; ++i) {
        const double centre = (i + 0.5) / scale - 0.5;
        const int lo = static_cast<int>(std::floor(centre - support));
        const int hi = static_cast<int>(std::ceil(centre + support));
        std::vector<std::pair<int, double>> weights;
        double total = 0;
        for (int k = lo; k <= hi; ++k) {
            if (k < 0 || k >= oldLen) continue;
            double w = 1.0 - std::abs(k - centre) / support;
            if (w <= 0) continue;
            weights.emplace_back(k, w);
            total += w;
        }
        for (int j = 0; j < other; ++j) {
            Rgba acc;
            for (auto [k, w] : weights) {
                const Rgba& p = horizontal ? src.at(k, j) : src.at(j, k);
                acc.r += p.r * w;
                acc.g += p.g * w;
                acc.b += p.b * w;
                acc.a += p.a * w;
            }
            if (total > 0) {
                acc.r /= total;
                acc.g /= total;
                acc.b /= total;
                acc.a /= total;
            }
            (horizontal ? dst.at(i, j) : dst.at(j, i)) = acc;
        }
    }
    return dst;
}

Image Crop(const Image& src, const SDL_Rect& r) {
    Image out;
    out.w = r.w;
    out.h = r.h;
    out.px.resize(static_cast<size_t>(r.w) * r.h);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) out.at(x, y) = src.at(r.x + x, r.y + y);
    return out;
}

// The emoji cropped, fitted into size x size with a margin, centred.
SDL_Surface* Compose(const Image& glyph, const SDL_Rect& box, int size) {
    Image cropped = Crop(glyph, box);
    const double room = size * (1.0 - 2 * kMargin);
    const double scale = std::min(room / box.w, room / box.h);
    const int w = std::max(1, static_cast<int>(std::lround(box.w * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(box.h * scale)));
    Image scaled = ResampleAxis(ResampleAxis(cropped, w, true), h, false);

    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, 0);
    const int ox = (size - w) / 2;
    const int oy = (size - h) / 2;
    SDL_LockSurface(out);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(out->pixels) + static_cast<size_t>(y + oy) * out->pitch;
        for (int x = 0; x < w; ++x) {
            const Rgba& p = scaled.at(x, y);
            uint8_t* d = row + (x + ox) * 4;
            const double a = std::clamp(p.a, 0.0, 1.0);
            auto chan = [&](double v) {
                return static_cast<uint8_t>(std::lround(std::clamp(a > 0 ? v / a : 0.0, 0.0, 1.0) * 255.0));
            };
            d[0] = chan(p.r);
            d[1] = chan(p.g);
            d[2] = chan(p.b);
            d[3] = static_cast<uint8_t>(std::lround(a * 255.0));
        }
    }
    SDL_UnlockSurface(out);
    return out;
}

std::string Describe(const Entry& e) {
    return "'" + e.name + "' (emoji " + e.emoji + " = " + CodePointList(e.codePoints) + ")";
}

// Renders an entry's emoji at the font's own size. Reports and returns null on failure.
SDL_Surface* RenderEntry(TTF_Font* font, const Entry& e, const std::string& listPath, const std::string& fontPath) {
    std::vector<char32_t> drawn;
    for (char32_t cp : e.codePoints)
        if (!IsJoinerOrSelector(cp)) drawn.push_back(cp);
    auto where = listPath + ":" + std::to_string(e.line) + ": ";
    if (drawn.empty()) {
        std::cerr << "emoji_render: " << where << Describe(e) << " has nothing to draw\n";
        return nullptr;
    }
    for (char32_t cp : drawn) {
        if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
            std::cerr << "emoji_render: " << where << Describe(e) << ": the font " << fontPath
                      << " has no glyph for " << buf << "\n";
            return nullptr;
        }
    }
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = drawn.size() == 1 ? TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(drawn[0]), white)
                                       : TTF_RenderUTF8_Blended(font, e.emoji.c_str(), white);
    if (!s) {
        std::cerr << "emoji_render: " << where << Describe(e) << ": rendering failed: " << TTF_GetError() << "\n";
        return nullptr;
    }
    // A sequence the font has no single picture for comes out as several pictures side by side.
    if (s->w > s->h * 3 / 2) {
        std::cerr << "emoji_render: " << where << Describe(e) << ": the font " << fontPath
                  << " has no single picture for this sequence\n";
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    auto opts = ParseArgs(argc, argv);
    if (!opts) {
        Usage();
        return 2;
    }
    auto entries = ReadList(opts->list);
    if (!entries) return 1;

    if (TTF_Init() != 0) {
        std::cerr << "emoji_render: TTF_Init failed: " << TTF_GetError() << "\n";
        return 1;
    }
    // A colour bitmap font has fixed sizes; SDL_ttf picks the strike nearest to the size asked.
    TTF_Font* font = TTF_OpenFont(opts->font.c_str(), 109);
    if (!font) {
        std::cerr << "emoji_render: cannot open the font " << opts->font << ": " << TTF_GetError() << "\n";
        return 1;
    }

    // Render everything first, so that a bad entry leaves the output folder as it was.
    struct Done {
        const Entry* entry;
        SDL_Surface* surface;
    };
    std::vector<Done> done;
    bool ok = true;
    for (const Entry& e : *entries) {
        SDL_Surface* glyph = RenderEntry(font, e, opts->list, opts->font);
        if (!glyph) {
            ok = false;
            continue;
        }
        auto img = FromSurface(glyph);
        SDL_FreeSurface(glyph);
        std::optional<SDL_Rect> box = img ? DrawnBox(*img) : std::nullopt;
        if (!box) {
            std::cerr << "emoji_render: " << opts->list << ":" << e.line << ": " << Describe(e)
                      << " draws nothing visible in the font " << opts->font << "\n";
            ok = false;
            continue;
        }
        SDL_Surface* pic = Compose(*img, *box, opts->size);
        if (!pic) {
            std::cerr << "emoji_render: out of memory\n";
            ok = false;
            continue;
        }
        done.push_back({&e, pic});
    }
    TTF_CloseFont(font);

    if (ok) {
        std::error_code ec;
        fs::create_directories(opts->outDir, ec);
        if (ec) {
            std::cerr << "emoji_render: cannot create " << opts->outDir << ": " << ec.message() << "\n";
            ok = false;
        }
    }
    std::set<std::string> written;
    for (auto& d : done) {
        if (ok) {
            const fs::path target = fs::path(opts->outDir) / (d.entry->fileStem + ".png");
            const fs::path temp = fs::path(opts->outDir) / (d.entry->fileStem + ".png.tmp");
            if (IMG_SavePNG(d.surface, temp.c_str()) != 0) {
                std::cerr << "emoji_render: cannot write " << temp << ": " << IMG_GetError() << "\n";
                ok = false;
            } else {
                std::error_code ec;
                fs::rename(temp, target, ec);
                if (ec) {
                    std::cerr << "emoji_render: cannot write " << target << ": " << ec.message() << "\n";
                    ok = false;
                } else {
                    written.insert(target.filename().string());
                }
            }
        }
        SDL_FreeSurface(d.surface);
    }
    TTF_Quit();

    if (ok && opts->prune) {
        std::error_code ec;
        for (const auto& f : fs::directory_iterator(opts->outDir, ec)) {
            if (f.path().extension() == ".png" && !written.count(f.path().filename().string()))
                fs::remove(f.path(), ec);
        }
    }
    if (!ok) {
        std::cerr << "emoji_render: stopped; fix the entries above in " << opts->list << "\n";
        return 1;
    }
    return 0;
}
