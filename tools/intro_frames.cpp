// intro_frames: draws the frames of the game's intro clip, and its last frame as a full-size picture.
//
//   intro_frames --emoji FONT.ttf --letters BOLD.ttf --tagline REGULAR.ttf --out DIR
//                [--width W] [--fps N] [--poster FILE] [--poster-width W]
//                [--background RRGGBB] [--palette RRGGBB,RRGGBB,...]
//
// The clip is laid out on the game's 1080 x 1920 design screen and drawn at W x (W * 16 / 9) pixels:
// the home screen's soft background colour (plain: the game draws the background's bubbles over the
// clip, where they are on the screen it plays on, which may be wider than the clip), the owl (from the
// colour emoji font) hopping in from the left and landing in the middle, then the letters of "Lexmora" popping in one by one, each in the next colour of
// the palette, and last the tagline fading in. Writes DIR/0001.png, DIR/0002.png, ... (kSeconds * N
// frames), DIR/events.tsv (what happens when: "land" for each landing of the owl, "letter" for each
// letter, "tagline"; a time in seconds and an index a line, for the sound track), and with --poster the
// last frame at --poster-width pixels across.
//
// Exit code 1 with a message when a font cannot be read or a file cannot be written.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kSeconds = 2.5;
constexpr double kDesignW = 1080, kDesignH = 1920;
constexpr double kPi = 3.14159265358979;

// ---------------------------------------------------------------------------------------------------------
// The timeline, in seconds, and the layout, in design units (y from the top).

constexpr const char* kName = "Lexmora";
constexpr const char* kTagline = "Find the hidden words!";
constexpr const char* kOwl = "\xF0\x9F\xA6\x89";  // U+1F989 owl

// Where the owl stands at the end: the mascot's place on the splash screen.
constexpr double kOwlX = 540, kOwlGround = 840 + 320;  // centre x, and the bottom of its 640-unit box
constexpr double kOwlSize = 640;
struct Hop {
    double start, end;  // seconds
    double fromX, toX;  // centre x
    double height;      // of the arc
};
constexpr Hop kHops[] = {
    {0.06, 0.40, -330, 90, 300},
    {0.40, 0.74, 90, 360, 200},
    {0.74, 1.08, 360, kOwlX, 120},
};
constexpr double kSquashSeconds = 0.12;  // after each landing

constexpr double kNameY = 1380, kNameSize = 200;  // centre line and font size of the name
constexpr double kLetterFirst = 1.12, kLetterStep = 0.11, kLetterPop = 0.25;
constexpr double kTaglineY = 1550, kTaglineSize = 60;
constexpr double kTaglineFrom = 2.02, kTaglineTo = 2.30;
constexpr double kOutline = 7;  // the letters' dark rim


double Clamp01(double v) {
    return std::min(1.0, std::max(0.0, v));
}
double EaseOutBack(double x) {
    const double c1 = 1.70158, c3 = c1 + 1;
    return 1 + c3 * std::pow(x - 1, 3) + c1 * std::pow(x - 1, 2);
}
double EaseInOut(double x) {
    return x * x * (3 - 2 * x);
}

// ---------------------------------------------------------------------------------------------------------

struct Options {
    std::string emoji, letters, tagline, out, poster;
    int width = 540, fps = 30, posterWidth = 1080;
    SDL_Color background{0xFF, 0xD5, 0x4F, 255};
    std::vector<SDL_Color> palette;
};

void Usage() {
    std::cerr << "usage: intro_frames --emoji FONT.ttf --letters BOLD.ttf --tagline REGULAR.ttf --out DIR\n"
                 "                    [--width W] [--fps N] [--poster FILE] [--poster-width W]\n"
                 "                    [--background RRGGBB] [--palette RRGGBB,RRGGBB,...]\n";
}

std::optional<SDL_Color> ParseColour(const std::string& hex) {
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return std::nullopt;
    unsigned long v = std::stoul(hex, nullptr, 16);
    return SDL_Color{Uint8(v >> 16), Uint8(v >> 8), Uint8(v), 255};
}

