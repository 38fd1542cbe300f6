#include "backends/sdl/DrawListRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <list>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backends/sdl/TtfFonts.h"
#include "engine/Log.h"
#include "engine/PictureHeader.h"
#include "engine/Resources.h"
#include "engine/ui/TextLayout.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kEmojiStrike = TtfFonts::kEmojiStrike;
constexpr size_t kDiscCacheLimit = 128;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

struct TextureDeleter {
    void operator()(SDL_Texture* t) const {
        if (t) SDL_DestroyTexture(t);
    }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// A picture and its smaller copies, each half the size of the one before (down to kSmallestLevel): drawn
// small, a picture is taken from the copy nearest above the size drawn, so that its fine lines average out
// instead of breaking into jagged pixels. Copies that have not been drawn from for a while are let go of
// (Trim), so a picture shown at one size keeps one copy of that size; a copy needed again is made again
// from the file.
struct Picture {
    struct Level {
        TexturePtr texture;  // empty: let go of (or not made)
        int width = 0, height = 0;
        uint64_t drawn = 0;  // the Draw call that last drew from it
    };
    std::vector<Level> levels;             // every size of the chain; empty: missing or unreadable (logged)
    int width = 0, height = 0;             // of the file
    size_t bytes = 0;                      // of the pixels of the copies kept
    uint64_t drawn = 0;                    // the Draw call that last drew it
    std::list<std::string>::iterator pos;  // in the order of use

    // The copy for a picture drawn w x h target pixels.
    size_t IndexFor(float w, float h) const {
        size_t i = 0;
        while (i + 1 < levels.size() && levels[i + 1].width >= w && levels[i + 1].height >= h) ++i;
        return i;
    }
    static size_t BytesOf(const Level& l) { return size_t(l.width) * size_t(l.height) * 4; }
};

// Pictures are made no smaller than this many pixels a side.
constexpr int kSmallestLevel = 16;
// While frames keep coming, the copies of pictures not drawn from in this many Draw calls are let go of.
constexpr uint64_t kTrimEveryDraws = 120;

// A copy of an RGBA32 surface at half its size (rounded up), each pixel the average of the two by two it
// covers, averaged by coverage so that see-through pixels lend no colour to their neighbours.
SDL_Surface* HalfSize(SDL_Surface* src) {
    const int w = std::max(1, (src->w + 1) / 2), h = std::max(1, (src->h + 1) / 2);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!dst) return nullptr;
    const auto* in = static_cast<const Uint8*>(src->pixels);
    auto* out = static_cast<Uint8*>(dst->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const int sx = std::min(2 * x + dx, src->w - 1), sy = std::min(2 * y + dy, src->h - 1);
                    const Uint8* p = in + size_t(sy) * size_t(src->pitch) + size_t(sx) * 4;
                    r += p[0] * p[3];
                    g += p[1] * p[3];
                    b += p[2] * p[3];
                    a += p[3];
                    ++n;
                }
            Uint8* q = out + size_t(y) * size_t(dst->pitch) + size_t(x) * 4;
            q[0] = Uint8(a ? (r + a / 2) / a : 0);
            q[1] = Uint8(a ? (g + a / 2) / a : 0);
            q[2] = Uint8(a ? (b + a / 2) / a : 0);
            q[3] = Uint8((a + n / 2) / n);
        }
    return dst;
}

// The texture of a playing video: made once per stream, its pixels replaced when a new frame comes.
struct StreamTexture {
    TexturePtr texture;
    int width = 0, height = 0;
    uint64_t serial = 0;  // of the frame uploaded
    uint64_t drawn = 0;   // the Draw call that last used it
};

struct WordTexture {
    TexturePtr texture;
    int width = 0, height = 0;  // of the texture, in pixels (before the emoji scale)
};

size_t BytesOf(const WordTexture& w) {
    return w.texture ? size_t(w.width) * size_t(w.height) * 4 : 0;
}

enum FontSlot { kRegular = 0, kBold = 1, kEmoji = 2 };

}  // namespace

struct DrawListRenderer::Impl {
    SDL_Renderer* renderer;
    TtfFonts fonts;

    // Word textures by key, least recently used at the back.
    std::list<std::string> wordOrder;
    struct WordEntry {
        WordTexture tex;
        std::list<std::string>::iterator pos;
    };
    std::unordered_map<std::string, WordEntry> words;
    size_t wordBytes = 0;

    // Pictures by resource path; those with pixels also in pictureOrder, least recently used at the back.
    std::unordered_map<std::string, Picture> pictures;
    std::list<std::string> pictureOrder;
    size_t pictureBytes = 0;
    uint64_t bundleGeneration = 0;  // Resources::BundleGeneration when the bundled pictures were last checked
    std::unordered_map<uint64_t, StreamTexture> streams;  // by VideoFrame::stream
    uint64_t draws = 0;
    std::map<std::pair<int, Uint32>, TexturePtr> discs;  // by radius and colour
    Stats stats;

    // The transform of this frame: list coordinates (y up) to target pixels (y down).
    float ox = 0, oy = 0, sx = 1, sy = 1, screenH = 0;
    float textScale = 1;

    Impl(SDL_Renderer* r, FontPaths p) : renderer(r), fonts(std::move(p)) {
        // The engine draws pictures from PNG; JPEG where a download brings one.
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    }

