#include "platform/render/Renderer.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <SDL_image.h>
#endif
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/ads/Ads.h"
#include "platform/content/Resources.h"
#include "platform/device/Dialogs.h"
#include "platform/render/Fonts.h"
#include "platform/render/Picture.h"
#include "platform/render/PngWrite.h"
#include "platform/render/View.h"
#include "platform/scene/World.h"

namespace eng {

namespace {

// Textures not drawn for this many frames are let go: a label whose number changes every
// frame must not pile up one texture per value.
constexpr uint64_t kKeepFrames = 120;
// A sweep walks both caches in full, so it runs on one frame in 30. A texture last used on frame 5
// survives the sweep at 120 (age 115) and goes at 150 (age 145).
constexpr uint64_t kSweepEvery = 30;
// A sprite whose drawn size keeps changing (a scale tween) gets a few textures at the exact
// size and is then drawn by scaled copies until it settles; building a texture per frame
// would cost more than the scaling saves.
constexpr int kBuildsPerWindow = 8;
// The count of builds is kept per picture, not per sprite, so sprites sharing a picture share the
// 8 builds of a window.
constexpr uint64_t kBuildWindowFrames = 30;
// Pixels of picture textures built per frame beyond the first: bounds the hitch of a scene
// change full of new pictures at once to a few frames.
constexpr int64_t kBuildPixelsPerFrame = 4 << 20;
// A sprite drawn larger than this a side (a tiny ppu, a huge scale) is a content mistake, not
// a picture: it is reported and not drawn, rather than asking SDL for an impossible texture
// or overflowing the rectangle's integers.
constexpr float kMaxSpriteSide = 65536;

// Clamps first, since converting an out-of-range float to Uint8 is undefined; adding a half rounds
// to nearest, so 0.5 gives 128.
Uint8 to8(float v) {
    return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color sdlColor(Color c) {
    return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}

Color rgb(uint32_t v, float a = 1) {
    return {float(v >> 16 & 0xFF) / 255.0f, float(v >> 8 & 0xFF) / 255.0f, float(v & 0xFF) / 255.0f, a};
}

// SDL turns clockwise on a y-down screen; our rotations are counter-clockwise with y up.
double sdlAngle(float ccwDegrees) {
    // fmod keeps the sign of its first argument, so a negative result is moved up into the 0 to
    // 360 range that turned expects: 30 degrees becomes -30, then 330.
    double a = std::fmod(-double(ccwDegrees), 360.0);
    if (a < 0) a += 360.0;
    return a;
}

// Angles within a hundredth of a degree of upright count as unturned, at both ends of the circle,
// so rounding noise in a rotation does not cost the plain copy and the exact off-screen test.
bool turned(double angle) {
    return angle > 0.01 && angle < 359.99;
}

// One picture at one drawn size and mirroring. Bit 0 of flip is the horizontal mirror and bit 1
// the vertical; tint and alpha are left out because they are set on the texture at each draw.
struct VariantKey {
    int pic, w, h, flip;
    bool operator==(const VariantKey&) const = default;
};
struct VariantHash {
    size_t operator()(const VariantKey& k) const {
        uint64_t v = uint64_t(uint32_t(k.pic)) * 0x9E3779B97F4A7C15ull;
        v ^= (uint64_t(uint32_t(k.w)) << 34) ^ (uint64_t(uint32_t(k.h)) << 4) ^ uint64_t(k.flip);
        return std::hash<uint64_t>()(v);
    }
};

struct TextKey {
    std::string text;
    int px;
    uint32_t rgb;
    int wrap;  // the box's width in 1/1024 of the text's size; 0: breaks at newlines only
    int align;
    bool operator==(const TextKey&) const = default;
};
// Fields may overlap in the mixed value; a collision costs only an extra comparison, since the
// key's equality decides the match.
struct TextHash {
    size_t operator()(const TextKey& k) const {
        size_t h = std::hash<std::string>()(k.text);
        uint64_t v = uint64_t(uint32_t(k.px)) << 40 ^ uint64_t(k.rgb) << 8 ^ uint64_t(uint32_t(k.wrap)) << 20 ^
                     uint64_t(k.align);
        return h ^ (std::hash<uint64_t>()(v) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
    }
};

// A cached texture holds only the inked part of its image: SDL's blend loop costs the same
// for a transparent pixel as for a drawn one, and pictures and lines of text have margins.
struct Tex {
    // An entry with a null texture is still a valid cache hit, so an image with no visible pixels
    // is not rebuilt every frame.
    SDL_Texture* tex = nullptr;  // null: nothing visible
    int w = 0, h = 0;            // the whole image
    SDL_Rect ink{0, 0, 0, 0};    // the part the texture holds
    bool opaque = false;         // every pixel it holds is fully opaque
    uint64_t used = 0;
};

bool allOpaque(const uint32_t* px, SDL_Rect r, int pitchPixels) {
    for (int y = r.y; y < r.y + r.h; ++y) {
        const uint32_t* row = px + size_t(y) * pitchPixels;
        for (int x = r.x; x < r.x + r.w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

// The smallest rectangle holding every pixel that is not fully transparent.
SDL_Rect inkRect(const uint32_t* px, int w, int h, int pitchPixels) {
    // The start values are an empty rectangle turned inside out, so the first inked row replaces
    // them all, and x1 still at -1 means no ink was found. Ink at (3, 2) and (5, 6) gives x 3, y
    // 2, width 3, height 5.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = px + size_t(y) * pitchPixels;
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x)
            if (row[x] >> 24) {
                first = x;
                break;
            }
        if (first < 0) continue;
        // Scanning inwards from the right stops at the last inked pixel. It finds one at the
        // latest at first, so last is always set here.
        for (int x = w - 1; x >= first; --x)
            if (row[x] >> 24) {
                last = x;
                break;
            }
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        if (y0 == h) y0 = y;
        y1 = y;
    }
    if (x1 < 0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Kept for failed pictures too, which is what stops a missing file from being looked up again on
// each frame. The window fields ration the textures built for this picture in variant.
struct PicEntry {
    std::optional<Picture> pic;  // nothing: missing or malformed (reported once)
    PictureInfo info;
    int id = 0;
    uint64_t windowStart = 0;
    int windowBuilds = 0;
};

struct Item {
    Object* o;
    bool label;
    int order;
    float z;
};

}  // namespace

struct Renderer::Impl {
    SDL_Renderer* r;
    Resources& res;
    Fonts fonts;
    uint64_t frame = 0;
    int maxTexW = 0, maxTexH = 0;
    std::unordered_map<std::string, PicEntry> pics;
    std::unordered_map<VariantKey, Tex, VariantHash> variants;
    std::unordered_map<TextKey, Tex, TextHash> texts;
    // Labels fitted to their boxes: the text a one-line label shows, and the scale of its size.
    struct Fit {
        std::string text;
        float scale = 1;
        uint64_t used = 0;
    };
    std::unordered_map<std::string, Fit> fits;
    int64_t builtPixels = 0;
    RenderStats stats;
    std::vector<Item> world, canvas;
    const View* view = nullptr;

    Impl(SDL_Renderer* renderer, Resources& resources) : r(renderer), res(resources) {
        SDL_RendererInfo info;
        // If the query fails the limits stay 0, which textureFits reads as no known limit.
        if (r && SDL_GetRendererInfo(r, &info) == 0) {
            maxTexW = info.max_texture_width;
            maxTexH = info.max_texture_height;
        }
    }

    ~Impl() {
        for (auto& [k, t] : variants) SDL_DestroyTexture(t.tex);
        for (auto& [k, t] : texts) SDL_DestroyTexture(t.tex);
    }

    bool textureFits(int w, int h) const { return (maxTexW <= 0 || w <= maxTexW) && (maxTexH <= 0 || h <= maxTexH); }

    // --- pictures ------------------------------------------------------------------------

    PicEntry& entry(const std::string& path) {
        auto it = pics.find(path);
        if (it != pics.end()) return it->second;
        PicEntry e;
        // Ids come from the map's size and are unique because nothing is ever erased from it.
        // Later insertions do not move an unordered_map's elements, so the returned reference
        // stays valid as well.
        e.id = int(pics.size()) + 1;
        if (!Resources::isSafePath(path)) {
            res.reportOnce("picture \"" + path + "\"", "not a safe resource path");
        } else {
            std::string where = (res.contentDir() / (path + ".json")).string();
            if (auto text = res.loadText(path)) {
                std::string why;
                e.pic = parsePicture(*text, &why);
                if (!e.pic) res.reportOnce(where, "malformed picture: " + why);
            } else {
                res.reportOnce(where, "no such picture");
            }
        }
        if (e.pic) e.info = {e.pic->w, e.pic->h, e.pic->ppu};
        return pics.emplace(path, std::move(e)).first->second;
    }

    // A texture of the inked part of a w x h ARGB8888 image; false when it could not be made.
    bool makeTexture(const uint32_t* px, int w, int h, int pitchPixels, Tex& out) {
        // The full size is recorded even when only a part, or nothing, is uploaded: callers place
        // the image by w and h and then offset by ink.
        out.w = w;
        out.h = h;
        out.ink = inkRect(px, w, h, pitchPixels);
        out.tex = nullptr;
        if (out.ink.w == 0) return true;
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, out.ink.w, out.ink.h);
        if (!t) return false;
        // The source pointer starts at the ink's top left corner while the pitch stays that of the
        // whole image, in bytes, so SDL steps over the margins between rows.
        SDL_UpdateTexture(t, nullptr, px + size_t(out.ink.y) * pitchPixels + out.ink.x, pitchPixels * 4);
        out.opaque = allOpaque(px, out.ink, pitchPixels);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        out.tex = t;
        return true;
    }

    // The texture of a picture at w x h pixels, mirrored as asked; exact tells whether it has
    // that size (else it is the picture's own-size texture, for SDL to scale and flip).
    Tex* variant(PicEntry& e, int w, int h, bool fx, bool fy, bool& exact) {
        // Tries three things in turn: a cached texture of the exact size, a new one if the budget
        // allows, and last the picture's own-size texture. That last one is not held to the
        // budget, so a sprite does not vanish merely because too much was built this frame.
        VariantKey key{e.id, w, h, (fx ? 1 : 0) | (fy ? 2 : 0)};
        if (auto it = variants.find(key); it != variants.end()) {
            it->second.used = frame;
            exact = true;
            return &it->second;
        }
        if (frame - e.windowStart >= kBuildWindowFrames) {
            e.windowStart = frame;
            e.windowBuilds = 0;
        }
        int64_t pixels = int64_t(w) * h;
        int64_t screen = int64_t(view->screenW) * view->screenH;
        // The first build of a frame may exceed the per-frame pixel budget, or a picture larger
        // than the budget could never be built. On a 1080 x 1920 screen the size cap is 4 x
        // 2,073,600 = 8,294,400 pixels, above the 4,194,304 allowed per frame.
        bool affordable = e.windowBuilds < kBuildsPerWindow && pixels <= 4 * screen && textureFits(w, h) &&
                          (builtPixels == 0 || builtPixels + pixels <= kBuildPixelsPerFrame);
        if (affordable) {
            Tex made;
            if (makeTexture(resamplePicture(*e.pic, w, h, fx, fy).data(), w, h, w, made)) {
                ++e.windowBuilds;
                builtPixels += pixels;
                ++stats.texturesMade;
                exact = true;
                made.used = frame;
                return &(variants[key] = made);
            }
        }
        exact = false;
        // The fallback is stored unmirrored under the picture's own size, so the same texture
        // serves every size and flip, and also serves as the exact match for an unflipped sprite
        // at that size.
        VariantKey own{e.id, e.pic->w, e.pic->h, 0};
        if (auto it = variants.find(own); it != variants.end()) {
            it->second.used = frame;
            return &it->second;
        }
        Tex made;
        if (!makeTexture(e.pic->pixels.data(), e.pic->w, e.pic->h, e.pic->w, made)) return nullptr;
        ++stats.texturesMade;
        made.used = frame;
        return &(variants[own] = made);
    }

    void drawSprite(Object& o) {
        const Sprite& s = *o.sprite;
        PicEntry& e = entry(s.image);
        if (!e.pic) return;
        SDL_Color c = sdlColor(s.color);
        if (c.a == 0) return;
        const Picture& p = *e.pic;
        Vec2 sc = o.worldScale();
        float k = view->unitPixels(o);
        // Size on screen is pixels over ppu, times scale, times screen pixels per unit: 32 pixels
        // at ppu 16, scale 1.5 and 40 pixels per unit give 120. The sign of the scale is handled
        // as a flip further down.
        float sw = p.w / p.ppu * std::fabs(sc.x) * k;
        float sh = p.h / p.ppu * std::fabs(sc.y) * k;
        // Written as a negated test so that NaN, which fails every comparison, is refused too. It
        // has to come before lround, whose result is unspecified for values it cannot represent.
        if (!(sw <= kMaxSpriteSide && sh <= kMaxSpriteSide)) {
            res.reportOnce("sprite \"" + o.path() + "\"",
                           "picture \"" + s.image + "\" would be drawn larger than 65536 pixels a side (ppu " +
                               std::to_string(p.ppu) + "); not drawn");
            return;
        }
        int dw = int(std::lround(sw)), dh = int(std::lround(sh));
        if (dw <= 0 || dh <= 0) return;
        // A negative scale mirrors the sprite, so together with the matching flip flag the two
        // cancel out.
        bool fx = s.flipX != (sc.x < 0), fy = s.flipY != (sc.y < 0);
        // The pivot is mirrored with the image, so the same spot of the art stays on the object's
        // position.
        float pivX = fx ? 1 - p.pivotX : p.pivotX;
        float pivY = fy ? 1 - p.pivotY : p.pivotY;
        Vec2 at = view->toScreen(o);
        // pivY counts from the bottom while screen y grows downwards, hence 1 - pivY: with a
        // height of 64 and a pivot of 0.25 the top lies 48 pixels above the position and the
        // bottom 16 below.
        SDL_Rect dst{int(std::lround(at.x - pivX * sw)), int(std::lround(at.y - (1 - pivY) * sh)), dw, dh};
        double angle = sdlAngle(o.worldRotation());
        bool rotated = turned(angle);
        // Off-screen sprites cost nothing; a turned one is kept if its circle about the pivot
        // touches the screen.
        if (!rotated) {
            if (dst.x >= view->screenW || dst.y >= view->screenH || dst.x + dw <= 0 || dst.y + dh <= 0) return;
        } else {
            // The radius reaches from the pivot to the farthest corner, so the circle encloses the
            // sprite at any angle.
            float rx = std::max(pivX, 1 - pivX) * sw, ry = std::max(pivY, 1 - pivY) * sh;
            float rad = std::sqrt(rx * rx + ry * ry);
            if (at.x + rad < 0 || at.y + rad < 0 || at.x - rad > view->screenW || at.y - rad > view->screenH) return;
        }
        bool exact = false;
        Tex* t = variant(e, dw, dh, fx, fy, exact);
        if (!t || !t->tex) return;
        // Where the inked part lands; an own-size texture is stretched and mirrored by SDL.
        SDL_Rect ink = t->ink;
        if (exact) {
            ink.x += dst.x;
            ink.y += dst.y;
        } else {
            float kx = float(dw) / t->w, ky = float(dh) / t->h;
            // A mirrored image has its left margin on the right. With a width of 16 and ink
            // starting at 2 and 5 wide, the ink begins at 16 - 2 - 5 = 9 after the flip.
            int ix = fx ? t->w - ink.x - ink.w : ink.x, iy = fy ? t->h - ink.y - ink.h : ink.y;
            ink = {dst.x + int(std::lround(ix * kx)), dst.y + int(std::lround(iy * ky)), int(std::lround(ink.w * kx)),
                   int(std::lround(ink.h * ky))};
            if (ink.w <= 0 || ink.h <= 0) return;
        }
        // Tint, alpha and blend mode are state of the texture, which sprites of the same picture
        // share, so they are set before every copy and not only when it is built.
        SDL_SetTextureColorMod(t->tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t->tex, c.a);
        // Blending an opaque copy gives the very pixels a plain copy does, at several times the
        // cost. A turned copy keeps blending for the corners its rotation uncovers.
        const bool plain = t->opaque && c.a == 255 && !rotated;
        SDL_SetTextureBlendMode(t->tex, plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (plain) ++stats.opaqueCopies;
        if (exact && !rotated) {
            SDL_RenderCopy(r, t->tex, nullptr, &ink);
        } else {
            // SDL measures the centre of rotation from the target rectangle's corner. That
            // rectangle is the ink and not the whole sprite, so the pivot is taken relative to the
            // ink and may lie outside it.
            SDL_Point pivot{int(std::lround(at.x)) - ink.x, int(std::lround(at.y)) - ink.y};
            // An exact texture already has its mirroring in the pixels; flipping it here would
            // undo that.
            int flip = exact ? SDL_FLIP_NONE : (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyEx(r, t->tex, nullptr, &ink, angle, &pivot, SDL_RendererFlip(flip));
        }
        ++stats.sprites;
        if (!exact) ++stats.scaledCopies;
    }

    // --- text ----------------------------------------------------------------------------

    // The lines of s at `size` canvas units in a box `width` units wide (0: no box), drawn
    // at px pixels a line. The breaks depend only on the text, its size and its box, never on
    // the pixels: every window shows the same lines.
    Tex* text(const std::string& s, int px, SDL_Color c, float size, float width, Align align) {
        if (s.empty() || px <= 0 || !(size > 0)) return nullptr;
        const int wrap = width > 0 ? std::max(1, int(std::lround(std::min(width / size, 1e6f) * 1024))) : 0;
        TextKey key{s, px, uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b, wrap, int(align)};
        if (auto it = texts.find(key); it != texts.end()) {
            it->second.used = frame;
            return &it->second;
        }
        Tex& slot = texts[key];
        slot.used = frame;
        TTF_Font* f = fonts.font(px);
        if (!f) return nullptr;
        const std::vector<std::string> lines = fonts.layout(s, size, wrap > 0 ? width : 0);
        SDL_Surface* surf = renderLines(f, lines, SDL_Color{c.r, c.g, c.b, 255}, align);
        if (!surf) {
            res.reportOnce("text \"" + s.substr(0, 80) + "\"", std::string("not drawn: ") + TTF_GetError());
            return nullptr;
        }
        SDL_LockSurface(surf);
        bool made = makeTexture(static_cast<const uint32_t*>(surf->pixels), surf->w, surf->h, surf->pitch / 4, slot);
        SDL_UnlockSurface(surf);
        SDL_FreeSurface(surf);
        if (!made) return nullptr;
        ++stats.textsMade;
        return &slot;
    }

    // One image of the lines, each aligned in the widest one's width. Each line is rendered on
    // its own, so the work grows with the text; lines past what a texture can hold are left out.
    SDL_Surface* renderLines(TTF_Font* f, const std::vector<std::string>& lines, SDL_Color c, Align align) {
        if (lines.empty()) return nullptr;
        const int skip = std::max(1, TTF_FontLineSkip(f)), height = std::max(1, TTF_FontHeight(f));
        const int limitH = maxTexH > 0 ? maxTexH : 16384;
        const size_t shown = std::min(lines.size(), size_t(std::max(1, (limitH - height) / skip + 1)));
        std::vector<SDL_Surface*> parts(shown, nullptr);
        int w = 1;
        bool failed = false;
        for (size_t i = 0; i < shown && !failed; ++i) {
            if (lines[i].empty()) continue;
            SDL_Surface* line = TTF_RenderUTF8_Blended(f, lines[i].c_str(), c);
            if (line && line->format->format != SDL_PIXELFORMAT_ARGB8888) {
                SDL_Surface* conv = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(line);
                line = conv;
            }
            failed = !line;
            parts[i] = line;
            if (line) w = std::max(w, line->w);
        }
        // One line is its own image.
        if (shown == 1 && parts[0]) return parts[0];
        const int h = int(shown - 1) * skip + height;
        SDL_Surface* out = failed ? nullptr : SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (out) {
            // Lines overlap where a font's glyphs reach past its line spacing (descenders into
            // the next line's ascent): each pixel keeps the larger coverage. Every line has the
            // label's one colour, so only the coverage differs.
            SDL_FillRect(out, nullptr, 0);
            const uint32_t rgb = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
            auto* dst = static_cast<uint32_t*>(out->pixels);
            const int dstPitch = out->pitch / 4;
            for (size_t i = 0; i < shown; ++i) {
                SDL_Surface* p = parts[i];
                if (!p) continue;
                const int x0 = align == Align::Left ? 0 : align == Align::Right ? w - p->w : (w - p->w) / 2;
                const int y0 = int(i) * skip;
                SDL_LockSurface(p);
                const auto* src = static_cast<const uint32_t*>(p->pixels);
                for (int y = 0; y < p->h && y0 + y < h; ++y) {
                    const uint32_t* row = src + size_t(y) * (p->pitch / 4);
                    uint32_t* to = dst + size_t(y0 + y) * dstPitch + x0;
                    for (int x = 0; x < p->w; ++x) {
                        const uint32_t a = std::max(row[x] >> 24, to[x] >> 24);
                        to[x] = a ? (a << 24 | rgb) : 0;
                    }
                }
                SDL_UnlockSurface(p);
            }
        }
        for (SDL_Surface* p : parts)
            if (p) SDL_FreeSurface(p);
        return out;
    }

    // Draws text with its anchor at (x, y) on screen: the start, middle or end of the line
    // by alignment, y the vertical middle. Returns the drawn box height.
    int drawText(const std::string& s, int px, Color col, float size, float width, Align align, float x, float y,
                 double angle = 0) {
        SDL_Color c = sdlColor(col);
        if (c.a == 0) return 0;
        Tex* t = text(s, px, c, size, width, align);
        if (!t) return 0;
        if (!t->tex) return t->h;
        float left = align == Align::Left ? x : align == Align::Right ? x - t->w : x - t->w * 0.5f;
        SDL_Rect dst{int(std::lround(left)) + t->ink.x, int(std::lround(y - t->h * 0.5f)) + t->ink.y, t->ink.w,
                     t->ink.h};
        bool rotated = turned(angle);
        if (!rotated && (dst.x >= view->screenW || dst.y >= view->screenH || dst.x + dst.w <= 0 || dst.y + dst.h <= 0))
            return t->h;
        SDL_SetTextureAlphaMod(t->tex, c.a);
        if (rotated) {
            SDL_Point anchor{int(std::lround(x)) - dst.x, int(std::lround(y)) - dst.y};
            SDL_RenderCopyEx(r, t->tex, nullptr, &dst, angle, &anchor, SDL_FLIP_NONE);
        } else {
            SDL_RenderCopy(r, t->tex, nullptr, &dst);
        }
        ++stats.labels;
        return t->h;
    }

    // A label's text, size and box in canvas units, after a one-line label is fitted.
    struct Laid {
        std::string text;
        float size = 0, width = 0;
        bool shrunk = false;
    };
    Laid laid(const Object& o, const View& v) {
        const Label& l = *o.label;
        Vec2 sc = o.worldScale();
        Laid out{l.text, l.size * std::fabs(sc.y), 0, false};
        // A box in the object's space, in canvas units: for a world object that is its share of
        // the canvas, the same at any window of the same shape.
        if (l.width > 0) out.width = l.width * std::fabs(sc.x) * v.unitPixels(o) / v.canvasScale();
        const bool box = l.height > 0 && !l.oneLine;
        if (!(out.width > 0 && out.size > 0) || !(l.oneLine || box)) return out;
        // Fitting measures the whole text: it is done once while the label stays the same.
        const float boxH = box ? l.height * std::fabs(sc.y) * v.unitPixels(o) / v.canvasScale() : 0;
        std::string key = l.text;
        for (float n : {out.size, out.width, boxH}) {
            key += '\0';
            key += std::to_string(n);
        }
        auto it = fits.find(key);
        if (it == fits.end()) {
            Fit fit;
            if (box) {
                std::vector<std::string> lines;
                fit.scale = fonts.fitBox(l.text, out.size, out.width, boxH, &lines) / out.size;
            } else {
                FittedLine f = fonts.fitLine(l.text, out.size, out.width);
                fit.text = std::move(f.text);
                fit.scale = f.scale;
            }
            it = fits.emplace(std::move(key), std::move(fit)).first;
        }
        it->second.used = frame;
        if (!box) {
            out.text = it->second.text;
            out.width = 0;
        }
        out.shrunk = it->second.scale < 1;
        out.size *= it->second.scale;
        return out;
    }

    void drawLabel(Object& o) {
        Laid d = laid(o, *view);
        const float k = view->canvasScale();
        // A shrunk line is drawn no larger than it was fitted at.
        int px = d.shrunk ? int(std::floor(d.size * k)) : int(std::lround(d.size * k));
        if (px <= 0) return;
        Vec2 at = view->toScreen(o);
        drawText(d.text, px, o.label->color, d.size, d.width, o.label->align, at.x, at.y, sdlAngle(o.worldRotation()));
    }

    // --- overlays ------------------------------------------------------------------------

    int cpx(float canvasUnits) const { return std::max(1, int(std::lround(canvasUnits * view->canvasScale()))); }

    // Takes the centre and size in canvas units and gives SDL's corner form: a centre landing at x
    // 200 with width 60 and scale 2 spans 140 to 260.
    SDL_Rect screenRect(float cx, float cy, float w, float h) const {
        Vec2 c = view->canvasToScreen({cx, cy, 0});
        float k = view->canvasScale();
        return {int(std::lround(c.x - w * k / 2)), int(std::lround(c.y - h * k / 2)), int(std::lround(w * k)),
                int(std::lround(h * k))};
    }

    // A null rectangle fills the whole target, which draw, drawCard and drawDialog use for their
    // backdrops.
    void fill(const SDL_Rect* rect, Color col) {
        SDL_Color c = sdlColor(col);
        SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(r, rect);
    }

    void outline(const SDL_Rect& rect, Color col) {
        SDL_Color c = sdlColor(col);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderDrawRect(r, &rect);
    }

    void drawBanner(const AdService& ads) {
        float k = view->canvasScale();
        const float kept = view->screenH - view->areaH();
        int h = std::max(1, int(std::lround(kept > 0 ? kept : kBannerHeight * k)));
        SDL_Rect strip{0, view->screenH - h, view->screenW, h};
        fill(&strip, rgb(0x2b2d42));
        SDL_Rect edge{0, strip.y, view->screenW, std::max(1, int(k))};
        fill(&edge, rgb(0x8d99ae));
        float midY = strip.y + h * 0.5f;
        SDL_Rect tag{int(std::lround(8 * k)), int(std::lround(midY - 9 * k)), int(std::lround(26 * k)),
                     int(std::lround(18 * k))};
        fill(&tag, rgb(0xffd166));
        drawText("AD", cpx(11), rgb(0x2b2d42), 11, 0, Align::Center, tag.x + tag.w * 0.5f, midY);
        drawText(ads.words().label, cpx(15), rgb(0xedf2f4), 15, 0, Align::Center, view->screenW * 0.5f, midY);
    }

    void drawCard(const AdService& ads, const AdCard& card) {
        float W = view->canvasW, H = view->canvasH;
        fill(nullptr, rgb(0x14213d));
        Vec2 p = view->canvasToScreen({-W / 2 + 14, H / 2 - 30, 0});
        drawText(ads.words().label, cpx(12), rgb(0x9aa5b8), 12, 0, Align::Left, p.x, p.y);
        if (card.closable) {
            AdCloseBox b = adCloseBox(W, H);
            SDL_Rect br = screenRect(b.x, b.y, b.w, b.h);
            fill(&br, rgb(0x2e3f66));
            outline(br, rgb(0x9aa5b8));
            Vec2 bc = view->canvasToScreen({b.x, b.y, 0});
            drawText("\u00d7", cpx(30), rgb(0xffffff), 30, 0, Align::Center, bc.x, bc.y);
        } else {
            Vec2 q = view->canvasToScreen({W / 2 - 14, H / 2 - 30, 0});
            std::string countdown = ads.words().closeIn;
            if (size_t at = countdown.find("{n}"); at != std::string::npos)
                countdown.replace(at, 3, std::to_string(std::max(0, card.secondsLeft)));
            drawText(countdown, cpx(13), rgb(0xdfe5ee), 13, 0, Align::Right, q.x, q.y);
        }
        SDL_Rect panel = screenRect(0, 10, W - 40, H * 0.5f);
        fill(&panel, rgb(0x1f3b73));
        outline(panel, rgb(0xfca311));
        const float wrap = W - 80;
        Vec2 t = view->canvasToScreen({0, 70, 0});
        drawText(card.title, cpx(26), rgb(0xffffff), 26, wrap, Align::Center, t.x, t.y);
        Vec2 m = view->canvasToScreen({0, -20, 0});
        drawText(card.text, cpx(16), rgb(0xe5e5e5), 16, wrap, Align::Center, m.x, m.y);
    }

    void drawDialog(const Dialogs& d) {
        fill(nullptr, {0, 0, 0, 0.55f});
        Dialogs::Layout l = d.layout(view->canvasW, view->canvasH);
        SDL_Rect box = screenRect(l.box.x, l.box.y, l.box.w, l.box.h);
        fill(&box, rgb(0xf7f7f9));
        outline(box, rgb(0xb8bcc6));

        auto button = [&](const Dialogs::Rect& b, const std::string& label) {
            SDL_Rect br = screenRect(b.x, b.y, b.w, b.h);
            fill(&br, rgb(0xe4e8f0));
            outline(br, rgb(0xb8bcc6));
            Vec2 c = view->canvasToScreen({b.x, b.y, 0});
            drawText(label, cpx(16), rgb(0x1a5fd0), 16, 0, Align::Center, c.x, c.y);
        };
        const Dialogs::Rect& firstButton = d.twoButtons() ? l.yes : l.close;
        if (d.twoButtons()) {
            button(l.yes, d.yesLabel());
            button(l.no, d.noLabel());
        } else {
            button(l.close, d.closeLabel());
        }

        // Title and message share the space above the buttons; a long message gets a
        // smaller size rather than running out of the box.
        float top = l.box.y + l.box.h / 2 - 14, bottom = firstButton.y + firstButton.h / 2 + 10;
        float avail = (top - bottom) * view->canvasScale();
        const float wrap = l.box.w - 32;
        Color ink = rgb(0x1b1b2f);
        Tex* title = nullptr;
        Tex* message = nullptr;
        int titlePx = cpx(17), messagePx = cpx(15), titleSize = 17, messageSize = 15;
        for (int size = 15; size >= 8; --size) {
            titleSize = size + 2;
            messageSize = size;
            titlePx = cpx(titleSize);
            messagePx = cpx(messageSize);
            title =
                d.title().empty() ? nullptr : text(d.title(), titlePx, sdlColor(ink), titleSize, wrap, Align::Center);
            message = d.message().empty()
                          ? nullptr
                          : text(d.message(), messagePx, sdlColor(ink), messageSize, wrap, Align::Center);
            float hgt = (title ? title->h : 0) + (message ? message->h : 0) + (title && message ? cpx(6) : 0);
            if (hgt <= avail) break;
        }
        float blockH = (title ? title->h : 0) + (message ? message->h : 0) + (title && message ? cpx(6) : 0);
        Vec2 mid = view->canvasToScreen({0, (top + bottom) / 2, 0});
        float y = mid.y - blockH / 2;
        if (title) {
            drawText(d.title(), titlePx, ink, titleSize, wrap, Align::Center, mid.x, y + title->h / 2.0f);
            y += title->h + cpx(6);
        }
        if (message)
            drawText(d.message(), messagePx, ink, messageSize, wrap, Align::Center, mid.x, y + message->h / 2.0f);
    }

    // --- frame ---------------------------------------------------------------------------

    void sweep() {
        auto drop = [&](auto& cache) {
            for (auto it = cache.begin(); it != cache.end();) {
                if (frame - it->second.used > kKeepFrames) {
                    if (it->second.tex) SDL_DestroyTexture(it->second.tex);
                    it = cache.erase(it);
                } else {
                    ++it;
                }
            }
        };
        drop(variants);
        drop(texts);
        for (auto it = fits.begin(); it != fits.end();)
            it = frame - it->second.used > kKeepFrames ? fits.erase(it) : std::next(it);
    }

    void draw(const World& w, const View& v, const Dialogs& dialogs, const AdService& ads) {
        ++frame;
        view = &v;
        stats = {};
        builtPixels = 0;

        // The background is opaque: it is the bottom of every screenshot.
        Color bg = v.background;
        bg.a = 1;
        fill(nullptr, bg);

        world.clear();
        canvas.clear();
        w.forEach([&](Object& o) {
            bool drawSprite = o.sprite && o.sprite->enabled && !o.sprite->image.empty();
            bool drawLabel = o.label && o.label->enabled && !o.label->text.empty();
            if (!drawSprite && !drawLabel) return;
            bool onCanvas = o.onCanvas();
            auto& list = onCanvas ? canvas : world;
            float z = onCanvas ? 0 : o.worldPosition().z;
            if (drawSprite) list.push_back({&o, false, o.sprite->order, z});
            if (drawLabel) list.push_back({&o, true, o.label->order, z});
        });
        // Larger z is farther away and goes first; scene order breaks ties (stable sort).
        std::stable_sort(world.begin(), world.end(), [](const Item& a, const Item& b) {
            if (a.order != b.order) return a.order < b.order;
            return a.z > b.z;
        });
        std::stable_sort(canvas.begin(), canvas.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
        for (auto* list : {&world, &canvas})
            for (const Item& it : *list) it.label ? drawLabel(*it.o) : drawSprite(*it.o);

        if (ads.bannerVisible()) drawBanner(ads);
        AdCard card = ads.card();
        if (card.visible) drawCard(ads, card);
        if (dialogs.isOpen()) drawDialog(dialogs);

        if (frame % kSweepEvery == 0) sweep();
        stats.cachedTextures = int(variants.size() + texts.size());
        view = nullptr;
    }
};

Renderer::Renderer(SDL_Renderer* renderer, Resources& resources) : impl_(std::make_unique<Impl>(renderer, resources)) {}

// Defined here and not in the header because the unique_ptr can only delete Impl where its type is
// complete.
Renderer::~Renderer() = default;

void Renderer::draw(const World& world, const View& view, const Dialogs& dialogs, const AdService& ads) {
    impl_->draw(world, view, dialogs, ads);
}

bool Renderer::savePng(const std::string& path) {
    SDL_Rect vp;
    SDL_RenderGetViewport(impl_->r, &vp);
    if (vp.w <= 0 || vp.h <= 0) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, vp.w, vp.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(impl_->r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
#ifdef __EMSCRIPTEN__
    // The surface's rows are packed (pitch = 4 w) for this format.
    ok = ok && writePng(path, static_cast<const uint32_t*>(s->pixels), vp.w, vp.h);
#else
    ok = ok && IMG_SavePNG(s, path.c_str()) == 0;
#endif
    if (!ok) std::cerr << "screenshot " << path << " not written: " << SDL_GetError() << "\n";
    SDL_FreeSurface(s);
    return ok;
}

// Loads the picture on first request and may be called outside draw, as entry does not use the
// view. The pointer stays valid for the renderer's lifetime; null means missing, malformed or not
// a permitted path.
const PictureInfo* Renderer::picture(const std::string& resourcePath) {
    PicEntry& e = impl_->entry(resourcePath);
    return e.pic ? &e.info : nullptr;
}

bool Renderer::hasJapaneseFont() const {
    return impl_->fonts.hasJapanese();
}

Fonts& Renderer::fonts() {
    return impl_->fonts;
}

LabelLayout Renderer::layoutLabel(const Object& label, const View& view) {
    if (!label.label) return {};
    Impl::Laid d = impl_->laid(label, view);
    return {impl_->fonts.layout(d.text, d.size, d.width), d.size};
}

// Refers to the live counters, which the next draw resets; copy them to keep them.
const RenderStats& Renderer::lastFrame() const {
    return impl_->stats;
}

}  // namespace eng