std::optional<Options> ParseArgs(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return std::nullopt;
        std::string v = argv[++i];
        auto number = [&](int& out, int lo, int hi) {
            try {
                size_t used = 0;
                out = std::stoi(v, &used);
                return used == v.size() && out >= lo && out <= hi;
            } catch (...) {
                return false;
            }
        };
        if (a == "--emoji")
            o.emoji = v;
        else if (a == "--letters")
            o.letters = v;
        else if (a == "--tagline")
            o.tagline = v;
        else if (a == "--out")
            o.out = v;
        else if (a == "--poster")
            o.poster = v;
        else if (a == "--width") {
            if (!number(o.width, 90, 2160) || o.width % 18 != 0)
                return std::nullopt;  // even height, exact 9:16
        } else if (a == "--poster-width") {
            if (!number(o.posterWidth, 90, 2160) || o.posterWidth % 18 != 0) return std::nullopt;
        } else if (a == "--fps") {
            if (!number(o.fps, 1, 120)) return std::nullopt;
        } else if (a == "--background") {
            auto c = ParseColour(v);
            if (!c) return std::nullopt;
            o.background = *c;
        } else if (a == "--palette") {
            std::stringstream ss(v);
            std::string part;
            while (std::getline(ss, part, ',')) {
                auto c = ParseColour(part);
                if (!c) return std::nullopt;
                o.palette.push_back(*c);
            }
        } else {
            return std::nullopt;
        }
    }
    if (o.emoji.empty() || o.letters.empty() || o.tagline.empty() || o.out.empty()) return std::nullopt;
    if (o.palette.empty()) o.palette = {{0xFF, 0xB7, 0x4D, 255}};
    return o;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A copy of the surface in ARGB8888, cut to its drawn (non-transparent) pixels.