    ~Impl() {
        words.clear();
        pictures.clear();
        streams.clear();
        discs.clear();
    }

    // ---------------------------------------------------------------------------------------------
    // Coordinates

    SDL_FPoint P(Vector2 p) const { return {ox + p.x * sx, oy + (screenH - p.y) * sy}; }
    SDL_FRect R(const Rect& r) const {
        return {ox + r.x * sx, oy + (screenH - r.y - r.height) * sy, r.width * sx, r.height * sy};
    }

    // A word in a font and colour (opaque; alpha is applied when drawn), on transparent; cached. Drawing
    // it then needs no colour modulation, which is the slow path of the software renderer.
    const WordTexture* Word(FontSlot slot, int px, TTF_Font* font, const std::string& text, SDL_Color colour) {
        if (slot == kEmoji) colour = {255, 255, 255, 255};  // pictures keep their own colours
        char style[32];
        std::snprintf(style, sizeof style, "%d|%d|%02x%02x%02x|", int(slot), slot == kEmoji ? kEmojiStrike : px,
                      colour.r, colour.g, colour.b);
        std::string key = style + text;
        if (auto it = words.find(key); it != words.end()) {
            wordOrder.splice(wordOrder.begin(), wordOrder, it->second.pos);
            return it->second.tex.texture ? &it->second.tex : nullptr;
        }
        WordTexture wt;
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255});
        ++stats.textRendered;
        if (s) {
            wt.texture.reset(SDL_CreateTextureFromSurface(renderer, s));
            wt.width = s->w;
            wt.height = s->h;
            SDL_FreeSurface(s);
            if (wt.texture) {
                SDL_SetTextureBlendMode(wt.texture.get(), SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(wt.texture.get(), SDL_ScaleModeLinear);
            }
        }
        wordOrder.push_front(key);
        auto& entry = words[key];
        entry.tex = std::move(wt);
        entry.pos = wordOrder.begin();
        wordBytes += BytesOf(entry.tex);
        // The least recently drawn go first; the one asked for (at the front) stays.
        while ((words.size() > kTextCacheLimit || wordBytes > kTextCacheBytes) && words.size() > 1) {
            auto old = words.find(wordOrder.back());
            wordBytes -= BytesOf(old->second.tex);
            words.erase(old);
            wordOrder.pop_back();
        }
        auto it = words.find(key);
        return it != words.end() && it->second.tex.texture ? &it->second.tex : nullptr;
    }

    // ---------------------------------------------------------------------------------------------
    // Pictures

    // The picture at a resource path, decoded: from a loaded asset bundle's bytes or from its file;
    // nullptr when there is none or it can't be read (logged). where: what it was read from. A picture
    // from outside the program (a bundle's, one made at run time) is decoded only when its stated size
    // is within PictureHeader's limit.
    static SDL_Surface* LoadPicture(const std::string& path, std::string& where) {
        if (Resources::IsBundlePath(path)) {
            where = path;
            auto bytes = Resources::LoadBundled(path);
            if (!bytes) {
                Debug::LogError("No picture " + path + " (no loaded bundle has it)");
                return nullptr;
            }
            if (std::string why = PictureHeader::Check(*bytes); !why.empty()) {
                Debug::LogError("The picture " + path + " is not drawn: " + why);
                return nullptr;
            }
            SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
            SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
            if (!s) Debug::LogError("Couldn't read the picture " + path + ": " + IMG_GetError());
            return s;
        }
        auto file = Resources::FindImage(path);
        if (!file) {
            Debug::LogError("No picture " + path + " (looked for .png and .jpg in the content folders)");
            return nullptr;
        }
        where = file->string();
        if (Resources::IsRuntimeImage(path))
            if (std::string why = PictureHeader::CheckFile(*file); !why.empty()) {
                Debug::LogError("The picture " + where + " is not drawn: " + why);
                return nullptr;
            }
        SDL_Surface* s = IMG_Load(where.c_str());
        if (!s) Debug::LogError("Couldn't read the picture " + where + ": " + IMG_GetError());
        return s;
    }

    // Pictures of bundles go when a bundle is loaded or unloaded: they may have changed or gone.
    void ForgetBundledPictures() {
        const uint64_t generation = Resources::BundleGeneration();
        if (generation == bundleGeneration) return;
        bundleGeneration = generation;
        for (auto it = pictures.begin(); it != pictures.end();) {
            if (!Resources::IsBundlePath(it->first)) {
                ++it;
                continue;
            }
            if (it->second.bytes > 0) {
                pictureBytes -= it->second.bytes;
                pictureOrder.erase(it->second.pos);
            }
            it = pictures.erase(it);
        }
    }

    // Makes the copies of the picture that are missing and wanted (all of them when wanted is empty) from
    // its file; returns the bytes added. Logged when the file can't be read.
    size_t MakeLevels(const std::string& path, Picture& pic, const std::vector<bool>& wanted) {
        std::string file;
        SDL_Surface* loaded = LoadPicture(path, file);
        if (!loaded) return 0;
        SDL_Surface* level = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!level) {
            Debug::LogError("Couldn't convert the picture " + file + ": " + SDL_GetError());
            return 0;
        }
        const bool first = pic.levels.empty();
        if (first) {
            pic.width = level->w;
            pic.height = level->h;
        }
        size_t added = 0;
        for (size_t i = 0; level; ++i) {
            if (first) {
                Picture::Level l;
                l.width = level->w;
                l.height = level->h;
                pic.levels.push_back(std::move(l));
            }
            if (i >= pic.levels.size()) {
                SDL_FreeSurface(level);
                break;
            }
            Picture::Level& l = pic.levels[i];
            if (!l.texture && (wanted.empty() || (i < wanted.size() && wanted[i]))) {
                l.texture.reset(SDL_CreateTextureFromSurface(renderer, level));
                if (!l.texture) {
                    Debug::LogError("Couldn't make a texture of " + file + ": " + SDL_GetError());
                } else {
                    SDL_SetTextureBlendMode(l.texture.get(), SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(l.texture.get(), SDL_ScaleModeLinear);
                    added += Picture::BytesOf(l);
                }
            }
            bool more = level->w / 2 >= kSmallestLevel && level->h / 2 >= kSmallestLevel;
            if (!wanted.empty()) {
                more = false;
                for (size_t k = i + 1; k < wanted.size(); ++k) more = more || (wanted[k] && !pic.levels[k].texture);
            }
            SDL_Surface* next = more ? HalfSize(level) : nullptr;
            SDL_FreeSurface(level);
            level = next;
        }
        ++stats.picturesLoaded;
        return added;
    }

    Picture& PictureFor(const std::string& path) {
        ForgetBundledPictures();
        auto it = pictures.find(path);
        if (it != pictures.end()) {
            if (it->second.bytes > 0) pictureOrder.splice(pictureOrder.begin(), pictureOrder, it->second.pos);
            return it->second;
        }
        Picture pic;
        pic.bytes = MakeLevels(path, pic, {});
        if (pic.bytes == 0) pic.levels.clear();
        auto& entry = pictures.emplace(path, std::move(pic)).first->second;
        if (entry.bytes > 0) {
            pictureOrder.push_front(path);
            entry.pos = pictureOrder.begin();
            pictureBytes += entry.bytes;
            KeepPicturesWithinBudget();
        }
        return entry;
    }

    void KeepPicturesWithinBudget() {
        // The least recently drawn go first; the one asked for (at the front) stays.
        while (pictureBytes > kPictureCacheBytes && pictureOrder.size() > 1) {
            auto old = pictures.find(pictureOrder.back());
            pictureBytes -= old->second.bytes;
            pictures.erase(old);
            pictureOrder.pop_back();
        }
    }

    // The texture of the copy of the picture for w x h target pixels, made again when it was let go of.
    SDL_Texture* LevelFor(const std::string& path, Picture& pic, float w, float h) {
        const size_t i = pic.IndexFor(w, h);
        if (!pic.levels[i].texture) {
            std::vector<bool> wanted(pic.levels.size(), false);
            wanted[i] = true;
            const size_t added = MakeLevels(path, pic, wanted);
            pic.bytes += added;
            pictureBytes += added;
            if (!pic.levels[i].texture) return nullptr;
        }
        pic.levels[i].drawn = draws;
        pic.drawn = draws;
        return pic.levels[i].texture.get();
    }

    // Lets go of the copies of pictures not drawn from since the Draw call since (keeping the copy each
    // picture was drawn from last).
    void TrimPictures(uint64_t since) {
        for (auto& [path, pic] : pictures)
            for (Picture::Level& l : pic.levels) {
                if (!l.texture || l.drawn >= since || l.drawn == pic.drawn) continue;
                const size_t b = Picture::BytesOf(l);
                l.texture.reset();
                pic.bytes -= b;
                pictureBytes -= b;
            }
    }

    // The texture showing a video frame, updated when the frame is newer than the one it shows.
    SDL_Texture* FrameTexture(const VideoFrame& frame) {
        StreamTexture& st = streams[frame.stream];
        st.drawn = draws;
        if (!st.texture || st.width != frame.width || st.height != frame.height) {
            st.texture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height));
            st.width = frame.width;
            st.height = frame.height;
            st.serial = 0;
            if (!st.texture) {
                Debug::LogError(std::string("Couldn't make a video texture: ") + SDL_GetError());
                return nullptr;
            }
            SDL_SetTextureBlendMode(st.texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(st.texture.get(), SDL_ScaleModeLinear);
        }
        if (st.serial != frame.serial) {
            SDL_UpdateTexture(st.texture.get(), nullptr, frame.pixels.data(), frame.width * 4);
            st.serial = frame.serial;
            ++stats.videoUploads;
        }
        return st.texture.get();
    }

    // Lets go of the textures of streams not drawn in this call.
    void DropUnusedStreams() {
        for (auto it = streams.begin(); it != streams.end();)
            it = it->second.drawn == draws ? std::next(it) : streams.erase(it);
    }

    // ---------------------------------------------------------------------------------------------
    // Shapes

    // A disc of the radius and colour (opaque; alpha is applied when drawn) with a soft edge, for rounded
    // corners. Made in its colour so that drawing it needs no colour modulation.
    SDL_Texture* Disc(int r, SDL_Color colour) {
        Uint32 rgb = Uint32(colour.r) << 16 | Uint32(colour.g) << 8 | colour.b;
        auto key = std::make_pair(r, rgb);
        if (auto it = discs.find(key); it != discs.end()) return it->second.get();
        if (discs.size() >= kDiscCacheLimit) discs.clear();
        int d = 2 * r;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, d, d, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return nullptr;
        constexpr int kSub = 4;
        for (int y = 0; y < d; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < d; ++x) {
                int inside = 0;
                for (int j = 0; j < kSub; ++j)
                    for (int i = 0; i < kSub; ++i) {
                        float px = x + (i + 0.5f) / kSub - r, py = y + (j + 0.5f) / kSub - r;
                        inside += px * px + py * py <= float(r) * r;
                    }
                Uint32 a = Uint32(inside * 255 / (kSub * kSub));
                row[x] = (a << 24) | rgb;
            }
        }
        TexturePtr t(SDL_CreateTextureFromSurface(renderer, s));
        SDL_FreeSurface(s);
        if (!t) return nullptr;
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        SDL_Texture* raw = t.get();
        discs.emplace(key, std::move(t));
        return raw;
    }

    void SetDrawColor(SDL_Color c) { SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a); }

    // Corners of a rectangle (list coordinates) rotated about its centre, in target pixels.
    void RotatedCorners(const Rect& r, float degrees, SDL_FPoint out[4]) const {
        Vector2 c = r.center();
        float a = degrees * kPi / 180.f, cs = std::cos(a), sn = std::sin(a);
        Vector2 half{r.width / 2, r.height / 2};
        const Vector2 local[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
        for (int i = 0; i < 4; ++i)
            out[i] = P({c.x + local[i].x * cs - local[i].y * sn, c.y + local[i].x * sn + local[i].y * cs});
    }

    static SDL_Vertex V(SDL_FPoint p, SDL_Color c) { return SDL_Vertex{p, c, SDL_FPoint{0, 0}}; }

    // Triangles, three vertices each. They go with an index list that names every vertex once: SDL's
    // software renderer otherwise matches repeated positions of neighbouring triangles and takes some
    // pairs for axis-aligned rectangles, filling their whole bounding box.
    std::vector<int> indices;
    void Triangles(const std::vector<SDL_Vertex>& v) { Triangles(v.data(), int(v.size())); }
    void Triangles(const SDL_Vertex* v, int count) {
        if (count < 3) return;
        if (int(indices.size()) < count) {
            size_t from = indices.size();
            indices.resize(size_t(count));
            for (size_t i = from; i < indices.size(); ++i) indices[i] = int(i);
        }
        SDL_RenderGeometry(renderer, nullptr, v, count, indices.data(), count - count % 3);
    }

    void FillPolygonFan(const std::vector<SDL_FPoint>& outline, SDL_Color c) {
        if (outline.size() < 3) return;
        SDL_FPoint centre{0, 0};
        for (auto& p : outline) centre.x += p.x, centre.y += p.y;
        centre.x /= outline.size();
        centre.y /= outline.size();
        std::vector<SDL_Vertex> v;
        v.reserve(outline.size() * 3);
        for (size_t i = 0; i < outline.size(); ++i) {
            v.push_back(V(centre, c));
            v.push_back(V(outline[i], c));
            v.push_back(V(outline[(i + 1) % outline.size()], c));
        }
        Triangles(v);
    }

    void FillRect(const DrawCommand& cmd) {
        SDL_Color c = ToSdl(cmd.color);
        if (c.a == 0) return;
        SDL_FRect fr = R(cmd.rect);
        if (fr.w <= 0 || fr.h <= 0) return;
        float radius = std::min({cmd.cornerRadius * std::min(sx, sy), fr.w / 2, fr.h / 2});
        if (cmd.rotation != 0) {
            std::vector<SDL_FPoint> outline;
            if (radius < 0.5f) {
                SDL_FPoint q[4];
                RotatedCorners(cmd.rect, cmd.rotation, q);
                outline.assign(q, q + 4);
            } else {
                // The rounded outline in list units, rotated.
                float rl = radius / std::min(sx, sy);
                Rect r = cmd.rect;
                Vector2 c0 = r.center();
                float a = cmd.rotation * kPi / 180.f, cs = std::cos(a), sn = std::sin(a);
                const Vector2 centres[4] = {{r.xMax() - rl, r.yMax() - rl}, {r.x + rl, r.yMax() - rl},
                                            {r.x + rl, r.y + rl}, {r.xMax() - rl, r.y + rl}};
                int steps = std::clamp(int(radius / 2), 3, 16);
                for (int k = 0; k < 4; ++k)
                    for (int i = 0; i <= steps; ++i) {
                        float t = (k * 90.f + 90.f * i / steps) * kPi / 180.f;
                        Vector2 p = centres[k] + Vector2{std::cos(t), std::sin(t)} * rl - c0;
                        outline.push_back(P({c0.x + p.x * cs - p.y * sn, c0.y + p.x * sn + p.y * cs}));
                    }
            }
            FillPolygonFan(outline, c);
            return;
        }
        // Whole pixels, so that the pieces of a rounded rectangle meet without seams or overlaps.
        int x0 = int(std::lround(fr.x)), y0 = int(std::lround(fr.y));
        int x1 = int(std::lround(fr.x + fr.w)), y1 = int(std::lround(fr.y + fr.h));
        if (x1 <= x0 || y1 <= y0) return;
        int r = std::min({int(std::lround(radius)), (x1 - x0) / 2, (y1 - y0) / 2});
        SetDrawColor(c);
        // Opaque fills need no blending (much cheaper in software).
        if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        struct RestoreBlend {
            SDL_Renderer* r;
            ~RestoreBlend() { SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND); }
        } restore{renderer};
        SDL_Texture* disc = r >= 1 ? Disc(r, c) : nullptr;
        if (!disc) {
            SDL_Rect rr{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderFillRect(renderer, &rr);
            return;
        }
        SDL_SetTextureAlphaMod(disc, c.a);
        const SDL_Rect corners[4][2] = {
            {{0, 0, r, r}, {x0, y0, r, r}},
            {{r, 0, r, r}, {x1 - r, y0, r, r}},
            {{0, r, r, r}, {x0, y1 - r, r, r}},
            {{r, r, r, r}, {x1 - r, y1 - r, r, r}},
        };
        for (auto& cr : corners) SDL_RenderCopy(renderer, disc, &cr[0], &cr[1]);
        SDL_Rect fills[3] = {{x0 + r, y0, x1 - x0 - 2 * r, y1 - y0},
                             {x0, y0 + r, r, y1 - y0 - 2 * r},
                             {x1 - r, y0 + r, r, y1 - y0 - 2 * r}};
        for (auto& f : fills)
            if (f.w > 0 && f.h > 0) SDL_RenderFillRect(renderer, &f);
    }

    void DrawImage(const DrawCommand& cmd) {
        SDL_Texture* texture = nullptr;
        Picture* picture = nullptr;  // drawn from the copy nearest its size on the screen
        int width = 0, height = 0;
        if (cmd.frame) {
            if (cmd.frame->width <= 0 || cmd.frame->height <= 0 ||
                cmd.frame->pixels.size() < size_t(cmd.frame->width) * size_t(cmd.frame->height))
                return;
            texture = FrameTexture(*cmd.frame);
            width = cmd.frame->width;
            height = cmd.frame->height;
        } else if (cmd.image.empty()) {
            FillRect(cmd);
            return;
        } else {
            Picture& pic = PictureFor(cmd.image);
            if (pic.levels.empty()) return;
            picture = &pic;
            width = pic.width;
            height = pic.height;
        }
        if ((!texture && !picture) || width <= 0 || height <= 0) return;
        SDL_Color c = ToSdl(cmd.color);
        if (c.a == 0) return;
        Rect r = cmd.rect;
        if (cmd.preserveAspect && r.width > 0 && r.height > 0) {
            float scale = std::min(r.width / width, r.height / height);
            float w = width * scale, h = height * scale;
            r = {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
        }
        SDL_FRect dst = R(r);
        if (dst.w <= 0 || dst.h <= 0) return;
        if (picture) texture = LevelFor(cmd.image, *picture, dst.w, dst.h);
        if (!texture) return;
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        if (cmd.rotation != 0)
            SDL_RenderCopyExF(renderer, texture, nullptr, &dst, -cmd.rotation, nullptr, SDL_FLIP_NONE);
        else
            SDL_RenderCopyF(renderer, texture, nullptr, &dst);
    }

    // ---------------------------------------------------------------------------------------------
    // Text

    void DrawText(const DrawCommand& cmd) {
        if (cmd.runs.empty()) return;
        SDL_FRect box = R(cmd.rect);
        bool emoji = cmd.font == FontFace::Emoji;
        const TextLayoutResult layout =
            TextLayout::Lay(cmd.runs, cmd.font, box.w, cmd.wrap, fonts, textScale);
        if (!layout.anyFont) {
            ++stats.textSkipped;
            return;
        }
        const auto& lines = layout.lines;

        int h = 0, v = 0;
        switch (cmd.alignment) {
            case TextAnchor::UpperLeft: h = 0, v = 0; break;
            case TextAnchor::UpperCenter: h = 1, v = 0; break;
            case TextAnchor::UpperRight: h = 2, v = 0; break;
            case TextAnchor::MiddleLeft: h = 0, v = 1; break;
            case TextAnchor::MiddleCenter: h = 1, v = 1; break;
            case TextAnchor::MiddleRight: h = 2, v = 1; break;
            case TextAnchor::LowerLeft: h = 0, v = 2; break;
            case TextAnchor::LowerCenter: h = 1, v = 2; break;
            case TextAnchor::LowerRight: h = 2, v = 2; break;
        }
        float top = layout.TopIn(box.y, box.h, v);
        SDL_FPoint centre{box.x + box.w / 2, box.y + box.h / 2};
        bool rotated = cmd.rotation != 0;

        for (auto& line : lines) {
            float left = h == 0 ? box.x : h == 1 ? box.x + (box.w - line.width) / 2 : box.x + box.w - line.width;
            for (auto& p : line.pieces) {
                const TextRun& run = cmd.runs[size_t(p.run)];
                SDL_Color c = ToSdl(run.color);
                if (emoji) c.r = c.g = c.b = 255;  // colour pictures keep their colours; only alpha applies
                if (c.a == 0) continue;
                const int px = std::max(1, int(std::lround(run.size * textScale)));
                TTF_Font* font = fonts.Font(cmd.font, run.bold, px);
                if (!font) continue;
                FontSlot slot = emoji ? kEmoji : (run.bold ? kBold : kRegular);
                const WordTexture* tex = Word(slot, px, font, p.text, ToSdl(run.color));
                if (!tex) continue;
                const float k = TtfFonts::Scale(cmd.font, px);
                SDL_FRect dst{left + p.x, top + (line.ascent - p.ascent), tex->width * k, tex->height * k};
                if (!emoji && !rotated) {
                    // Whole pixels keep the letters sharp.
                    dst.x = std::round(dst.x);
                    dst.y = std::round(dst.y);
                }
                SDL_Texture* t = tex->texture.get();
                SDL_SetTextureAlphaMod(t, c.a);
                if (rotated) {
                    SDL_FPoint pivot{centre.x - dst.x, centre.y - dst.y};
                    SDL_RenderCopyExF(renderer, t, nullptr, &dst, -cmd.rotation, &pivot, SDL_FLIP_NONE);
                } else {
                    SDL_RenderCopyF(renderer, t, nullptr, &dst);
                }
                if (run.strikethrough) {
                    float spx = std::max(1.f, run.size * textScale);
                    float thick = std::max(1.f, std::round(spx * 0.08f));
                    float baseline = dst.y + p.ascent;
                    float y = baseline - spx * 0.32f - thick / 2;
                    float x0 = dst.x - thick * 0.5f, x1 = dst.x + p.width + p.strikeExtra + thick * 0.5f;
                    SDL_FPoint q[4] = {{x0, y}, {x1, y}, {x1, y + thick}, {x0, y + thick}};
                    if (rotated) {
                        float a = -cmd.rotation * kPi / 180.f, cs = std::cos(a), sn = std::sin(a);
                        for (auto& pt : q) {
                            float dx = pt.x - centre.x, dy = pt.y - centre.y;
                            pt = {centre.x + dx * cs - dy * sn, centre.y + dx * sn + dy * cs};
                        }
                    }
                    SDL_Color sc = ToSdl(run.color);
                    SDL_Vertex vx[6] = {V(q[0], sc), V(q[1], sc), V(q[2], sc), V(q[0], sc), V(q[2], sc), V(q[3], sc)};
                    Triangles(vx, 6);
                }
            }
            top += line.height;
        }
    }

    // ---------------------------------------------------------------------------------------------
    // Lines

    // A thick polyline. Every piece is a triangle fan whose outline shares its vertices exactly with its
    // neighbours, so that no pixel is left out or drawn twice where pieces meet: one polygon a segment,
    // half discs at the two ends, and at each bend a fan on the outer side that meets both segments at
    // the inner corner where their inner edges cross. (A bend too sharp for that, or on segments shorter
    // than the line is wide, falls back to overlapping pieces there.) A one-pixel fading fringe runs along
    // every outer edge for smooth edges. Colours blend from start to end by length along the line.
    void DrawLine(const DrawCommand& cmd) {
        struct F2 {
            float x, y;
        };
        std::vector<SDL_FPoint> pts;
        pts.reserve(cmd.points.size());
        for (auto& p : cmd.points) {
            SDL_FPoint q = P(p);
            if (pts.empty() || std::hypot(q.x - pts.back().x, q.y - pts.back().y) > 0.01f) pts.push_back(q);
        }
        if (pts.empty()) return;
        float hw = std::max(0.5f, cmd.width * std::min(sx, sy) / 2);
        if (ToSdl(cmd.startColor).a == 0 && ToSdl(cmd.endColor).a == 0) return;

        const size_t n = pts.size();
        std::vector<float> along(n, 0);
        for (size_t i = 1; i < n; ++i)
            along[i] = along[i - 1] + std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
        float length = along.back();
        auto colourAtLength = [&](float d) {
            return ToSdl(Color::Lerp(cmd.startColor, cmd.endColor, length > 0 ? d / length : 0));
        };
        auto clear = [](SDL_Color c) { return SDL_Color{c.r, c.g, c.b, 0}; };
        const float fringe = 1.f;

        std::vector<SDL_Vertex> v;
        v.reserve(n * 96);
        auto tri = [&](SDL_FPoint a, SDL_Color ca, SDL_FPoint b, SDL_Color cb, SDL_FPoint c, SDL_Color cc) {
            v.push_back(V(a, ca));
            v.push_back(V(b, cb));
            v.push_back(V(c, cc));
        };
        auto off = [](SDL_FPoint p, F2 d, float k) { return SDL_FPoint{p.x + d.x * k, p.y + d.y * k}; };
        // The fading strip outside the edge a-b, pushed out along the unit vector out.
        auto fringeStrip = [&](SDL_FPoint a, SDL_Color ca, SDL_FPoint b, SDL_Color cb, F2 outA, F2 outB) {
            SDL_FPoint a2 = off(a, outA, fringe), b2 = off(b, outB, fringe);
            tri(a, ca, b, cb, b2, clear(cb));
            tri(a, ca, b2, clear(cb), a2, clear(ca));
        };
        // A fan about p from the edge point first (at angle a0) sweeping to last, with its fringe.
        auto arc = [&](SDL_FPoint p, SDL_Color c, float a0, float sweep, SDL_FPoint first, SDL_FPoint last) {
            int steps = std::clamp(int(std::ceil(std::fabs(sweep) * std::sqrt(hw) * 1.5f)), 2, 48);
            SDL_FPoint prev = first;
            F2 prevDir{std::cos(a0), std::sin(a0)};
            for (int i = 1; i <= steps; ++i) {
                float t = a0 + sweep * i / steps;
                F2 d{std::cos(t), std::sin(t)};
                SDL_FPoint e = i == steps ? last : off(p, d, hw);
                tri(p, c, prev, c, e, c);
                fringeStrip(prev, c, e, c, prevDir, d);
                prev = e;
                prevDir = d;
            }
        };

        if (n == 1) {
            SDL_Color c = colourAtLength(0);
            SDL_FPoint first = off(pts[0], F2{1, 0}, hw);
            arc(pts[0], c, 0, 2 * kPi, first, first);
            Triangles(v);
            return;
        }

        // Directions and normals of the segments.
        std::vector<F2> dir(n - 1), nor(n - 1);
        std::vector<float> ang(n - 1);
        for (size_t i = 0; i + 1 < n; ++i) {
            float dx = pts[i + 1].x - pts[i].x, dy = pts[i + 1].y - pts[i].y, len = std::hypot(dx, dy);
            dir[i] = {dx / len, dy / len};
            nor[i] = {-dir[i].y, dir[i].x};
            ang[i] = std::atan2(dir[i].y, dir[i].x);
        }
        // The corners of each segment's polygon at its start and its end (on the +normal and -normal
        // sides), and whether the centre point is a corner too (next to a cap or an overlapping bend).
        struct End {
            SDL_FPoint plus, minus;
            bool centre = true;
        };
        std::vector<End> starts(n - 1), ends(n - 1);
        for (size_t i = 0; i + 1 < n; ++i) {
            starts[i] = {off(pts[i], nor[i], hw), off(pts[i], nor[i], -hw), true};
            ends[i] = {off(pts[i + 1], nor[i], hw), off(pts[i + 1], nor[i], -hw), true};
        }
        for (size_t j = 1; j + 1 < n; ++j) {
            size_t s1 = j - 1, s2 = j;
            SDL_FPoint p = pts[j];
            SDL_Color c = colourAtLength(along[j]);
            float turn = ang[s2] - ang[s1];
            while (turn > kPi) turn -= 2 * kPi;
            while (turn < -kPi) turn += 2 * kPi;
            if (std::fabs(turn) < 1e-3f) {
                // Straight on: the next segment starts on this one's end corners.
                starts[s2] = {ends[s1].plus, ends[s1].minus, false};
                ends[s1].centre = false;
                continue;
            }
            float side = turn > 0 ? 1.f : -1.f;  // the inner side: +normal when turning towards it
            float len1 = along[j] - along[j - 1], len2 = along[j + 1] - along[j];
            float cut = hw * std::tan(std::fabs(turn) / 2);  // how far the inner corner lies back along each
            SDL_FPoint& out1 = side > 0 ? ends[s1].minus : ends[s1].plus;
            SDL_FPoint& out2 = side > 0 ? starts[s2].minus : starts[s2].plus;
            float a0 = ang[s1] - side * kPi / 2;
            if (std::fabs(turn) < kPi * 0.94f && cut <= 0.5f * std::min(len1, len2)) {
                F2 bis{nor[s1].x + nor[s2].x, nor[s1].y + nor[s2].y};
                float bl = std::hypot(bis.x, bis.y);
                bis = {bis.x / bl, bis.y / bl};
                SDL_FPoint m = off(p, bis, side * hw / std::cos(turn / 2));
                (side > 0 ? ends[s1].plus : ends[s1].minus) = m;
                (side > 0 ? starts[s2].plus : starts[s2].minus) = m;
                ends[s1].centre = starts[s2].centre = false;
                arc(p, c, a0, turn, out1, out2);
                tri(p, c, out2, c, m, c);
                tri(p, c, m, c, out1, c);
            } else {
                arc(p, c, a0, turn, out1, out2);
            }
        }
        for (size_t i = 0; i + 1 < n; ++i) {
            SDL_FPoint a = pts[i], b = pts[i + 1];
            SDL_Color ca = colourAtLength(along[i]), cb = colourAtLength(along[i + 1]);
            const End& s = starts[i];
            const End& e = ends[i];
            // The segment in pieces of at most kPiece pixels: the software renderer's cost grows with
            // the bounding box of each triangle, which for a long slanted segment would be huge.
            constexpr float kPiece = 48.f;
            float segLen = along[i + 1] - along[i];
            int pieces = std::clamp(int(std::ceil(segLen / kPiece)), 1, 256);
            auto lerpPt = [](SDL_FPoint p, SDL_FPoint q, float t) {
                return SDL_FPoint{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
            };
            F2 up = nor[i], down{-nor[i].x, -nor[i].y};
            SDL_FPoint plus0 = s.plus, minus0 = s.minus;
            SDL_Color c0 = ca;
            for (int piece = 0; piece < pieces; ++piece) {
                bool last = piece + 1 == pieces;
                float t1 = float(piece + 1) / pieces;
                SDL_FPoint plus1 = last ? e.plus : lerpPt(s.plus, e.plus, t1);
                SDL_FPoint minus1 = last ? e.minus : lerpPt(s.minus, e.minus, t1);
                SDL_Color c1 = last ? cb : colourAtLength(along[i] + segLen * t1);
                SDL_FPoint ring[6];
                SDL_Color rc[6];
                int k = 0;
                ring[k] = plus0, rc[k++] = c0;
                ring[k] = plus1, rc[k++] = c1;
                if (last && e.centre) ring[k] = b, rc[k++] = cb;
                ring[k] = minus1, rc[k++] = c1;
                ring[k] = minus0, rc[k++] = c0;
                if (piece == 0 && s.centre) ring[k] = a, rc[k++] = ca;
                SDL_FPoint mid{(plus0.x + plus1.x + minus0.x + minus1.x) / 4, (plus0.y + plus1.y + minus0.y + minus1.y) / 4};
                SDL_Color cm = colourAtLength(along[i] + segLen * (t1 - 0.5f / pieces));
                for (int q = 0; q < k; ++q) tri(mid, cm, ring[q], rc[q], ring[(q + 1) % k], rc[(q + 1) % k]);
                fringeStrip(plus0, c0, plus1, c1, up, up);
                fringeStrip(minus0, c0, minus1, c1, down, down);
                plus0 = plus1;
                minus0 = minus1;
                c0 = c1;
            }
            if (i == 0) arc(a, ca, ang[i] + kPi / 2, kPi, s.plus, s.minus);           // start cap, facing back
            if (i + 2 == n) arc(b, cb, ang[i] - kPi / 2, kPi, e.minus, e.plus);       // end cap, facing on
        }
        Triangles(v);
    }
};

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, FontPaths fonts)
    : impl_(std::make_unique<Impl>(renderer, std::move(fonts))) {}

DrawListRenderer::~DrawListRenderer() = default;

void DrawListRenderer::ClearCaches() {
    impl_->words.clear();
    impl_->wordBytes = 0;
    impl_->wordOrder.clear();
    impl_->pictures.clear();
    impl_->pictureOrder.clear();
    impl_->pictureBytes = 0;
    impl_->streams.clear();
    impl_->discs.clear();
}

TextMeasurer& DrawListRenderer::Measurer() {
    return impl_->fonts;
}

DrawListRenderer::Stats DrawListRenderer::GetStats() const {
    Stats s = impl_->stats;
    s.textTextures = impl_->words.size();
    s.textBytes = impl_->wordBytes;
    s.pictures = impl_->pictures.size();
    s.pictureBytes = impl_->pictureBytes;
    s.videoTextures = impl_->streams.size();
    return s;
}

void DrawListRenderer::Draw(const DrawList& list, int x, int y, int width, int height, bool clear) {
    Impl& m = *impl_;
    if (width <= 0 || height <= 0) return;
    ++m.draws;
    SDL_Renderer* r = m.renderer;
    float screenW = list.screen.x > 0 ? float(list.screen.x) : float(width);
    float screenH = list.screen.y > 0 ? float(list.screen.y) : float(height);
    m.ox = float(x);
    m.oy = float(y);
    m.sx = width / screenW;
    m.sy = height / screenH;
    m.screenH = screenH;
    m.textScale = std::min(m.sx, m.sy);

    SDL_Rect clip{x, y, width, height};
    SDL_RenderSetClipRect(r, &clip);
    if (clear) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_Color c = ToSdl(list.clearColor);
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(r, &clip);
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    // A command under a mask is drawn only inside it (and inside the frame's area); the others in the area.
    bool masked = false, hidden = false;
    Rect mask;
    for (const auto& cmd : list.commands) {
        if (cmd.clipped != masked || (cmd.clipped && !(cmd.clip == mask))) {
            masked = cmd.clipped;
            mask = cmd.clip;
            SDL_Rect area = clip;
            hidden = false;
            if (masked) {
                const SDL_FRect f = m.R(mask);
                const int left = int(std::floor(f.x)), top = int(std::floor(f.y));
                const SDL_Rect want{left, top, int(std::ceil(f.x + f.w)) - left, int(std::ceil(f.y + f.h)) - top};
                // SDL takes an empty rectangle for no clipping at all: what is masked away is not drawn.
                hidden = !SDL_IntersectRect(&clip, &want, &area);
            }
            if (!hidden) SDL_RenderSetClipRect(r, &area);
        }
        if (hidden) continue;
        switch (cmd.kind) {
            case DrawCommand::Kind::Image: m.DrawImage(cmd); break;
            case DrawCommand::Kind::Text: m.DrawText(cmd); break;
            case DrawCommand::Kind::Line: m.DrawLine(cmd); break;
        }
    }
    m.DropUnusedStreams();
    // Now and then while frames keep coming: the copies not drawn from for a while go.
    if (m.draws % kTrimEveryDraws == 0 && m.draws > kTrimEveryDraws) m.TrimPictures(m.draws - kTrimEveryDraws);
    SDL_RenderSetClipRect(r, nullptr);
}

void DrawListRenderer::Trim() {
    impl_->TrimPictures(impl_->draws + 1);
}

}  // namespace engine