SurfacePtr Cropped(SDL_Surface* s) {
    SurfacePtr conv(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!conv) return nullptr;
    int x0 = conv->w, y0 = conv->h, x1 = -1, y1 = -1;
    for (int y = 0; y < conv->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(conv->pixels) + y * conv->pitch);
        for (int x = 0; x < conv->w; ++x)
            if ((row[x] >> 24) > 8) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    }
    if (x1 < 0) return nullptr;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, x1 - x0 + 1, y1 - y0 + 1, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    SDL_Rect src{x0, y0, out->w, out->h};
    SDL_SetSurfaceBlendMode(conv.get(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(conv.get(), &src, out.get(), nullptr);
    return out;
}

// A letter in its colour with a dark rim, at the font's size; and how far the pen moves after it.
struct Letter {
    SurfacePtr picture;
    double advance = 0;
    double offsetX = 0, offsetY = 0;  // of the picture's top-left from the pen at the top of the line
};

std::optional<Letter> MakeLetter(TTF_Font* font, char c, SDL_Color fill, std::string& error) {
    const SDL_Color rim{0x4E, 0x34, 0x2E, 255};
    char text[2] = {c, 0};
    TTF_SetFontOutline(font, int(kOutline));
    SurfacePtr back(TTF_RenderUTF8_Blended(font, text, rim));
    TTF_SetFontOutline(font, 0);
    SurfacePtr front(TTF_RenderUTF8_Blended(font, text, fill));
    if (!back || !front) {
        error = std::string("couldn't draw the letter ") + c + ": " + TTF_GetError();
        return std::nullopt;
    }
    SDL_SetSurfaceBlendMode(front.get(), SDL_BLENDMODE_BLEND);
    SDL_Rect at{int(kOutline), int(kOutline), front->w, front->h};
    SDL_BlitSurface(front.get(), nullptr, back.get(), &at);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics(font, Uint16(c), &minx, &maxx, &miny, &maxy, &advance);
    Letter l;
    l.picture.reset(SDL_ConvertSurfaceFormat(back.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    l.advance = advance;
    l.offsetX = -kOutline;
    l.offsetY = -kOutline;
    return l;
}

struct Texture {
    SDL_Texture* t = nullptr;
    int w = 0, h = 0;
};

class Painter {
public:
    Painter(const Options& o, SDL_Surface* owl, std::vector<Letter>& letters, SDL_Surface* tagline)
        : o_(o), owl_(owl), letters_(letters), tagline_(tagline) {
        double width = 0;
        for (auto& l : letters_) width += l.advance;
        nameLeft_ = (kDesignW - width) / 2;
    }

    // Draws the clip at time t into a surface width pixels across; false with the reason in error.
    bool Draw(double t, SDL_Surface* target, std::string& error) {
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
        if (!r) {
            error = std::string("no software renderer: ") + SDL_GetError();
            return false;
        }
        scale_ = target->w / kDesignW;
        auto tex = [&](SDL_Surface* s) {
            Texture t{SDL_CreateTextureFromSurface(r, s), s->w, s->h};
            SDL_SetTextureBlendMode(t.t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t.t, SDL_ScaleModeLinear);
            return t;
        };
        // The home screen's background: its family colour, most of the way to white.
        SDL_Color bg = o_.background;
        auto tint = [](Uint8 v) { return Uint8(std::lround(v + (255 - v) * 0.82)); };
        SDL_SetRenderDrawColor(r, tint(bg.r), tint(bg.g), tint(bg.b), 255);
        SDL_RenderClear(r);

        DrawOwl(r, tex(owl_), t);
        for (size_t i = 0; i < letters_.size(); ++i) DrawLetter(r, tex(letters_[i].picture.get()), i, t);
        double fade = EaseInOut(Clamp01((t - kTaglineFrom) / (kTaglineTo - kTaglineFrom)));
        if (fade > 0) {
            Texture tag = tex(tagline_);
            SDL_SetTextureAlphaMod(tag.t, Uint8(std::lround(fade * 255)));
            Put(r, tag, kDesignW / 2, kTaglineY, tag.w, tag.h, 0);
            SDL_DestroyTexture(tag.t);
        }
        SDL_RenderPresent(r);
        SDL_DestroyRenderer(r);  // its textures go with it
        return true;
    }

    static std::vector<std::pair<double, std::string>> Events(size_t letters) {
        std::vector<std::pair<double, std::string>> e;
        int k = 0;
        for (auto& h : kHops) e.push_back({h.end, "land\t" + std::to_string(k++)});
        for (size_t i = 0; i < letters; ++i) e.push_back({LetterStart(i), "letter\t" + std::to_string(i)});
        e.push_back({kTaglineFrom, "tagline\t0"});
        return e;
    }

private:
    static double LetterStart(size_t i) { return kLetterFirst + kLetterStep * double(i); }

    // Draws a texture with its centre at x, y (design units) at w x h design units, turned by degrees.
    void Put(SDL_Renderer* r, const Texture& t, double x, double y, double w, double h, double degrees) {
        SDL_FRect dst{float((x - w / 2) * scale_), float((y - h / 2) * scale_), float(w * scale_),
                      float(h * scale_)};
        SDL_RenderCopyExF(r, t.t, nullptr, &dst, degrees, nullptr, SDL_FLIP_NONE);
    }

    void DrawOwl(SDL_Renderer* r, const Texture& owl, double t) {
        double fit = kOwlSize / std::max(owl.w, owl.h);
        double w = owl.w * fit, h = owl.h * fit;
        double x = kHops[0].fromX, lift = 0, sx = 1, sy = 1, lean = 0;
        bool placed = false;
        for (const Hop& hop : kHops) {
            if (t < hop.start || placed) continue;
            if (t < hop.end) {
                double u = (t - hop.start) / (hop.end - hop.start);
                x = hop.fromX + (hop.toX - hop.fromX) * EaseInOut(u);
                lift = hop.height * 4 * u * (1 - u);
                sy = 1.06, sx = 0.96;
                lean = 7 * std::sin(kPi * u);
                placed = true;
            } else {
                x = hop.toX;
                double since = t - hop.end;
                if (since < kSquashSeconds) {
                    double q = std::sin(kPi * since / kSquashSeconds);
                    sy = 1 - 0.14 * q, sx = 1 + 0.10 * q;
                }
            }
        }
        // Standing on the ground line, squashed and stretched from its feet.
        double dh = h * sy, dw = w * sx;
        Put(r, owl, x, kOwlGround - lift - dh / 2, dw, dh, lean);
    }

    void DrawLetter(SDL_Renderer* r, const Texture& tex, size_t i, double t) {
        double u = (t - LetterStart(i)) / kLetterPop;
        if (u <= 0) return;
        double s = u >= 1 ? 1 : std::max(0.0, EaseOutBack(u));
        double pen = nameLeft_;
        for (size_t k = 0; k < i; ++k) pen += letters_[k].advance;
        const Letter& l = letters_[i];
        double cx = pen + l.offsetX + tex.w / 2.0;
        double cy = kNameY - nameHeight() / 2 + l.offsetY + tex.h / 2.0;
        // Each letter grows from its own centre, with a small wobble as it lands.
        double wobble = u < 1 ? 6 * std::sin(u * 2 * kPi) * (1 - u) : 0;
        Put(r, tex, cx, cy, tex.w * s, tex.h * s, wobble);
    }

    double nameHeight() const { return letters_.empty() ? 0 : letters_[0].picture->h - 2 * kOutline; }

    const Options& o_;
    SDL_Surface* owl_;
    std::vector<Letter>& letters_;
    SDL_Surface* tagline_;
    double nameLeft_ = 0;
    double scale_ = 1;
};

bool WritePng(SDL_Surface* s, const fs::path& file, std::string& error) {
    // Opaque RGB: the encoder takes no alpha.
    SurfacePtr rgb(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0));
    if (!rgb || IMG_SavePNG(rgb.get(), file.string().c_str()) != 0) {
        error = "couldn't write " + file.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

int Run(const Options& o) {
    std::string error;
    auto fail = [&](const std::string& why) {
        std::cerr << "intro_frames: " << why << "\n";
        return 1;
    };
    TTF_Font* emoji = TTF_OpenFont(o.emoji.c_str(), 109);  // the colour emoji font's one bitmap size
    if (!emoji) return fail("couldn't open the emoji font " + o.emoji + ": " + TTF_GetError());
    SurfacePtr owlRaw(TTF_RenderUTF8_Blended(emoji, kOwl, SDL_Color{255, 255, 255, 255}));
    TTF_CloseFont(emoji);
    SurfacePtr owl = owlRaw ? Cropped(owlRaw.get()) : nullptr;
    if (!owl) return fail("the emoji font " + o.emoji + " does not draw the owl");

    TTF_Font* bold = TTF_OpenFont(o.letters.c_str(), int(kNameSize));
    if (!bold) return fail("couldn't open the letters' font " + o.letters + ": " + TTF_GetError());
    std::vector<Letter> letters;
    for (size_t i = 0; kName[i]; ++i) {
        auto l = MakeLetter(bold, kName[i], o.palette[i % o.palette.size()], error);
        if (!l) break;
        letters.push_back(std::move(*l));
    }
    TTF_CloseFont(bold);
    if (!error.empty()) return fail(error);

    TTF_Font* regular = TTF_OpenFont(o.tagline.c_str(), int(kTaglineSize));
    if (!regular) return fail("couldn't open the tagline's font " + o.tagline + ": " + TTF_GetError());
    SurfacePtr tagline(TTF_RenderUTF8_Blended(regular, kTagline, SDL_Color{0x21, 0x21, 0x21, 255}));
    TTF_CloseFont(regular);
    if (!tagline) return fail(std::string("couldn't draw the tagline: ") + TTF_GetError());

    std::error_code ec;
    fs::create_directories(o.out, ec);
    if (!fs::is_directory(o.out)) return fail("couldn't make the folder " + o.out);

    Painter painter(o, owl.get(), letters, tagline.get());
    const int height = o.width * 16 / 9;
    const int frames = int(std::lround(kSeconds * o.fps));
    SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, o.width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!canvas) return fail("out of memory");
    for (int i = 0; i < frames; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%04d.png", i + 1);
        if (!painter.Draw(double(i) / o.fps, canvas.get(), error) ||
            !WritePng(canvas.get(), fs::path(o.out) / name, error))
            return fail(error);
    }
    {
        std::ofstream events(fs::path(o.out) / "events.tsv");
        for (auto& [t, what] : Painter::Events(letters.size())) events << t << "\t" << what << "\n";
        if (!events) return fail("couldn't write " + (fs::path(o.out) / "events.tsv").string());
    }
    if (!o.poster.empty()) {
        SurfacePtr big(SDL_CreateRGBSurfaceWithFormat(0, o.posterWidth, o.posterWidth * 16 / 9, 32,
                                                      SDL_PIXELFORMAT_ARGB8888));
        if (!big) return fail("out of memory");
        if (!painter.Draw(double(frames - 1) / o.fps, big.get(), error) ||
            !WritePng(big.get(), o.poster, error))
            return fail(error);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto options = ParseArgs(argc, argv);
    if (!options) {
        Usage();
        return 2;
    }
    if (SDL_Init(0) != 0 || TTF_Init() != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        std::cerr << "intro_frames: SDL did not start: " << SDL_GetError() << "\n";
        return 1;
    }
    int code = Run(*options);
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    return code;
}
