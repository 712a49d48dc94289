// The SDL2 renderer: records a frame's drawing calls, compares them with the last frame's and
// draws only the pixel areas that changed (see SdlRenderer.h and docs/layout.md).
//
// Sections:
//   1. Pixel helpers: colours, shape edges, span blending
//   2. Making the renderer: window or offscreen, frame targets, beginning a frame
//   3. Recording a frame: shapes, pictures, texts, clips
//   4. Comparing with the last frame: which areas to draw again
//   5. Ending a frame: redrawing the dirty areas, the picture under a dim
//   6. Cached layers: a subtree drawn into one picture
//   7. Scaled layers: a panel drawn once at full size and shown scaled
//   8. Blending in software: pictures and layers into an offscreen picture
//   9. Drawing a command: shape textures, batches, coverage
//  10. Keeping the text cache small, screenshots

#include "engine/render/SdlRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Log.h"

namespace engine {

// --- 1. Pixel helpers: colours, shape edges, span blending ---------------------------------------
namespace {

Uint8 channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color toSdl(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Signed distance, in pixels, from `p` to the edge of a shape (negative inside); shapes are
// drawn with coverage max(0, min(1, 0.5 - distance)) of each pixel's centre, which gives smooth
// edges at any size and on any renderer.
float ellipseDistance(float px, float py, float rx, float ry) {
    // Far outside everywhere, so an ellipse without area gets no coverage.
    if (rx <= 0.0f || ry <= 0.0f) return 1e9f;
    // Equal radii make a circle, whose distance is exact and needs no estimate.
    if (std::abs(rx - ry) < 1e-3f) return std::sqrt(px * px + py * py) - rx;
    // A first-order estimate: exact on the axes, within a small fraction of a pixel elsewhere
    // for the ellipses a user interface draws.
    const float k0 = std::sqrt(px * px / (rx * rx) + py * py / (ry * ry));
    // k0 is 1 on the edge and k1 measures how fast it grows there, so their quotient turns it into
    // pixels. For radii 20 and 10 at (22, 0), k0 is 1.1 and k1 is 0.055, giving a distance of 2.
    const float k1 = std::sqrt(px * px / (rx * rx * rx * rx) + py * py / (ry * ry * ry * ry));
    // At the centre k1 goes to zero and the division below would fail; the point is as deep inside
    // as the smaller radius.
    if (k1 < 1e-6f) return -std::min(rx, ry);
    return k0 * (k0 - 1.0f) / k1;
}

// Measures from the centre of the nearest corner arc. With half sizes 20 and 10 and radius 4, the
// point (20, 0) gives qx = 4 and qy = -6, so 4 + 0 - 4 = 0, right on the edge; the centre gives -6
// - 4 = -10. `radius` must not exceed either half size.
float roundedRectDistance(float px, float py, float hw, float hh, float radius) {
    const float qx = std::abs(px) - (hw - radius), qy = std::abs(py) - (hh - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// dst = src * (255 - a) / 255 + colour * a / 255 per channel, for `n` ARGB pixels; the
// colour's alpha byte counts as 255, so opaque pixels stay opaque (as SDL's blend leaves them).
void blendSpan(Uint32* dst, const Uint32* src, int n, SDL_Color c) {
    const Uint32 a = c.a, inv = 255 - a;
    const Uint32 add[4] = {c.b * a + 128, c.g * a + 128, c.r * a + 128, 255 * a + 128};
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i vinv = _mm_set1_epi16(static_cast<short>(inv));
    const __m128i vadd = _mm_setr_epi16(static_cast<short>(add[0]), static_cast<short>(add[1]),
                                        static_cast<short>(add[2]), static_cast<short>(add[3]),
                                        static_cast<short>(add[0]), static_cast<short>(add[1]),
                                        static_cast<short>(add[2]), static_cast<short>(add[3]));
    auto half = [&](__m128i s16) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(s16, vinv), vadd);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i lo = half(_mm_unpacklo_epi8(s, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(s, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        const Uint32 s = src[i];
        Uint32 out = 0;
        for (int ch = 0; ch < 4; ++ch) {
            const Uint32 t = ((s >> (8 * ch)) & 255) * inv + add[ch];
            out |= ((t + (t >> 8)) >> 8) << (8 * ch);
        }
        dst[i] = out;
    }
}

}  // namespace

// --- 2. Making the renderer: window or offscreen, frame targets, beginning a frame ---------------
std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool vsync,
                                                          const std::string& spritesDir,
                                                          std::string& error) {
    auto fonts = FontLibrary::create(error);
    if (!fonts) return nullptr;
    // The offscreen and dummy video drivers have no GPU context; asking for one there can leave
    // the window unusable, so they go straight to software.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool softwareOnly =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    SDL_Renderer* renderer = nullptr;
    if (!softwareOnly) {
        Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
        renderer = SDL_CreateRenderer(window, -1, flags);
        if (!renderer)
            log().warn("no accelerated renderer ({}); drawing in software", SDL_GetError());
    }
    if (!renderer) {
        // Drawing in software into the window's own surface: without this SDL would put a GPU
        // texture behind that surface, loading a GL driver (Mesa and LLVM under the offscreen
        // driver) that is never drawn with.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(
        new SdlRenderer(renderer, nullptr, std::move(fonts), spritesDir));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int w, int h,
                                                          const std::string& spritesDir,
                                                          std::string& error) {
    if (w <= 0 || h <= 0) {
        error = "offscreen picture size must be positive, got " + std::to_string(w) + "x" +
                std::to_string(h);
        return nullptr;
    }
    auto fonts = FontLibrary::create(error);
    if (!fonts) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = std::string("cannot create an offscreen surface: ") + SDL_GetError();
        return nullptr;
    }
    // The renderer paints straight into `surface`, so the surface has to outlive it. On success
    // both pass to the new object; on failure the surface is freed here.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        error = std::string("cannot create a software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(
        new SdlRenderer(renderer, surface, std::move(fonts), spritesDir));
}

// Drawing collected for one SDL call. At most one of the two kinds, plain rectangles or textured
// quads, is pending at a time: drawCommand flushes the other before it adds, which keeps the
// painting order.
struct SdlRenderer::Batch {
    std::vector<SDL_Rect> rects;
    SDL_Color rectColor{};
    std::vector<SDL_Vertex> vertices;  // quads of one shape texture
    std::vector<int> indices;
    SDL_Texture* texture = nullptr;
};

// layout_ is built from *fonts_, so the class has to declare fonts_ ahead of it. The size is read
// before ensureFrameTargets, which for a window still goes on to create work_ because there is
// none yet.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface,
                         std::unique_ptr<FontLibrary> fonts, std::string spritesDir)
    : renderer_(renderer),
      surface_(surface),
      fonts_(std::move(fonts)),
      layout_(*fonts_),
      spritesDir_(std::move(spritesDir)),
      batch_(std::make_unique<Batch>()) {
    SDL_GetRendererOutputSize(renderer_, &w_, &h_);
    ensureFrameTargets();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    log().info("renderer {} {}x{}; fonts: {}", info.name ? info.name : "?", w_, h_,
               fonts_->describe());
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, entry] : texts_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (auto& [name, texture] : sprites_)
        if (texture) SDL_DestroyTexture(texture);
    for (auto& [key, entry] : vectors_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : shapes_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (auto& [id, layer] : layers_)
        if (layer.texture) SDL_DestroyTexture(layer.texture);
    for (auto& [id, picture] : scaled_)
        if (picture.texture) SDL_DestroyTexture(picture.texture);
    if (work_) SDL_DestroyTexture(work_);
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderer::ensureFrameTargets() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // A window without a work_ texture gets past this even at the same size, so a failed creation
    // is tried again at the next frame.
    if ((surface_ || work_) && w == w_ && h == h_) return;
    // A new output size (window resized or moved to another display) starts afresh.
    w_ = w;
    h_ = h;
    // With no finished picture at this size, collectDirty repaints everything and saveScreenshot
    // refuses until a frame has been drawn.
    haveFinished_ = false;
    fullRedraw_ = true;
    // An offscreen surface keeps its picture; a window's back buffer does not, so a window's
    // picture lives in a texture copied to it.
    if (surface_) return;
    if (work_) SDL_DestroyTexture(work_);
    // A zero-sized output still gets a target of one pixel, as SDL rejects empty textures.
    work_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                              std::max(w, 1), std::max(h, 1));
    // No blending: copying the target to the window replaces what is there, whatever alpha the
    // pixels hold.
    if (work_)
        SDL_SetTextureBlendMode(work_, SDL_BLENDMODE_NONE);
    else
        log().warn("cannot create the frame target: {}", SDL_GetError());
}

void SdlRenderer::beginFrame(Color clear) {
    ensureFrameTargets();
    current_.reset();
    current_.clear = clear;
    current_.w = w_;
    current_.h = h_;
    clips_.clear();
    layerId_ = nullptr;
    intoLayer_ = false;
    layerRenders_ = 0;
    layerUpdates_ = 0;
    inFrame_ = true;
}

namespace {

// Colours divided by their alpha again: what SDL's textures, in straight alpha, take.
void unpremultiply(std::vector<Uint32>& pixels) {
    for (Uint32& p : pixels) {
        const Uint32 a = p >> 24;
        if (a == 0 || a == 255) continue;
        auto un = [a](Uint32 v) { return std::min<Uint32>(255, (v * 255 + a / 2) / a); };
        p = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
    }
}

}  // namespace

SdlRenderer::IRect SdlRenderer::currentClip() const {
    if (!clips_.empty()) return clips_.back();
    // A scaled layer's content is its own picture, wherever it lies: a page that slides in
    // from beyond the window is drawn whole.
    if (scaledId_) return IRect{-4 * w_, -4 * h_, 5 * w_, 5 * h_};
    return IRect{0, 0, w_, h_};
}

// --- 3. Recording a frame: shapes, pictures, texts, clips ----------------------------------------
namespace {

// The pixels a rectangle may touch: whole pixels, `margin` more on each side.
struct PixelBox {
    int x0, y0, x1, y1;
};
// The margin leaves room for soft edges and for rounding of the position. With x = 10.3, width 5
// and margin 1 the box runs from 9 to 17.
PixelBox pixelsOf(const Rect& r, float margin) {
    return {static_cast<int>(std::floor(r.x - margin)), static_cast<int>(std::floor(r.y - margin)),
            static_cast<int>(std::ceil(r.x + r.w + margin)),
            static_cast<int>(std::ceil(r.y + r.h + margin))};
}

// Each edge goes to the nearest pixel boundary, so rectangles that share an edge share it on
// screen too: no seam and no overlap, whatever their fractions.
SDL_Rect snapped(const Rect& r) {
    const int x0 = static_cast<int>(std::lround(r.x));
    const int y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.x + r.w));
    const int y1 = static_cast<int>(std::lround(r.y + r.h));
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void SdlRenderer::record(Command command) {
    const IRect clip = currentClip();
    IRect& b = command.bounds;
    b.x0 = std::max(b.x0, clip.x0);
    b.y0 = std::max(b.y0, clip.y0);
    b.x1 = std::min(b.x1, clip.x1);
    b.y1 = std::min(b.y1, clip.y1);
    if (b.empty()) return;  // draws nothing
    recording().push_back(command);
}

std::vector<SdlRenderer::Command>& SdlRenderer::recording() {
    if (scaledId_) return scaledCommands_;
    return intoLayer_ ? layerCommands_ : current_.commands;
}

// Returns the index the command keeps in place of the text. Slots left from an earlier frame are
// overwritten before the vector grows, so stringCount, not strings.size(), tells how many belong
// to this frame.
int SdlRenderer::addString(const std::string& text) {
    if (current_.stringCount == current_.strings.size())
        current_.strings.push_back(text);
    else
        current_.strings[current_.stringCount] = text;
    return static_cast<int>(current_.stringCount++);
}

void SdlRenderer::drawShape(Shape shape, const Rect& r, Color color, float param) {
    if (!inFrame_ || r.w <= 0.0f || r.h <= 0.0f) return;
    SDL_Color c = toSdl(color);
    // Checked after rounding to 8 bits, so an alpha such as 0.001 counts as invisible too.
    if (c.a == 0) return;
    Command command;
    command.kind = Command::Kind::Shape;
    command.shape = shape;
    command.r = r;
    command.color = color;
    command.param = param;
    // A corner radius under half a pixel would not show, and a plain rectangle is cheaper: it is
    // filled directly, without a texture.
    if (shape == Shape::RoundedRect && std::min({param, r.w * 0.5f, r.h * 0.5f}) < 0.5f)
        command.shape = Shape::Rect;
    if (command.shape == Shape::Rect) {
        const SDL_Rect px = snapped(r);
        // A thin rectangle can round to nothing: x = 10.1 with width 0.3 has both edges at 10.
        if (px.w <= 0 || px.h <= 0) return;
        // Rectangles ignore the parameter, so it is cleared to keep a changed value from looking
        // like a changed picture.
        command.param = 0.0f;
        command.bounds = {px.x, px.y, px.x + px.w, px.y + px.h};
    } else {
        if (shape == Shape::Ring && param <= 0.0f) return;
        // Round shapes have soft edges reaching past the rectangle, so their bounds take one more
        // pixel on each side.
        const PixelBox box = pixelsOf(r, 1.0f);
        command.bounds = {box.x0, box.y0, box.x1, box.y1};
    }
    record(command);
}

int SdlRenderer::VectorRasterSide(float needed) {
    // Quarter-octave steps: a picture that scales in is rasterised a dozen times, not every
    // frame, and is never drawn more than 19% larger than its raster.
    const float side = std::clamp(needed, 8.0f, 2048.0f);
    // A needed side of 100 gives 26.6 quarter steps, rounded up to 27, and 2 to the power 6.75
    // makes 108. The small subtraction keeps float noise from pushing exact steps up: 64 stays 64.
    const float steps = std::ceil(std::log2(side) * 4.0f - 1e-4f);
    return static_cast<int>(std::ceil(std::exp2(steps / 4.0f)));
}

SdlRenderer::VectorEntry* SdlRenderer::vectorTexture(const std::string& name, const Rect& r) {
    if (artDir_.empty()) return nullptr;
    auto file = vectorFiles_.find(name);
    if (file == vectorFiles_.end()) {
        std::string path = artDir_ + "/" + name + ".svg";
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) path.clear();
        file = vectorFiles_.emplace(name, std::move(path)).first;
    }
    if (file->second.empty()) return nullptr;
    const float longest = std::max(r.w, r.h);
    const int side = VectorRasterSide(longest);
    const int w = std::max(1, static_cast<int>(std::ceil(side * r.w / longest)));
    const int h = std::max(1, static_cast<int>(std::ceil(side * r.h / longest)));
    VectorKey key{name, w, h};
    auto it = vectors_.find(key);
    if (it == vectors_.end()) {
        SDL_Texture* texture = nullptr;
        Pixels pixels;
        SDL_RWops* rw = SDL_RWFromFile(file->second.c_str(), "rb");
        SDL_Surface* img = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (img) {
            texture = SDL_CreateTextureFromSurface(renderer_, img);
            if (surface_) keepSurface(pixels, img);
            SDL_FreeSurface(img);
            if (texture) {
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            }
        }
        if (!texture) log().warn("cannot draw vector picture {}: {}", file->second, IMG_GetError());
        it = vectors_.emplace(key, VectorEntry{texture, std::move(pixels), frame_}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
}

void SdlRenderer::keepPixels(Pixels& pixels, const uint32_t* argb, int w, int h, bool premultiply) {
    static std::atomic<uint64_t> fillings{0};
    const int stride = w + 2;
    pixels.id = ++fillings;
    pixels.w = w;
    pixels.h = h;
    pixels.opaque = {};
    pixels.data.assign(static_cast<size_t>(stride) * static_cast<size_t>(h + 2), 0);
    uint32_t alphas = 0xFF000000u;
    for (int y = 0; y < h; ++y) {
        uint32_t* out = pixels.data.data() + static_cast<ptrdiff_t>(y + 1) * stride + 1;
        const uint32_t* in = argb + static_cast<ptrdiff_t>(y) * w;
        for (int x = 0; x < w; ++x) alphas &= in[x];
        if (!premultiply) {
            std::memcpy(out, in, static_cast<size_t>(w) * 4);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const uint32_t p = in[x], a = p >> 24;
            auto mul = [a](uint32_t v) { return (v * a + 127) / 255; };
            out[x] = (a << 24) | (mul((p >> 16) & 255) << 16) | (mul((p >> 8) & 255) << 8) |
                     mul(p & 255);
        }
    }
    pixels.solid = w > 0 && h > 0 && alphas == 0xFF000000u;
}

void SdlRenderer::keepSurface(Pixels& pixels, SDL_Surface* surface) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    std::vector<uint32_t> packed(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(
            packed.data() + static_cast<ptrdiff_t>(y) * argb->w,
            static_cast<const Uint8*>(argb->pixels) + static_cast<ptrdiff_t>(y) * argb->pitch,
            static_cast<size_t>(argb->w) * 4);
    keepPixels(pixels, packed.data(), argb->w, argb->h, true);
    SDL_FreeSurface(argb);
}

bool SdlRenderer::drawSprite(const std::string& name, const Rect& r, Color tint) {
    // A zero-size picture (the first frame of a scale-in) draws nothing: no file is looked up,
    // so the vector art is not mistaken for a missing bitmap.
    if (r.w <= 0.0f || r.h <= 0.0f) return true;
    SDL_Texture* texture = nullptr;
    const Pixels* pixels = nullptr;
    bool found = false;
    if (!artDir_.empty()) {
        if (VectorEntry* vector = vectorTexture(name, r)) {
            texture = vector->texture;
            if (!vector->pixels.empty()) pixels = &vector->pixels;
            found = true;
        } else if (auto known = vectorFiles_.find(name);
                   known != vectorFiles_.end() && !known->second.empty()) {
            return false;
        }
    }
    if (!found) {
        auto it = sprites_.find(name);
        if (it == sprites_.end()) {
            SDL_Texture* loaded = nullptr;
            std::string path = spritesDir_.empty() ? "" : spritesDir_ + "/" + name + ".png";
            if (SDL_Surface* img = path.empty() ? nullptr : IMG_Load(path.c_str())) {
                loaded = SDL_CreateTextureFromSurface(renderer_, img);
                SDL_FreeSurface(img);
                if (loaded) {
                    SDL_SetTextureBlendMode(loaded, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(loaded, SDL_ScaleModeLinear);
                } else {
                    log().warn("cannot make a texture of sprite {}: {}", name, SDL_GetError());
                }
            } else {
                log().warn("sprite {} not found ({})", name,
                           path.empty() ? "no sprite folder" : path);
            }
            it = sprites_.emplace(name, loaded).first;
        }
        texture = it->second;
        if (!texture) return false;
    }
    if (!inFrame_ || toSdl(tint).a == 0) return true;
    Command command;
    command.kind = Command::Kind::Sprite;
    command.r = r;
    command.color = tint;
    command.texture = texture;
    command.pixels = pixels;
    command.index = addString(name);
    const PixelBox box = pixelsOf(r, 1.0f);
    command.bounds = {box.x0, box.y0, box.x1, box.y1};
    record(command);
    return true;
}

// Returns the line layout, computing it on first use. Colour and alignment are not in the key
// because the layout does not take them. The size is at least one pixel. The reference stays good
// until evictTexts drops the entry at the end of some later frame.
const TextBlock& SdlRenderer::layoutFor(const std::string& utf8, const TextStyle& style) {
    int size = std::max(1, static_cast<int>(std::lround(style.sizePx)));
    int wrap = std::max(0, static_cast<int>(std::lround(style.wrapWidthPx)));
    LayoutKey key{utf8, size, style.bold, wrap, style.font};
    auto it = layouts_.find(key);
    if (it == layouts_.end())
        it = layouts_
                 .emplace(std::move(key),
                          LayoutEntry{layout_.layout(utf8, size, style.bold, wrap, style.font)})
                 .first;
    it->second.lastUsed = frame_;
    return it->second.block;
}

// Works outside a frame as well. The layout stays cached, so drawing the same text afterwards does
// not lay it out again.
Vec2 SdlRenderer::measureText(const std::string& utf8, const TextStyle& style) {
    const TextBlock& block = layoutFor(utf8, style);
    return {static_cast<float>(block.width), static_cast<float>(block.height)};
}

SdlRenderer::TextEntry* SdlRenderer::textEntry(const std::string& utf8, const TextStyle& style,
                                               SDL_Color c) {
    int size = std::max(1, static_cast<int>(std::lround(style.sizePx)));
    int wrap = std::max(0, static_cast<int>(std::lround(style.wrapWidthPx)));
    uint32_t rgb = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    TextKey key{utf8, size, rgb, style.bold, wrap, static_cast<int>(style.align), style.font};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        const TextBlock& block = layoutFor(utf8, style);
        TextEntry entry;
        entry.w = block.width;
        entry.h = block.height;
        if (SDL_Surface* surface = layout_.render(block, c, style.align)) {
            entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            if (surface_) keepSurface(entry.pixels, surface);
            SDL_FreeSurface(surface);
            if (entry.texture)
                SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            else
                log().warn("cannot make a texture of text ({}x{} px): {}", entry.w, entry.h,
                           SDL_GetError());
        }
        it = texts_.emplace(std::move(key), entry).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

void SdlRenderer::drawText(const std::string& utf8, const Rect& box, const TextStyle& style) {
    if (utf8.empty() || !inFrame_) return;
    SDL_Color c = toSdl(style.color);
    if (c.a == 0) return;
    TextEntry* entry = textEntry(utf8, style, c);
    if (!entry->texture) return;
    float x = style.align == TextAlign::Left ? box.x
              : style.align == TextAlign::Center
                  ? box.x + (box.w - static_cast<float>(entry->w)) * 0.5f
                  : box.x + box.w - static_cast<float>(entry->w);
    float y = box.y + (box.h - static_cast<float>(entry->h)) * 0.5f;
    // Whole pixels keep the glyphs as crisp as they were rendered.
    const int px = static_cast<int>(std::lround(x)), py = static_cast<int>(std::lround(y));
    Command command;
    command.kind = Command::Kind::Text;
    command.r = box;
    command.color = style.color;
    command.texture = entry->texture;
    if (!entry->pixels.empty()) command.pixels = &entry->pixels;
    command.texW = entry->w;
    command.texH = entry->h;
    command.texX = px;
    command.texY = py;
    command.index = addString(utf8);
    command.param = static_cast<float>(current_.styles.size());
    current_.styles.push_back(style);
    command.bounds = {px, py, px + entry->w, py + entry->h};
    record(command);
}

void SdlRenderer::pushClip(const Rect& r) {
    const IRect outer = currentClip();
    IRect clip{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
               static_cast<int>(std::lround(r.x + r.w)), static_cast<int>(std::lround(r.y + r.h))};
    clip.x0 = std::max(clip.x0, outer.x0);
    clip.y0 = std::max(clip.y0, outer.y0);
    clip.x1 = std::max(std::min(clip.x1, outer.x1), clip.x0);
    clip.y1 = std::max(std::min(clip.y1, outer.y1), clip.y0);
    clips_.push_back(clip);
    if (!inFrame_) return;
    Command command;
    command.kind = Command::Kind::PushClip;
    command.bounds = clip;
    if (scaledId_) {
        scaledCommands_.push_back(command);
        return;
    }
    current_.commands.push_back(command);
    if (layerId_) layerCommands_.push_back(command);
}

void SdlRenderer::popClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    if (!inFrame_) return;
    Command command;
    command.kind = Command::Kind::PopClip;
    if (scaledId_) {
        scaledCommands_.push_back(command);
        return;
    }
    current_.commands.push_back(command);
    if (layerId_) layerCommands_.push_back(command);
}

// --- 4. Comparing with the last frame: which areas to draw again ---------------------------------
bool SdlRenderer::sameCommand(const Command& a, const Command& b) const {
    if (a.kind != b.kind || !(a.bounds == b.bounds)) return false;
    switch (a.kind) {
        case Command::Kind::PushClip:
        case Command::Kind::PopClip:
            return true;
        case Command::Kind::Shape:
            return a.shape == b.shape && a.r == b.r && a.color == b.color && a.param == b.param;
        case Command::Kind::Layer:
        case Command::Kind::Scaled:
            return a.version == b.version && a.r == b.r && a.color == b.color;
        case Command::Kind::Sprite:
            return a.r == b.r && a.color == b.color &&
                   current_.strings[a.index] == shown_.strings[b.index];
        case Command::Kind::Text: {
            if (!(a.r == b.r) || !(a.color == b.color) ||
                current_.strings[a.index] != shown_.strings[b.index])
                return false;
            const TextStyle& sa = current_.styles[static_cast<size_t>(a.param)];
            const TextStyle& sb = shown_.styles[static_cast<size_t>(b.param)];
            return sa.sizePx == sb.sizePx && sa.align == sb.align && sa.bold == sb.bold &&
                   sa.wrapWidthPx == sb.wrapWidthPx && sa.font == sb.font;
        }
    }
    return false;
}

namespace {

// Each area costs another pass over the command list, so past this number they are joined into
// one.
constexpr int kMaxDirtyRects = 8;
// Areas this close are drawn as one: a command drawn twice costs more than a few pixels.
constexpr int kMergeDistance = 16;

}  // namespace

namespace {

uint64_t mix(uint64_t h, uint64_t v) {
    // A 64-bit multiply-xorshift step: enough to tell commands apart; equal keys are confirmed.
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0xff51afd7ed558ccdull;
    return h ^ (h >> 33);
}

uint64_t bitsOf(float v) {
    uint32_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Longest run of edits the dirty step pairs commands across; beyond it, it draws the span.
constexpr int kMaxEdits = 96;

}  // namespace

void SdlRenderer::indexDrawn(Frame& frame) const {
    frame.drawn.clear();
    frame.drawnClips.clear();
    frame.drawnKeys.clear();
    // The clip each command is drawn under, as replay applies them.
    std::vector<IRect> clips{IRect{0, 0, frame.w, frame.h}};
    for (size_t i = 0; i < frame.commands.size(); ++i) {
        const Command& c = frame.commands[i];
        if (c.kind == Command::Kind::PushClip) {
            const IRect& outer = clips.back();
            const IRect& b = c.bounds;
            IRect clip{std::max(b.x0, outer.x0), std::max(b.y0, outer.y0), std::min(b.x1, outer.x1),
                       std::min(b.y1, outer.y1)};
            clip.x1 = std::max(clip.x1, clip.x0);
            clip.y1 = std::max(clip.y1, clip.y0);
            clips.push_back(clip);
            continue;
        }
        if (c.kind == Command::Kind::PopClip) {
            if (clips.size() > 1) clips.pop_back();
            continue;
        }
        const IRect& clip = clips.back();
        uint64_t k = mix(static_cast<uint64_t>(c.kind), static_cast<uint64_t>(c.shape));
        for (int v : {c.bounds.x0, c.bounds.y0, c.bounds.x1, c.bounds.y1, clip.x0, clip.y0, clip.x1,
                      clip.y1})
            k = mix(k, static_cast<uint32_t>(v));
        for (float v : {c.r.x, c.r.y, c.r.w, c.r.h, c.color.r, c.color.g, c.color.b, c.color.a})
            k = mix(k, bitsOf(v));
        if (c.kind == Command::Kind::Shape) k = mix(k, bitsOf(c.param));
        if (c.kind == Command::Kind::Layer || c.kind == Command::Kind::Scaled)
            k = mix(k, c.version);
        if (c.kind == Command::Kind::Sprite || c.kind == Command::Kind::Text)
            k = mix(k, std::hash<std::string>{}(frame.strings[static_cast<size_t>(c.index)]));
        frame.drawn.push_back(static_cast<uint32_t>(i));
        frame.drawnClips.push_back(clip);
        frame.drawnKeys.push_back(k);
    }
}

bool SdlRenderer::matchDrawn(size_t now, size_t before) const {
    return current_.drawnKeys[now] == shown_.drawnKeys[before] &&
           current_.drawnClips[now] == shown_.drawnClips[before] &&
           sameCommand(current_.commands[current_.drawn[now]],
                       shown_.commands[shown_.drawn[before]]);
}

bool SdlRenderer::diffDrawn(size_t head, size_t nowEnd, size_t beforeEnd,
                            std::vector<uint32_t>& gone, std::vector<uint32_t>& came) {
    // The shortest edit script between the two runs (Myers' O(ND) search): commands on it came
    // or went, every other one is drawn as it was, in the same order.
    const int n = static_cast<int>(beforeEnd - head), m = static_cast<int>(nowEnd - head);
    const int maxD = std::min(n + m, kMaxEdits);
    const int width = 2 * maxD + 3, offset = maxD + 1;
    diffTrace_.assign(static_cast<size_t>(width) * static_cast<size_t>(maxD + 1), 0);
    std::vector<int> v(static_cast<size_t>(width), 0);
    auto same = [&](int x, int y) {
        return matchDrawn(head + static_cast<size_t>(y), head + static_cast<size_t>(x));
    };
    for (int d = 0; d <= maxD; ++d) {
        std::copy(v.begin(), v.end(), diffTrace_.begin() + static_cast<std::ptrdiff_t>(d) * width);
        for (int k = -d; k <= d; k += 2) {
            int x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1]))
                        ? v[offset + k + 1]
                        : v[offset + k - 1] + 1;
            int y = x - k;
            while (x < n && y < m && same(x, y)) ++x, ++y;
            v[offset + k] = x;
            if (x < n || y < m) continue;
            // Found: walk back through the edits.
            for (int e = d; e > 0; --e) {
                const int* pv = diffTrace_.data() + static_cast<std::ptrdiff_t>(e) * width;
                const int kk = x - y;
                const bool down =
                    kk == -e || (kk != e && pv[offset + kk - 1] < pv[offset + kk + 1]);
                const int px = pv[offset + (down ? kk + 1 : kk - 1)];
                const int py = px - (down ? kk + 1 : kk - 1);
                if (down)
                    came.push_back(static_cast<uint32_t>(head + static_cast<size_t>(py)));
                else
                    gone.push_back(static_cast<uint32_t>(head + static_cast<size_t>(px)));
                x = px;
                y = py;
            }
            return true;
        }
    }
    return false;
}

void SdlRenderer::addArea(std::vector<IRect>& areas, IRect r) const {
    r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, w_), std::min(r.y1, h_)};
    if (r.empty()) return;
    // Merge with every area it is near, until it stands alone.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < areas.size(); ++i) {
            const IRect& d = areas[i];
            if (r.x0 - kMergeDistance < d.x1 && d.x0 - kMergeDistance < r.x1 &&
                r.y0 - kMergeDistance < d.y1 && d.y0 - kMergeDistance < r.y1) {
                r = {std::min(r.x0, d.x0), std::min(r.y0, d.y0), std::max(r.x1, d.x1),
                     std::max(r.y1, d.y1)};
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
    }
    areas.push_back(r);
    if (areas.size() > kMaxDirtyRects) {
        IRect u = areas.front();
        for (const IRect& d : areas)
            u = {std::min(u.x0, d.x0), std::min(u.y0, d.y0), std::max(u.x1, d.x1),
                 std::max(u.y1, d.y1)};
        areas.assign(1, u);
    }
}

// Returns how many drawing commands from the start are drawn as in the last frame.
size_t SdlRenderer::collectDirty(std::vector<IRect>& dirty) {
    indexDrawn(current_);
    const IRect all{0, 0, w_, h_};
    lastKept_ = !fullRedraw_ && haveFinished_ && current_.clear == shown_.clear &&
                current_.w == shown_.w && current_.h == shown_.h;
    if (!lastKept_) {
        dirty.push_back(all);
        backdropValid_ = false;
        return 0;
    }
    auto add = [&](const IRect& r) { addArea(dirty, r); };
    // Commands are matched by what they draw and the clip they are drawn under, in order, so a
    // command that came or went marks its own area only, not all that follows it.
    const auto& now = current_.drawn;
    const auto& before = shown_.drawn;
    const size_t shorter = std::min(now.size(), before.size());
    size_t head = 0;
    while (head < shorter && matchDrawn(head, head)) ++head;
    size_t tail = 0;
    while (tail < shorter - head && matchDrawn(now.size() - 1 - tail, before.size() - 1 - tail))
        ++tail;
    std::vector<uint32_t> gone, came;
    if (!diffDrawn(head, now.size() - tail, before.size() - tail, gone, came)) {
        // Too much changed to pair them up: everything between the common ends is drawn again.
        gone.clear();
        came.clear();
        for (size_t i = head; i < before.size() - tail; ++i)
            gone.push_back(static_cast<uint32_t>(i));
        for (size_t i = head; i < now.size() - tail; ++i) came.push_back(static_cast<uint32_t>(i));
    }
    for (uint32_t i : gone) add(shown_.commands[before[i]].bounds);
    for (uint32_t i : came) add(current_.commands[now[i]].bounds);
    int64_t area = 0;
    for (const IRect& d : dirty) area += d.area();
    // Mostly changed: one pass over everything is cheaper than several.
    if (area * 10 > all.area() * 6) dirty.assign(1, all);
    return head;
}

// --- 5. Ending a frame: redrawing the dirty areas, the picture under a dim -----------------------
void SdlRenderer::endFrame() {
    if (!inFrame_) return;
    inFrame_ = false;
    clips_.clear();
    if (layerId_) endLayer();
    if (scaledId_) endScaledLayer();
    stats_ = {};
    stats_.commands = static_cast<int>(current_.commands.size());
    stats_.layerRenders = layerRenders_;
    stats_.layerUpdates = layerUpdates_;
    std::vector<IRect> dirty;
    const size_t stable = collectDirty(dirty);
    findBackdrop(stable, dirty.size() == 1 && dirty[0] == IRect{0, 0, w_, h_});
    if (!dirty.empty() && (surface_ || work_)) {
        SDL_SetRenderTarget(renderer_, work_);
        direct_ = surface_ != nullptr;
        if (direct_) {
            target_ = static_cast<Uint32*>(surface_->pixels);
            targetPitch_ = surface_->pitch / 4;
        }
        for (const IRect& area : dirty) {
            redraw(area);
            stats_.dirtyPixels += area.area();
        }
        direct_ = false;
        stats_.fromBackdrop = useBackdrop_;
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (work_) {
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, work_, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer_);
        stats_.dirtyRects = static_cast<int>(dirty.size());
        haveFinished_ = true;
        fullRedraw_ = false;
    }
    std::swap(current_, shown_);
    ++frame_;
    evictTexts();
}

void SdlRenderer::redraw(const IRect& area) {
    const SDL_Rect all{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
    SDL_RenderSetClipRect(renderer_, &all);
    const SDL_Color clear = toSdl(current_.clear);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    if (restoreBackdrop_) {
        restoreBackdrop();
        SDL_RenderSetClipRect(renderer_, &all);
    }
    if (useBackdrop_) {
        // The kept picture, dimmed, in one pass; then what lies above the dim.
        const Command& dim = current_.commands[static_cast<size_t>(dimCommand_)];
        SDL_RenderFlush(renderer_);
        auto* pixels = static_cast<Uint8*>(surface_->pixels);
        for (int y = area.y0; y < area.y1; ++y)
            blendSpan(
                reinterpret_cast<Uint32*>(pixels + static_cast<ptrdiff_t>(y) * surface_->pitch) +
                    area.x0,
                backdrop_.data() + static_cast<ptrdiff_t>(y) * w_ + area.x0, area.x1 - area.x0,
                toSdl(dim.color));
        replayVisible(area, static_cast<size_t>(dimCommand_) + 1);
        return;
    }
    SDL_RenderFillRect(renderer_, &all);
    if (!takeBackdrop_) {
        replayVisible(area, 0);
        return;
    }
    const auto dim = static_cast<size_t>(dimCommand_);
    replayVisible(area, 0, dim);
    SDL_RenderFlush(renderer_);
    keepBackdrop();
    replay(current_.commands, area, dim);
}

void SdlRenderer::replayVisible(const IRect& area, size_t from, size_t to) {
    // The last picture of a scaled layer in [from, to), drawn at full size, unclipped and at
    // full strength, whose opaque part covers some of `area`: below it, only what lies outside
    // that part is drawn (a page over the board hides the board).
    const auto& commands = current_.commands;
    to = std::min(to, commands.size());
    size_t cover = SIZE_MAX;
    IRect inside;
    int depth = 0;
    for (size_t i = 0; i < to; ++i) {
        const Command& c = commands[i];
        if (c.kind == Command::Kind::PushClip) ++depth;
        if (c.kind == Command::Kind::PopClip) depth = std::max(0, depth - 1);
        if (i < from || depth > 0 || c.kind != Command::Kind::Scaled || !c.pixels ||
            c.pixels->opaque.empty() || toSdl(c.color).a != 255 ||
            c.r.w != static_cast<float>(c.texW) || c.r.h != static_cast<float>(c.texH) ||
            c.r.x != std::floor(c.r.x) || c.r.y != std::floor(c.r.y))
            continue;
        const IRect& o = c.pixels->opaque;
        const int x = static_cast<int>(c.r.x), y = static_cast<int>(c.r.y);
        const IRect part{
            std::max({area.x0, x + o.x0, c.bounds.x0}), std::max({area.y0, y + o.y0, c.bounds.y0}),
            std::min({area.x1, x + o.x1, c.bounds.x1}), std::min({area.y1, y + o.y1, c.bounds.y1})};
        if (part.empty()) continue;
        cover = i;
        inside = part;
    }
    if (cover == SIZE_MAX || !directTarget()) {
        replay(commands, area, from, to);
        return;
    }
    for (const IRect& rest :
         {IRect{area.x0, area.y0, area.x1, inside.y0}, IRect{area.x0, inside.y1, area.x1, area.y1},
          IRect{area.x0, inside.y0, inside.x0, inside.y1},
          IRect{inside.x1, inside.y0, area.x1, inside.y1}})
        if (!rest.empty()) replayVisible(rest, from, to);
    replay(commands, inside, cover, to);
}

void SdlRenderer::findOpaque(Pixels& pixels, const std::vector<IRect>* parts) {
    const int stride = pixels.w + 2;
    auto opaqueIn = [&](const IRect& r) {
        for (int y = r.y0; y < r.y1; ++y) {
            const uint32_t* row = pixels.data.data() + static_cast<ptrdiff_t>(y + 1) * stride + 1;
            for (int x = r.x0; x < r.x1; ++x)
                if ((row[x] >> 24) != 255) return false;
        }
        return true;
    };
    if (!parts) {
        // The longest run of rows that are opaque but for a few pixels at each end (an edge
        // drawn smooth), within the widest of those ends.
        constexpr int kMaxEdge = 16;
        IRect best, run{kMaxEdge, 0, pixels.w - kMaxEdge, 0};
        int runStart = -1, left = 0, right = 0;
        for (int y = 0; y <= pixels.h; ++y) {
            bool rowOpaque = false;
            int l = 0, r = 0;
            if (y < pixels.h) {
                const uint32_t* row =
                    pixels.data.data() + static_cast<ptrdiff_t>(y + 1) * stride + 1;
                while (l < pixels.w && (row[l] >> 24) != 255) ++l;
                while (r < pixels.w - l && (row[pixels.w - 1 - r] >> 24) != 255) ++r;
                rowOpaque = l <= kMaxEdge && r <= kMaxEdge && l + r < pixels.w;
                for (int x = l; rowOpaque && x < pixels.w - r; ++x)
                    rowOpaque = (row[x] >> 24) == 255;
            }
            if (rowOpaque) {
                if (runStart < 0) {
                    runStart = y;
                    left = l;
                    right = r;
                }
                left = std::max(left, l);
                right = std::max(right, r);
                continue;
            }
            if (runStart >= 0) {
                run = {left, runStart, pixels.w - right, y};
                if (run.area() > best.area()) best = run;
                runStart = -1;
            }
        }
        pixels.opaque = best;
        return;
    }
    for (const IRect& part : *parts) {
        const IRect& o = pixels.opaque;
        const IRect r{std::max(part.x0, o.x0), std::max(part.y0, o.y0), std::min(part.x1, o.x1),
                      std::min(part.y1, o.y1)};
        if (!r.empty() && !opaqueIn(r)) pixels.opaque = {};
    }
}

void SdlRenderer::findBackdrop(size_t stableDrawn, bool wholeWindow) {
    useBackdrop_ = takeBackdrop_ = restoreBackdrop_ = false;
    dimCommand_ = -1;
    if (!surface_) return;
    const IRect all{0, 0, w_, h_};
    const auto& drawn = current_.drawn;
    // Of the window-wide dims (a window may dim what lies under it again), the last one under
    // which everything is drawn as in the last frame.
    size_t at = drawn.size();
    bool any = false;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const Command& c = current_.commands[drawn[i]];
        if (c.kind == Command::Kind::Shape && c.shape == Shape::Rect && c.bounds == all &&
            current_.drawnClips[i] == all && toSdl(c.color).a < 255) {
            any = true;
            if (i <= stableDrawn) at = i;
        }
    }
    if (!any) {
        backdropValid_ = false;
        std::vector<uint32_t>().swap(backdrop_);
        return;
    }
    if (at == drawn.size()) {
        backdropValid_ = false;
        return;
    }
    dimCommand_ = static_cast<int>(drawn[at]);
    // Usable while everything under the dim is drawn as when it was kept.
    if (backdropValid_ && backdropDrawn_ == at && stableDrawn >= at) {
        useBackdrop_ = true;
        return;
    }
    backdropValid_ = false;
    backdropDrawn_ = at;
    // Kept once what lies under the dim stayed for a frame, and only when drawing it whole anyway.
    takeBackdrop_ = wholeWindow && stableDrawn >= at;
    if (!takeBackdrop_ || !lastKept_) return;
    // What lies under the dim is drawn as in the last frame, so the last picture shows it, but
    // where the last frame drew above the dim's place (a dim that came: a window opening).
    aboveLast_.clear();
    for (size_t i = at; i < shown_.drawn.size(); ++i) {
        const IRect& b = shown_.commands[shown_.drawn[i]].bounds;
        const IRect& c = shown_.drawnClips[i];
        addArea(aboveLast_, {std::max(b.x0, c.x0), std::max(b.y0, c.y0), std::min(b.x1, c.x1),
                             std::min(b.y1, c.y1)});
    }
    int64_t area = 0;
    for (const IRect& r : aboveLast_) area += r.area();
    restoreBackdrop_ = area * 10 <= all.area() * 6;
}

void SdlRenderer::restoreBackdrop() {
    // Only where the last frame drew above the dim's place is the picture drawn again, from what
    // lies under the dim; then it is kept, and this frame is drawn over it as over a kept one.
    const SDL_Color clear = toSdl(current_.clear);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    for (const IRect& r : aboveLast_) {
        const SDL_Rect rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        SDL_RenderSetClipRect(renderer_, &rect);
        SDL_RenderFillRect(renderer_, &rect);
        replayVisible(r, 0, static_cast<size_t>(dimCommand_));
    }
    SDL_RenderFlush(renderer_);
    keepBackdrop();
    takeBackdrop_ = restoreBackdrop_ = false;
    useBackdrop_ = true;
    stats_.backdropFromLast = true;
}

void SdlRenderer::keepBackdrop() {
    backdrop_.resize(static_cast<size_t>(w_) * static_cast<size_t>(h_));
    for (int y = 0; y < h_; ++y)
        std::memcpy(
            backdrop_.data() + static_cast<ptrdiff_t>(y) * w_,
            static_cast<Uint8*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch,
            static_cast<size_t>(w_) * 4);
    backdropValid_ = true;
}

void SdlRenderer::replay(const std::vector<Command>& commands, const IRect& area, size_t from,
                         size_t to) {
    std::vector<IRect> clips{area};
    bool clipSet = false;
    auto applyClip = [&] {
        const IRect& c = clips.back();
        clipNow_ = c;
        const SDL_Rect rect{c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0};
        SDL_RenderSetClipRect(renderer_, &rect);
        clipSet = true;
    };
    applyClip();
    to = std::min(to, commands.size());
    for (size_t index = from; index < to; ++index) {
        const Command& command = commands[index];
        switch (command.kind) {
            case Command::Kind::PushClip: {
                const IRect& outer = clips.back();
                const IRect& b = command.bounds;
                IRect c{std::max(b.x0, outer.x0), std::max(b.y0, outer.y0),
                        std::min(b.x1, outer.x1), std::min(b.y1, outer.y1)};
                c.x1 = std::max(c.x1, c.x0);
                c.y1 = std::max(c.y1, c.y0);
                clips.push_back(c);
                clipSet = false;
                continue;
            }
            case Command::Kind::PopClip:
                if (clips.size() > 1) clips.pop_back();
                clipSet = false;
                continue;
            default:
                break;
        }
        const IRect& c = clips.back();
        const IRect& b = command.bounds;
        if (b.x1 <= c.x0 || c.x1 <= b.x0 || b.y1 <= c.y0 || c.y1 <= b.y0) continue;
        if (!clipSet) {
            flush();
            applyClip();
        }
        drawCommand(command);
    }
    flush();
}

// --- 6. Cached layers: a subtree drawn into one picture ------------------------------------------
bool SdlRenderer::sameShape(const Command& a, const Command& b) {
    return a.kind == b.kind && a.bounds == b.bounds && a.shape == b.shape && a.r == b.r &&
           a.color == b.color && a.param == b.param;
}

void SdlRenderer::beginLayer(const void* id, float alpha) {
    if (!inFrame_ || layerId_ || scaledId_) return;
    layerId_ = id;
    layerStart_ = current_.commands.size();
    layerAlpha_ = alpha;
    layerCommands_.clear();
}

void SdlRenderer::endLayer() {
    if (!layerId_) return;
    const void* id = layerId_;
    layerId_ = nullptr;
    intoLayer_ = false;
    auto& commands = current_.commands;
    auto& own = layerCommands_;
    const auto at = commands.begin() + static_cast<std::ptrdiff_t>(layerStart_);
    bool shapesOnly = true;
    IRect box{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
              std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
    for (const Command& c : own) {
        if (c.kind == Command::Kind::Text || c.kind == Command::Kind::Sprite) shapesOnly = false;
        if (c.kind != Command::Kind::Shape) continue;
        box = {std::min(box.x0, c.bounds.x0), std::min(box.y0, c.bounds.y0),
               std::max(box.x1, c.bounds.x1), std::max(box.y1, c.bounds.y1)};
    }
    if (box.empty()) return;
    if (!shapesOnly) {
        // Drawn as they came, below the rest, faded as the layer would have been.
        for (Command& c : own) c.color.a *= layerAlpha_;
        commands.insert(at, own.begin(), own.end());
        return;
    }
    Layer& layer = layers_[id];
    layer.lastUsed = frame_;
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    const float dx = static_cast<float>(box.x0), dy = static_cast<float>(box.y0);
    auto moved = [&](Command c) {
        c.r.x -= dx;
        c.r.y -= dy;
        c.bounds = {c.bounds.x0 - box.x0, c.bounds.y0 - box.y0, c.bounds.x1 - box.x0,
                    c.bounds.y1 - box.y0};
        return c;
    };
    bool same =
        layer.texture && layer.w == w && layer.h == h && layer.commands.size() == own.size();
    for (size_t i = 0; same && i < own.size(); ++i)
        same = sameShape(moved(own[i]), layer.commands[i]);
    if (!same) {
        for (Command& c : own) c = moved(c);
        std::swap(layer.commands, own);
        renderLayer(layer, w, h);
        layer.version = ++layerVersions_;
        ++layerRenders_;
    }
    if (!layer.texture) return;
    Command c;
    c.kind = Command::Kind::Layer;
    c.texture = layer.texture;
    if (!layer.pixels.empty()) c.pixels = &layer.pixels;
    c.version = layer.version;
    c.r = {dx, dy, static_cast<float>(w), static_cast<float>(h)};
    c.color = Color{1.0f, 1.0f, 1.0f, layerAlpha_};
    c.texW = w;
    c.texH = h;
    c.bounds = box;
    commands.insert(at, c);
}

// --- 7. Scaled layers: a panel drawn once at full size and shown scaled --------------------------
namespace {

// A scaled layer drawn anew this many frames in a row is drawn as usual from then on: its
// content changes as it scales, and a picture a frame costs more than drawing it directly.
constexpr int kMaxScaledChurn = 3;

}  // namespace

bool SdlRenderer::beginScaledLayer(const void* id, float scale, Vec2 pivot, float alpha,
                                   Vec2 offset) {
    if (!inFrame_ || scaledId_ || layerId_ || scale <= 0.0f) return false;
    if (auto it = scaled_.find(id); it != scaled_.end() && it->second.churn >= kMaxScaledChurn) {
        it->second.lastUsed = frame_;
        return false;
    }
    scaledId_ = id;
    scaledScale_ = scale;
    scaledPivot_ = pivot;
    scaledOffset_ = offset;
    scaledAlpha_ = alpha;
    scaledCommands_.clear();
    // Drawn at full size, its content is clipped by its own clips only.
    outerClips_ = clips_;
    clips_.clear();
    return true;
}

void SdlRenderer::endScaledLayer() {
    if (!scaledId_) return;
    const void* id = scaledId_;
    scaledId_ = nullptr;
    clips_ = outerClips_;
    auto& own = scaledCommands_;
    IRect box{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
              std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
    for (const Command& c : own) {
        if (c.kind == Command::Kind::PushClip || c.kind == Command::Kind::PopClip) continue;
        box = {std::min(box.x0, c.bounds.x0), std::min(box.y0, c.bounds.y0),
               std::max(box.x1, c.bounds.x1), std::max(box.y1, c.bounds.y1)};
    }
    if (box.empty()) return;
    ScaledPicture& picture = scaled_[id];
    picture.lastUsed = frame_;
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    auto moved = [&](Command c) {
        const float dx = static_cast<float>(box.x0), dy = static_cast<float>(box.y0);
        c.r.x -= dx;
        c.r.y -= dy;
        c.texX -= box.x0;
        c.texY -= box.y0;
        c.bounds = {c.bounds.x0 - box.x0, c.bounds.y0 - box.y0, c.bounds.x1 - box.x0,
                    c.bounds.y1 - box.y0};
        return c;
    };
    auto nameOf = [&](const Command& c) -> const std::string& {
        static const std::string none;
        return c.kind == Command::Kind::Text || c.kind == Command::Kind::Sprite
                   ? current_.strings[static_cast<size_t>(c.index)]
                   : none;
    };
    // Compared command by command: where only a few drawing commands changed (a ticker, a
    // counter) the picture is drawn again in their areas alone.
    const bool comparable = (picture.texture || !picture.pixels.empty()) && picture.w == w &&
                            picture.h == h && picture.commands.size() == own.size();
    bool same = comparable;
    std::vector<IRect> parts;
    int64_t partArea = 0;
    for (size_t i = 0; comparable && i < own.size(); ++i) {
        const Command a = moved(own[i]);
        const Command& b = picture.commands[i];
        if (a.kind == b.kind && a.bounds == b.bounds && a.shape == b.shape && a.r == b.r &&
            a.color == b.color && a.param == b.param && a.texture == b.texture &&
            a.texX == b.texX && a.texY == b.texY && a.texW == b.texW && a.texH == b.texH &&
            nameOf(own[i]) == picture.strings[i])
            continue;
        same = false;
        // A changed clip changes what everything under it draws: the picture is drawn whole.
        if (a.kind == Command::Kind::PushClip || a.kind == Command::Kind::PopClip ||
            a.kind != b.kind) {
            partArea = int64_t{w} * h;
            break;
        }
        for (IRect r : {a.bounds, b.bounds}) {
            r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, w), std::min(r.y1, h)};
            if (r.empty()) continue;
            parts.push_back(r);
            partArea += r.area();
        }
    }
    if (!same && comparable && !parts.empty() && partArea * 4 < int64_t{w} * h &&
        parts.size() <= kMaxDirtyRects * 2) {
        for (size_t i = 0; i < own.size(); ++i) {
            picture.strings[i] = nameOf(own[i]);
            picture.commands[i] = moved(own[i]);
        }
        renderScaled(picture, &parts);
        picture.version = ++layerVersions_;
        ++layerUpdates_;
    } else if (!same) {
        picture.strings.clear();
        for (Command& c : own) {
            picture.strings.push_back(nameOf(c));
            c = moved(c);
        }
        std::swap(picture.commands, own);
        picture.w = w;
        picture.h = h;
        renderScaled(picture);
        picture.version = ++layerVersions_;
        picture.churn = picture.lastRendered + 1 == frame_ ? picture.churn + 1 : 1;
        picture.lastRendered = frame_;
        ++layerRenders_;
    }
    if (!picture.texture && picture.pixels.empty()) return;
    const float s = scaledScale_;
    const Vec2 p = scaledPivot_;
    Command c;
    c.kind = Command::Kind::Scaled;
    c.texture = picture.texture;
    if (!picture.pixels.empty()) c.pixels = &picture.pixels;
    c.version = picture.version;
    c.r = {p.x + (static_cast<float>(box.x0) - p.x) * s,
           p.y + (static_cast<float>(box.y0) - p.y) * s, static_cast<float>(w) * s,
           static_cast<float>(h) * s};
    if (s == 1.0f) {
        // Moved at full size, it goes by whole pixels: blended as it is, not resampled.
        c.r.x = static_cast<float>(box.x0) + std::round(scaledOffset_.x);
        c.r.y = static_cast<float>(box.y0) + std::round(scaledOffset_.y);
    } else {
        c.r.x += scaledOffset_.x;
        c.r.y += scaledOffset_.y;
    }
    c.color = Color{1.0f, 1.0f, 1.0f, scaledAlpha_};
    c.texW = w;
    c.texH = h;
    const PixelBox px = pixelsOf(c.r, 1.0f);
    c.bounds = {px.x0, px.y0, px.x1, px.y1};
    record(c);
}

bool SdlRenderer::drawsDirect(const std::vector<Command>& commands) {
    for (const Command& c : commands) {
        switch (c.kind) {
            case Command::Kind::Shape:
            case Command::Kind::PushClip:
            case Command::Kind::PopClip:
                continue;
            case Command::Kind::Sprite:
            case Command::Kind::Text:
            case Command::Kind::Layer:
            case Command::Kind::Scaled:
                if (!c.pixels) return false;
                continue;
        }
    }
    return true;
}

void SdlRenderer::replayInto(Pixels& picture, const std::vector<Command>& commands,
                             const IRect& area) {
    const int stride = picture.w + 2;
    const bool wasDirect = direct_;
    uint32_t* const wasTarget = target_;
    const int wasPitch = targetPitch_;
    const IRect wasClip = clipNow_;
    direct_ = true;
    intoPicture_ = true;
    target_ = picture.data.data() + stride + 1;
    targetPitch_ = stride;
    for (int y = area.y0; y < area.y1; ++y)
        std::fill(target_ + static_cast<ptrdiff_t>(y) * stride + area.x0,
                  target_ + static_cast<ptrdiff_t>(y) * stride + area.x1, 0u);
    replay(commands, area);
    direct_ = wasDirect;
    intoPicture_ = false;
    target_ = wasTarget;
    targetPitch_ = wasPitch;
    clipNow_ = wasClip;
}

void SdlRenderer::renderScaled(ScaledPicture& picture, const std::vector<IRect>* parts) {
    const int w = picture.w, h = picture.h;
    if (surface_ && drawsDirect(picture.commands)) {
        // Blended by our own code straight into the kept pixels, premultiplied, as the frame
        // is: no texture, no read-back.
        if (picture.texture) {
            SDL_DestroyTexture(picture.texture);
            picture.texture = nullptr;
        }
        Pixels& pixels = picture.pixels;
        if (!parts || pixels.w != w || pixels.h != h || pixels.empty()) {
            pixels.w = w;
            pixels.h = h;
            pixels.data.assign(static_cast<size_t>(w + 2) * static_cast<size_t>(h + 2), 0);
            replayInto(pixels, picture.commands, {0, 0, w, h});
            findOpaque(pixels, nullptr);
            return;
        }
        for (const IRect& part : *parts) replayInto(pixels, picture.commands, part);
        findOpaque(pixels, parts);
        return;
    }
    if (parts && picture.texture && !picture.pixels.empty()) {
        // Only where commands changed: cleared, drawn again, read back and kept.
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, picture.texture);
        std::vector<Uint32> pixels;
        for (const IRect& part : *parts) {
            const SDL_Rect rect{part.x0, part.y0, part.x1 - part.x0, part.y1 - part.y0};
            SDL_RenderSetClipRect(renderer_, &rect);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
            SDL_RenderFillRect(renderer_, &rect);
            replay(picture.commands, part);
            pixels.resize(static_cast<size_t>(rect.w) * static_cast<size_t>(rect.h));
            if (SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                     rect.w * 4) != 0)
                continue;
            const int stride = w + 2;
            for (int y = 0; y < rect.h; ++y)
                std::memcpy(picture.pixels.data.data() +
                                static_cast<ptrdiff_t>(rect.y + y + 1) * stride + rect.x + 1,
                            pixels.data() + static_cast<ptrdiff_t>(y) * rect.w,
                            static_cast<size_t>(rect.w) * 4);
            unpremultiply(pixels);
            SDL_UpdateTexture(picture.texture, &rect, pixels.data(), rect.w * 4);
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderTarget(renderer_, previous);
        return;
    }
    if (picture.texture) {
        int tw = 0, th = 0;
        SDL_QueryTexture(picture.texture, nullptr, nullptr, &tw, &th);
        if (tw != w || th != h) {
            SDL_DestroyTexture(picture.texture);
            picture.texture = nullptr;
        }
    }
    if (!picture.texture) {
        picture.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!picture.texture) {
            log().warn("cannot create a scaled layer of {}x{} px: {}", w, h, SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeLinear);
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, picture.texture);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    replay(picture.commands, {0, 0, w, h});
    // Blended onto a clear picture, the pixels come out with their colour multiplied by their
    // alpha: kept so for drawing into the offscreen picture, divided out for SDL.
    std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) ==
        0) {
        keepPixels(picture.pixels, pixels.data(), w, h, false);
        unpremultiply(pixels);
        SDL_UpdateTexture(picture.texture, nullptr, pixels.data(), w * 4);
    } else {
        picture.pixels = {};
    }
    SDL_SetRenderTarget(renderer_, previous);
}

// --- 8. Blending in software: pictures and layers into an offscreen picture ----------------------
namespace {

// Each 8-bit channel of `p` times f / 256 (f in 0..256), two channels per multiply.
inline Uint32 scaled(Uint32 p, Uint32 f) {
    return ((((p & 0xFF00FFu) * f) >> 8) & 0xFF00FFu) |
           ((((p >> 8) & 0xFF00FFu) * f) & 0xFF00FF00u);
}

// out = a * (256 - f) / 256 + b * f / 256 per channel, for `n` pixels, each channel kept in a
// 16-bit lane (four lanes a pixel), ready for sampleRow's horizontal mix.
void mixRows(uint16_t* out, const Uint32* a, const Uint32* b, int n, Uint32 f) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i vf = _mm_set1_epi16(static_cast<short>(f));
    const __m128i vg = _mm_set1_epi16(static_cast<short>(256 - f));
    auto half = [&](__m128i x, __m128i y) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(x, vg), _mm_mullo_epi16(y, vf)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i),
                         half(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(y, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i + 8),
                         half(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(y, zero)));
    }
#endif
    for (; i < n; ++i)
        for (int ch = 0; ch < 4; ++ch)
            out[4 * i + ch] = static_cast<uint16_t>(
                (((a[i] >> (8 * ch)) & 255) * (256 - f) + ((b[i] >> (8 * ch)) & 255) * f) >> 8);
}

#if defined(__SSE2__)
// One half of blendPremultiplied's four pixels, in 16-bit lanes: s * alpha / 256 over d.
inline __m128i blendHalf(__m128i s, __m128i d, __m128i valpha) {
    s = _mm_srli_epi16(_mm_mullo_epi16(s, valpha), 8);
    __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    sa = _mm_add_epi16(sa, _mm_srli_epi16(sa, 7));
    d = _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(256), sa)), 8);
    return _mm_adds_epu16(s, d);
}
#endif

// dst = src * alpha / 256 + dst * (1 - that's alpha), for `n` premultiplied pixels of `src`.
void blendPremultiplied(Uint32* dst, const Uint32* src, int n, Uint32 alpha) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i valpha = _mm_set1_epi16(static_cast<short>(alpha));
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo =
            blendHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), valpha);
        const __m128i hi =
            blendHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), valpha);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        Uint32 s = alpha < 256 ? scaled(src[i], alpha) : src[i];
        const Uint32 sa = s >> 24;
        if (sa == 0) continue;
        const Uint32 d = scaled(dst[i], 256 - (sa + (sa >> 7)));
        // Channel sums, saturated at 255.
        Uint32 rb = (s & 0xFF00FFu) + (d & 0xFF00FFu);
        Uint32 ag = ((s >> 8) & 0xFF00FFu) + ((d >> 8) & 0xFF00FFu);
        rb = (rb | (((rb >> 8) & 0x10001u) * 0xFFu)) & 0xFF00FFu;
        ag = (ag | (((ag >> 8) & 0x10001u) * 0xFFu)) & 0xFF00FFu;
        dst[i] = rb | (ag << 8);
    }
}

// The weights of each column's pair, four lanes of 256 - f then four of f (f = columns[x] & 255):
// made once for a picture drawn, they serve every row.
void columnWeights(uint16_t* weights, const int* columns, int n) {
    for (int x = 0; x < n; ++x) {
        const auto f = static_cast<uint16_t>(columns[x] & 255);
        uint16_t* w = weights + static_cast<ptrdiff_t>(x) * 8;
        std::fill(w, w + 4, static_cast<uint16_t>(256 - f));
        std::fill(w + 4, w + 8, f);
    }
}

// The pixel of `mixed` (mixRows' lanes) at columns[x] / 256: its pair mixed by the fraction.
inline Uint32 sampleOne(const uint16_t* mixed, int u, const uint16_t* w) {
    const uint16_t* p = mixed + static_cast<ptrdiff_t>(u >> 8) * 4;
    Uint32 out = 0;
    for (int ch = 0; ch < 4; ++ch)
        out |= ((Uint32{p[ch]} * w[ch] + Uint32{p[ch + 4]} * w[ch + 4]) >> 8) << (8 * ch);
    return out;
}

#if defined(__SSE2__)
// Four samples as sampleOne gives them, in 16-bit lanes: pixels x, x + 1 and x + 2, x + 3.
inline void sampleFour(const uint16_t* mixed, const int* columns, const uint16_t* weights, int x,
                       __m128i& lo, __m128i& hi) {
    auto one = [&](int i) {
        const __m128i pair = _mm_loadu_si128(
            reinterpret_cast<const __m128i*>(mixed + static_cast<ptrdiff_t>(columns[i] >> 8) * 4));
        const __m128i w = _mm_loadu_si128(
            reinterpret_cast<const __m128i*>(weights + static_cast<ptrdiff_t>(i) * 8));
        const __m128i m = _mm_mullo_epi16(pair, w);
        return _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), 8);  // low half
    };
    lo = _mm_unpacklo_epi64(one(x), one(x + 1));
    hi = _mm_unpacklo_epi64(one(x + 2), one(x + 3));
}
#endif

// out[x] = the sample at columns[x], for `n` columns: the horizontal half of a bilinear sample.
void sampleRow(Uint32* out, const uint16_t* mixed, const int* columns, const uint16_t* weights,
               int n) {
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= n; x += 4) {
        __m128i lo, hi;
        sampleFour(mixed, columns, weights, x, lo, hi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; ++x)
        out[x] = sampleOne(mixed, columns[x], weights + static_cast<ptrdiff_t>(x) * 8);
}

// sampleRow then blendPremultiplied into `dst`, the samples blended as they come, unpacked.
void sampleBlendRow(Uint32* dst, const uint16_t* mixed, const int* columns, const uint16_t* weights,
                    int n, Uint32 alpha) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i valpha = _mm_set1_epi16(static_cast<short>(alpha));
    for (; x + 4 <= n; x += 4) {
        __m128i lo, hi;
        sampleFour(mixed, columns, weights, x, lo, hi);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        lo = blendHalf(lo, _mm_unpacklo_epi8(d, zero), valpha);
        hi = blendHalf(hi, _mm_unpackhi_epi8(d, zero), valpha);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; ++x) {
        const Uint32 sample = sampleOne(mixed, columns[x], weights + static_cast<ptrdiff_t>(x) * 8);
        blendPremultiplied(dst + x, &sample, 1, alpha);
    }
}

}  // namespace

namespace {

// Each colour channel of `n` premultiplied pixels times that of `rgb` / 255, as a tinted
// texture is drawn.
void tintRow(Uint32* out, const Uint32* in, int n, Uint32 rgb) {
    const Uint32 r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
    for (int i = 0; i < n; ++i) {
        const Uint32 p = in[i];
        auto mul = [](Uint32 v, Uint32 m) { return (v * m + 127) / 255; };
        out[i] = (p & 0xFF000000u) | (mul((p >> 16) & 255, r) << 16) |
                 (mul((p >> 8) & 255, g) << 8) | mul(p & 255, b);
    }
}

}  // namespace

void SdlRenderer::drawPixelsDirect(const Pixels& picture, const Rect& dst, float alphaF,
                                   const IRect& bounds, uint32_t tint, bool keepResampled) {
    tint &= 0xFFFFFFu;
    // Bilinear samples of the premultiplied picture, blended over the frame: each row of the
    // picture pair mixed once, then sampled along the row, then blended. A picture drawn at its
    // own size on whole pixels is blended as it is.
    const int w = picture.w, h = picture.h, stride = w + 2;
    const IRect area{std::max(bounds.x0, clipNow_.x0), std::max(bounds.y0, clipNow_.y0),
                     std::min(bounds.x1, clipNow_.x1), std::min(bounds.y1, clipNow_.y1)};
    if (area.empty() || dst.w <= 0.0f || dst.h <= 0.0f) return;
    const Uint32 alpha = static_cast<Uint32>(std::lround(std::clamp(alphaF, 0.0f, 1.0f) * 256.0f));
    const Uint32* src = picture.data.data();
    if (dst.w == static_cast<float>(w) && dst.h == static_cast<float>(h) &&
        dst.x == std::floor(dst.x) && dst.y == std::floor(dst.y)) {
        const int x0 = static_cast<int>(dst.x), y0 = static_cast<int>(dst.y);
        const int ax0 = std::max(area.x0, x0), ax1 = std::min(area.x1, x0 + w);
        const int ay0 = std::max(area.y0, y0), ay1 = std::min(area.y1, y0 + h);
        if (tint != 0xFFFFFFu) sampledRow_.resize(static_cast<size_t>(std::max(ax1 - ax0, 0)));
        for (int y = ay0; y < ay1 && ax0 < ax1; ++y) {
            Uint32* row = target_ + static_cast<ptrdiff_t>(y) * targetPitch_;
            const Uint32* from = src + static_cast<ptrdiff_t>(y - y0 + 1) * stride + 1 + (ax0 - x0);
            if (tint != 0xFFFFFFu) {
                tintRow(sampledRow_.data(), from, ax1 - ax0, tint);
                from = sampledRow_.data();
            }
            blendPremultiplied(row + ax0, from, ax1 - ax0, alpha);
        }
        return;
    }
    const float sx = static_cast<float>(w) / dst.w;
    const float sy = static_cast<float>(h) / dst.h;
    // Source place of each column and row, in the bordered picture, in 1/256 px.
    auto place = [](float at, float origin, float step, int size) {
        float u = (at + 0.5f - origin) * step + 0.5f;  // -0.5 to the texel centre, +1 border
        u = std::clamp(u, 0.0f, static_cast<float>(size + 1) - 1.0f / 256.0f);
        return static_cast<int>(u * 256.0f);
    };
    // The samples over `part` (output pixels), each row of the picture pair mixed once into
    // 16-bit lanes, then sampled along the row: blended over the frame, or kept in `out` (rows
    // `pitch` apart).
    auto sample = [&](const IRect& part, Uint32* out, int pitch) {
        const int n = part.x1 - part.x0;
        columns_.resize(static_cast<size_t>(n));
        for (int x = 0; x < n; ++x)
            columns_[static_cast<size_t>(x)] = place(static_cast<float>(part.x0 + x), dst.x, sx, w);
        const int first = columns_.front() >> 8, last = (columns_.back() >> 8) + 1;
        weights_.resize(static_cast<size_t>(n) * 8);
        columnWeights(weights_.data(), columns_.data(), n);
        mixedRow_.resize(static_cast<size_t>(stride) * 4);
        if (tint != 0xFFFFFFu && !out) sampledRow_.resize(static_cast<size_t>(n));
        for (int y = part.y0; y < part.y1; ++y) {
            const int v = place(static_cast<float>(y), dst.y, sy, h);
            const Uint32* r0 = src + static_cast<ptrdiff_t>(v >> 8) * stride;
            mixRows(mixedRow_.data() + static_cast<ptrdiff_t>(first) * 4, r0 + first,
                    r0 + stride + first, last - first + 1, static_cast<Uint32>(v & 255));
            if (out) {
                Uint32* kept = out + static_cast<ptrdiff_t>(y - part.y0) * pitch;
                sampleRow(kept, mixedRow_.data(), columns_.data(), weights_.data(), n);
                if (tint != 0xFFFFFFu) tintRow(kept, kept, n, tint);
                continue;
            }
            Uint32* row = target_ + static_cast<ptrdiff_t>(y) * targetPitch_;
            if (tint == 0xFFFFFFu) {
                sampleBlendRow(row + part.x0, mixedRow_.data(), columns_.data(), weights_.data(), n,
                               alpha);
                continue;
            }
            sampleRow(sampledRow_.data(), mixedRow_.data(), columns_.data(), weights_.data(), n);
            tintRow(sampledRow_.data(), sampledRow_.data(), n, tint);
            blendPremultiplied(row + part.x0, sampledRow_.data(), n, alpha);
        }
    };
    if (keepResampled && std::abs(dst.x) < 8192.0f && std::abs(dst.y) < 8192.0f) {
        // Samples depend on the size and on where the picture lies within a pixel only, so they
        // are kept per size, fraction and tint: drawn again at rest, or where the panel it lies
        // on was drawn into its picture, the picture is blended, not resampled.
        const float ox = std::floor(dst.x), oy = std::floor(dst.y);
        const float fx = dst.x - ox, fy = dst.y - oy;
        Resampled* copy = nullptr;
        for (Resampled& r : picture.resampled)
            if (r.w == dst.w && r.h == dst.h && r.fx == fx && r.fy == fy && r.tint == tint)
                copy = &r;
        if (!copy) {
            // Kept from the second time on: a size drawn once (a step of a scale-in drawn
            // directly) costs no copy.
            if (picture.resampled.size() >= kMaxResampled)
                picture.resampled.erase(
                    std::min_element(picture.resampled.begin(), picture.resampled.end(),
                                     [](const Resampled& a, const Resampled& b) {
                                         return a.lastUsed < b.lastUsed;
                                     }));
            Resampled& seen = picture.resampled.emplace_back();
            seen.w = dst.w;
            seen.h = dst.h;
            seen.fx = fx;
            seen.fy = fy;
            seen.tint = tint;
            seen.lastUsed = frame_;
            sample(area, nullptr, 0);
            return;
        }
        if (copy->data.empty()) {
            // Two pixels beyond every place the picture's samples may reach.
            copy->box = {-2, -2, static_cast<int>(std::ceil(fx + dst.w)) + 2,
                         static_cast<int>(std::ceil(fy + dst.h)) + 2};
            const IRect& b = copy->box;
            const int cols = b.x1 - b.x0, rows = b.y1 - b.y0;
            copy->data.resize(static_cast<size_t>(cols) * static_cast<size_t>(rows));
            const int ix = static_cast<int>(ox), iy = static_cast<int>(oy);
            sample({ix + b.x0, iy + b.y0, ix + b.x1, iy + b.y1}, copy->data.data(), cols);
        }
        copy->lastUsed = frame_;
        const int ix = static_cast<int>(ox), iy = static_cast<int>(oy);
        const IRect& b = copy->box;
        if (area.x0 >= ix + b.x0 && area.x1 <= ix + b.x1 && area.y0 >= iy + b.y0 &&
            area.y1 <= iy + b.y1) {
            const int cols = b.x1 - b.x0;
            for (int y = area.y0; y < area.y1; ++y)
                blendPremultiplied(target_ + static_cast<ptrdiff_t>(y) * targetPitch_ + area.x0,
                                   copy->data.data() +
                                       static_cast<ptrdiff_t>(y - iy - b.y0) * cols +
                                       (area.x0 - ix - b.x0),
                                   area.x1 - area.x0, alpha);
            return;
        }
    }
    sample(area, nullptr, 0);
}

void SdlRenderer::renderLayer(Layer& layer, int w, int h) {
    if (!layer.texture || layer.w != w || layer.h != h) {
        if (layer.texture) SDL_DestroyTexture(layer.texture);
        layer.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        layer.w = w;
        layer.h = h;
        if (!layer.texture) {
            log().warn("cannot create a layer of {}x{} px: {}", w, h, SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(layer.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, layer.texture);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    replay(layer.commands, {0, 0, w, h});
    // Blending onto a clear picture leaves colours multiplied by their coverage where it is
    // partial; divided out again, the picture blends onto the frame as its shapes would have.
    std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    layer.pixels = {};
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) ==
        0) {
        if (surface_) keepPixels(layer.pixels, pixels.data(), w, h, false);
        unpremultiply(pixels);
        SDL_UpdateTexture(layer.texture, nullptr, pixels.data(), w * 4);
    }
    SDL_SetRenderTarget(renderer_, previous);
}

// --- 9. Drawing a command: shape textures, batches, coverage -------------------------------------
SdlRenderer::ShapePlace SdlRenderer::shapeTexture(Shape shape, const Rect& r, float param,
                                                  bool needTexture) {
    // Whole pixels of the position, and its fraction in quarters of a pixel: a shape is drawn
    // within an eighth of a pixel of where it belongs.
    auto split = [](float v, int& whole, int& quarter) {
        whole = static_cast<int>(std::floor(v));
        quarter = static_cast<int>(std::lround((v - static_cast<float>(whole)) * 4.0f));
        if (quarter == 4) {
            ++whole;
            quarter = 0;
        }
    };
    int x0, qx, y0, qy;
    split(r.x, x0, qx);
    split(r.y, y0, qy);
    auto q16 = [](float v) { return static_cast<int>(std::lround(v * 16.0f)); };
    ShapeKey key{static_cast<int>(shape), q16(r.w), q16(r.h), q16(param), qx, qy};
    auto it = shapes_.find(key);
    if (it == shapes_.end()) {
        const float w = static_cast<float>(std::get<1>(key)) / 16.0f;
        const float h = static_cast<float>(std::get<2>(key)) / 16.0f;
        const float p = static_cast<float>(std::get<3>(key)) / 16.0f;
        // One pixel of margin on each side holds the edge's fall-off.
        const float ox = 1.0f + static_cast<float>(qx) * 0.25f;
        const float oy = 1.0f + static_cast<float>(qy) * 0.25f;
        const int tw = static_cast<int>(std::ceil(ox + w + 1.0f));
        const int th = static_cast<int>(std::ceil(oy + h + 1.0f));
        const float cx = ox + w * 0.5f, cy = oy + h * 0.5f;
        const float rx = w * 0.5f, ry = h * 0.5f;
        float thickness = p, strength = 1.0f;
        const bool solidRing = shape == Shape::Ring && p >= std::min(rx, ry) - 0.5f;
        if (shape == Shape::Ring && !solidRing && p < 1.0f) {
            // A hairline keeps one pixel of width and shows its thinness through alpha.
            strength = p;
            thickness = 1.0f;
        }
        ShapeTexture entry;
        entry.w = tw;
        entry.h = th;
        entry.coverage.resize(static_cast<size_t>(tw) * static_cast<size_t>(th));
        // Across a rounded rectangle's straight sides (of a corner radius of half a pixel or
        // more) every row is alike: the distance there depends on the column alone, and is
        // deep inside where it does not. The first such row is computed, the others copied.
        const float radius = std::min({p, rx, ry});
        const bool banded = shape == Shape::RoundedRect && radius >= 0.5f;
        int bandRow = -1;
        for (int y = 0; y < th; ++y) {
            uint8_t* row = entry.coverage.data() + static_cast<ptrdiff_t>(y) * tw;
            const bool inBand =
                banded && std::abs(static_cast<float>(y) + 0.5f - cy) - (ry - radius) <= 0.0f;
            if (inBand && bandRow >= 0) {
                std::memcpy(row, entry.coverage.data() + static_cast<ptrdiff_t>(bandRow) * tw,
                            static_cast<size_t>(tw));
                continue;
            }
            if (inBand) bandRow = y;
            for (int x = 0; x < tw; ++x) {
                const float px = static_cast<float>(x) + 0.5f - cx;
                const float py = static_cast<float>(y) + 0.5f - cy;
                float d = 0.0f;
                switch (shape) {
                    case Shape::Rect:
                        d = roundedRectDistance(px, py, rx, ry, 0.0f);
                        break;
                    case Shape::RoundedRect:
                        d = roundedRectDistance(px, py, rx, ry, std::min({p, rx, ry}));
                        break;
                    case Shape::Circle:
                        d = ellipseDistance(px, py, rx, ry);
                        break;
                    case Shape::Ring:
                        d = solidRing
                                ? ellipseDistance(px, py, rx, ry)
                                : std::abs(ellipseDistance(px, py, rx - p * 0.5f, ry - p * 0.5f)) -
                                      thickness * 0.5f;
                        break;
                }
                const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f) * strength;
                row[x] = static_cast<uint8_t>(std::lround(coverage * 255.0f));
            }
        }
        it = shapes_.emplace(key, std::move(entry)).first;
    }
    ShapeTexture& entry = it->second;
    if (needTexture && !entry.texture) {
        if (SDL_Surface* img =
                SDL_CreateRGBSurfaceWithFormat(0, entry.w, entry.h, 32, SDL_PIXELFORMAT_ARGB8888)) {
            for (int y = 0; y < entry.h; ++y) {
                auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(img->pixels) +
                                                      static_cast<ptrdiff_t>(y) * img->pitch);
                for (int x = 0; x < entry.w; ++x)
                    row[x] = (Uint32{entry.coverage[static_cast<size_t>(y * entry.w + x)]} << 24) |
                             0x00FFFFFFu;
            }
            entry.texture = SDL_CreateTextureFromSurface(renderer_, img);
            SDL_FreeSurface(img);
            if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        }
        if (!entry.texture) log().warn("cannot make a shape texture: {}", SDL_GetError());
    }
    entry.lastUsed = frame_;
    return {&entry, x0 - 1, y0 - 1, entry.w, entry.h};
}

void SdlRenderer::drawCommand(const Command& command) {
    switch (command.kind) {
        case Command::Kind::Shape: {
            const SDL_Color c = toSdl(command.color);
            if (command.shape == Shape::Rect) {
                if (!batch_->vertices.empty()) flushGeometry();
                if (!batch_->rects.empty() &&
                    (batch_->rectColor.r != c.r || batch_->rectColor.g != c.g ||
                     batch_->rectColor.b != c.b || batch_->rectColor.a != c.a))
                    flushRects();
                batch_->rectColor = c;
                batch_->rects.push_back(snapped(command.r));
                return;
            }
            if (!batch_->rects.empty()) flushRects();
            const bool direct = directTarget();
            const ShapePlace place = shapeTexture(command.shape, command.r, command.param, !direct);
            if (direct) {
                blendCoverage(place, (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) |
                                         (uint32_t{c.g} << 8) | c.b);
                return;
            }
            SDL_Texture* texture = place.shape->texture;
            if (!texture) return;
            // Shapes drawn from one texture in a row go to SDL in one call.
            if (texture != batch_->texture) flushGeometry();
            batch_->texture = texture;
            const float x0 = static_cast<float>(place.x), y0 = static_cast<float>(place.y);
            const float x1 = x0 + static_cast<float>(place.w);
            const float y1 = y0 + static_cast<float>(place.h);
            const int base = static_cast<int>(batch_->vertices.size());
            batch_->vertices.push_back(SDL_Vertex{{x0, y0}, c, {0, 0}});
            batch_->vertices.push_back(SDL_Vertex{{x1, y0}, c, {1, 0}});
            batch_->vertices.push_back(SDL_Vertex{{x1, y1}, c, {1, 1}});
            batch_->vertices.push_back(SDL_Vertex{{x0, y1}, c, {0, 1}});
            batch_->indices.insert(batch_->indices.end(),
                                   {base, base + 1, base + 2, base, base + 2, base + 3});
            return;
        }
        case Command::Kind::Sprite: {
            flush();
            const SDL_Color c = toSdl(command.color);
            // Tinted ones too into a picture of our own (the frame keeps SDL's tinting).
            if (drawKeptSprite(command)) return;
            if (directTarget() && command.pixels &&
                ((c.r == 255 && c.g == 255 && c.b == 255) || intoPicture_)) {
                SDL_RenderFlush(renderer_);
                drawPixelsDirect(*command.pixels, command.r, command.color.a, command.bounds,
                                 (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b, true);
                return;
            }
            SDL_SetTextureColorMod(command.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(command.texture, c.a);
            const SDL_FRect dst{command.r.x, command.r.y, command.r.w, command.r.h};
            SDL_RenderCopyF(renderer_, command.texture, nullptr, &dst);
            return;
        }
        case Command::Kind::Text: {
            flush();
            if (directTarget() && command.pixels) {
                SDL_RenderFlush(renderer_);
                drawPixelsDirect(
                    *command.pixels,
                    Rect{static_cast<float>(command.texX), static_cast<float>(command.texY),
                         static_cast<float>(command.texW), static_cast<float>(command.texH)},
                    command.color.a, command.bounds);
                return;
            }
            SDL_SetTextureAlphaMod(command.texture, toSdl(command.color).a);
            const SDL_Rect at{command.texX, command.texY, command.texW, command.texH};
            SDL_RenderCopy(renderer_, command.texture, nullptr, &at);
            return;
        }
        case Command::Kind::Layer: {
            flush();
            if (directTarget() && command.pixels) {
                SDL_RenderFlush(renderer_);
                drawPixelsDirect(
                    *command.pixels,
                    Rect{std::floor(command.r.x), std::floor(command.r.y),
                         static_cast<float>(command.texW), static_cast<float>(command.texH)},
                    command.color.a, command.bounds);
                return;
            }
            SDL_SetTextureAlphaMod(command.texture, toSdl(command.color).a);
            const SDL_Rect dst{static_cast<int>(command.r.x), static_cast<int>(command.r.y),
                               command.texW, command.texH};
            SDL_RenderCopy(renderer_, command.texture, nullptr, &dst);
            return;
        }
        case Command::Kind::Scaled: {
            flush();
            if (directTarget() && command.pixels) {
                SDL_RenderFlush(renderer_);
                drawPixelsDirect(*command.pixels, command.r, command.color.a, command.bounds);
                return;
            }
            SDL_SetTextureAlphaMod(command.texture, toSdl(command.color).a);
            const SDL_FRect dst{command.r.x, command.r.y, command.r.w, command.r.h};
            SDL_RenderCopyF(renderer_, command.texture, nullptr, &dst);
            return;
        }
        case Command::Kind::PushClip:
        case Command::Kind::PopClip:
            return;
    }
}

bool SdlRenderer::drawKeptSprite(const Command& command) {
    // A picture with no transparent pixel, at full strength, writes each pixel inside its
    // rectangle whatever lay under it: what it drew there once is copied from then on, pixel for
    // pixel as it would be drawn again. Its smooth edge is drawn as usual.
    const SDL_Color c = toSdl(command.color);
    if (!directTarget() || !command.pixels || !command.pixels->solid || c.a != 255) return false;
    const IRect& b = command.bounds;  // within the target: clipped when recorded
    const IRect area{std::max(b.x0, static_cast<int>(std::ceil(command.r.x))),
                     std::max(b.y0, static_cast<int>(std::ceil(command.r.y))),
                     std::min(b.x1, static_cast<int>(std::floor(command.r.x + command.r.w))),
                     std::min(b.y1, static_cast<int>(std::floor(command.r.y + command.r.h)))};
    if (area.empty()) return false;
    const uint32_t rgb = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    // As drawCommand would: by our own blending, but tinted on the frame by SDL.
    auto drawUsual = [&](const IRect& clip) {
        const IRect wasClip = clipNow_;
        clipNow_ = clip;
        if (intoPicture_ || rgb == 0xFFFFFFu) {
            drawPixelsDirect(*command.pixels, command.r, command.color.a, b, rgb);
        } else {
            const SDL_Rect rect{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
            SDL_RenderSetClipRect(renderer_, &rect);
            SDL_SetTextureColorMod(command.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(command.texture, c.a);
            const SDL_FRect dst{command.r.x, command.r.y, command.r.w, command.r.h};
            SDL_RenderCopyF(renderer_, command.texture, nullptr, &dst);
            SDL_RenderFlush(renderer_);
            const SDL_Rect was{wasClip.x0, wasClip.y0, wasClip.x1 - wasClip.x0,
                               wasClip.y1 - wasClip.y0};
            SDL_RenderSetClipRect(renderer_, &was);
        }
        clipNow_ = wasClip;
    };
    const KeptKey key{command.pixels->id,
                      command.texture,
                      intoPicture_,
                      command.r.x,
                      command.r.y,
                      command.r.w,
                      command.r.h,
                      rgb,
                      area.x0,
                      area.y0,
                      area.x1,
                      area.y1};
    const int aw = area.x1 - area.x0;
    auto rowAt = [&](int y) { return target_ + static_cast<ptrdiff_t>(y) * targetPitch_; };
    SDL_RenderFlush(renderer_);
    auto it = kept_.find(key);
    if (it == kept_.end()) {
        // Drawn once over a clear area: kept when every pixel came out opaque, so none of them
        // took anything from under it. What the area held is put back.
        auto& saved = keptScratch_;
        saved.resize(static_cast<size_t>(aw) * static_cast<size_t>(area.y1 - area.y0));
        for (int y = area.y0; y < area.y1; ++y) {
            std::memcpy(saved.data() + static_cast<ptrdiff_t>(y - area.y0) * aw, rowAt(y) + area.x0,
                        static_cast<size_t>(aw) * 4);
            std::fill(rowAt(y) + area.x0, rowAt(y) + area.x1, 0u);
        }
        drawUsual(area);
        KeptEntry entry;
        entry.pixels.resize(saved.size());
        bool opaque = true;
        for (int y = area.y0; y < area.y1; ++y) {
            Uint32* row = rowAt(y) + area.x0;
            uint32_t alphas = 0xFF000000u;
            for (int x = 0; x < aw; ++x) alphas &= row[x];
            opaque = opaque && alphas == 0xFF000000u;
            std::memcpy(entry.pixels.data() + static_cast<ptrdiff_t>(y - area.y0) * aw, row,
                        static_cast<size_t>(aw) * 4);
            std::memcpy(row, saved.data() + static_cast<ptrdiff_t>(y - area.y0) * aw,
                        static_cast<size_t>(aw) * 4);
        }
        // Not opaque throughout (a picture scaled up blends its border in): drawn as usual, and
        // not tried again.
        if (!opaque) entry.pixels.clear();
        it = kept_.emplace(key, std::move(entry)).first;
    }
    KeptEntry& entry = it->second;
    entry.lastUsed = frame_;
    if (entry.pixels.empty()) return false;
    const IRect inside{std::max(area.x0, clipNow_.x0), std::max(area.y0, clipNow_.y0),
                       std::min(area.x1, clipNow_.x1), std::min(area.y1, clipNow_.y1)};
    for (int y = inside.y0; y < inside.y1 && inside.x0 < inside.x1; ++y)
        std::memcpy(
            rowAt(y) + inside.x0,
            entry.pixels.data() + static_cast<ptrdiff_t>(y - area.y0) * aw + (inside.x0 - area.x0),
            static_cast<size_t>(inside.x1 - inside.x0) * 4);
    if (!inside.empty()) ++stats_.keptCopies;
    // The edge around the kept area, within the clip.
    const IRect part{std::max(b.x0, clipNow_.x0), std::max(b.y0, clipNow_.y0),
                     std::min(b.x1, clipNow_.x1), std::min(b.y1, clipNow_.y1)};
    if (part.empty()) return true;
    const IRect& in = inside.empty() ? IRect{part.x0, part.y0, part.x0, part.y0} : inside;
    for (const IRect& rest :
         {IRect{part.x0, part.y0, part.x1, in.y0}, IRect{part.x0, in.y1, part.x1, part.y1},
          IRect{part.x0, in.y0, in.x0, in.y1}, IRect{in.x1, in.y0, part.x1, in.y1}})
        if (!rest.empty()) drawUsual(rest);
    return true;
}

void SdlRenderer::blendRect(const IRect& r, uint32_t argb) {
    const IRect part{std::max(r.x0, clipNow_.x0), std::max(r.y0, clipNow_.y0),
                     std::min(r.x1, clipNow_.x1), std::min(r.y1, clipNow_.y1)};
    if (part.empty()) return;
    const SDL_Color c{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                      static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24)};
    for (int y = part.y0; y < part.y1; ++y) {
        Uint32* row = target_ + static_cast<ptrdiff_t>(y) * targetPitch_;
        if (c.a == 255)
            std::fill(row + part.x0, row + part.x1, argb | 0xFF000000u);
        else
            blendSpan(row + part.x0, row + part.x0, part.x1 - part.x0, c);
    }
}

void SdlRenderer::flushRects() {
    if (batch_->rects.empty()) return;
    if (directTarget()) {
        // SDL blends a fill one pixel at a time; ours takes four at once (and fills a picture
        // of our own, which SDL does not draw into).
        SDL_RenderFlush(renderer_);
        const SDL_Color c = batch_->rectColor;
        const uint32_t argb =
            (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
        for (const SDL_Rect& r : batch_->rects) blendRect({r.x, r.y, r.x + r.w, r.y + r.h}, argb);
        batch_->rects.clear();
        ++stats_.geometryCalls;
        return;
    }
    // Opaque fills need no blending: the software renderer then fills whole rows at once.
    SDL_SetRenderDrawBlendMode(
        renderer_, batch_->rectColor.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, batch_->rectColor.r, batch_->rectColor.g, batch_->rectColor.b,
                           batch_->rectColor.a);
    SDL_RenderFillRects(renderer_, batch_->rects.data(), static_cast<int>(batch_->rects.size()));
    batch_->rects.clear();
    ++stats_.geometryCalls;
}

void SdlRenderer::flushGeometry() {
    if (batch_->vertices.empty()) return;
    SDL_RenderGeometry(renderer_, batch_->texture, batch_->vertices.data(),
                       static_cast<int>(batch_->vertices.size()), batch_->indices.data(),
                       static_cast<int>(batch_->indices.size()));
    batch_->vertices.clear();
    batch_->indices.clear();
    // Forgotten along with the quads, so the next shape starts a new batch even if it uses the
    // same texture.
    batch_->texture = nullptr;
    ++stats_.geometryCalls;
}

void SdlRenderer::flush() {
    flushRects();
    flushGeometry();
    lastDirectShape_ = nullptr;
}

void SdlRenderer::blendCoverage(const ShapePlace& place, uint32_t argb) {
    // Each pixel blended by its coverage times the colour's alpha, four at a time.
    const ShapeTexture& shape = *place.shape;
    // Whatever SDL still holds is drawn first (a no-op when nothing waits).
    SDL_RenderFlush(renderer_);
    if (&shape != lastDirectShape_) {
        lastDirectShape_ = &shape;
        ++stats_.geometryCalls;
    }
    const IRect part{std::max(place.x, clipNow_.x0), std::max(place.y, clipNow_.y0),
                     std::min(place.x + place.w, clipNow_.x1),
                     std::min(place.y + place.h, clipNow_.y1)};
    if (part.empty()) return;
    const Uint32 ca = argb >> 24;
    const Uint32 cr = (argb >> 16) & 255, cg = (argb >> 8) & 255, cb = argb & 255;
    const int n = part.x1 - part.x0;
    for (int y = part.y0; y < part.y1; ++y) {
        Uint32* row = target_ + static_cast<ptrdiff_t>(y) * targetPitch_ + part.x0;
        const uint8_t* cov = shape.coverage.data() + static_cast<ptrdiff_t>(y - place.y) * shape.w +
                             (part.x0 - place.x);
        int i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i vca = _mm_set1_epi16(static_cast<short>(ca));
        const __m128i v255 = _mm_set1_epi16(255);
        const __m128i v128 = _mm_set1_epi16(128);
        const __m128i colour = _mm_setr_epi16(static_cast<short>(cb), static_cast<short>(cg),
                                              static_cast<short>(cr), 255, static_cast<short>(cb),
                                              static_cast<short>(cg), static_cast<short>(cr), 255);
        auto divide = [](__m128i t) {
            return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        };
        auto half = [&](__m128i d16, __m128i a) {
            const __m128i t =
                _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(colour, a),
                                            _mm_mullo_epi16(d16, _mm_sub_epi16(v255, a))),
                              v128);
            return divide(t);
        };
        for (; i + 4 <= n; i += 4) {
            uint32_t c4 = 0;
            std::memcpy(&c4, cov + i, 4);
            if (c4 == 0) continue;
            if (c4 == 0xFFFFFFFFu && ca == 255) {
                const __m128i solid = _mm_set1_epi32(static_cast<int>(argb | 0xFF000000u));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), solid);
                continue;
            }
            __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c4)), zero);
            a = divide(_mm_add_epi16(_mm_mullo_epi16(a, vca), v128));  // coverage x alpha
            const __m128i pairs = _mm_unpacklo_epi16(a, a);            // a0 a0 a1 a1 a2 a2 a3 a3
            const __m128i alo = _mm_unpacklo_epi32(pairs, pairs);
            const __m128i ahi = _mm_unpackhi_epi32(pairs, pairs);
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
            const __m128i lo = half(_mm_unpacklo_epi8(d, zero), alo);
            const __m128i hi = half(_mm_unpackhi_epi8(d, zero), ahi);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; i < n; ++i) {
            const Uint32 t0 = Uint32{cov[i]} * ca + 128;
            const Uint32 a = (t0 + (t0 >> 8)) >> 8;
            if (a == 0) continue;
            const Uint32 d = row[i], inv = 255 - a;
            const Uint32 src[4] = {cb, cg, cr, 255};
            Uint32 out = 0;
            for (int ch = 0; ch < 4; ++ch) {
                const Uint32 t = src[ch] * a + ((d >> (8 * ch)) & 255) * inv + 128;
                out |= ((t + (t >> 8)) >> 8) << (8 * ch);
            }
            row[i] = out;
        }
    }
}

// --- 10. Keeping the text cache small, screenshots -----------------------------------------------
void SdlRenderer::evictTexts() {
    auto stale = [&](uint64_t lastUsed) { return frame_ - lastUsed > kTextKeepFrames; };
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (stale(it->second.lastUsed)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(layouts_, [&](const auto& kv) { return stale(kv.second.lastUsed); });
    for (auto it = vectors_.begin(); it != vectors_.end();) {
        if (stale(it->second.lastUsed)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = vectors_.erase(it);
        } else {
            std::erase_if(it->second.pixels.resampled,
                          [&](const Resampled& r) { return stale(r.lastUsed); });
            ++it;
        }
    }
    for (auto it = layers_.begin(); it != layers_.end();) {
        if (stale(it->second.lastUsed)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = layers_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (stale(it->second.lastUsed)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(kept_, [&](const auto& kv) { return stale(kv.second.lastUsed); });
    for (auto it = shapes_.begin(); it != shapes_.end();) {
        if (stale(it->second.lastUsed)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = shapes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Reads the kept picture back and writes it as PNG without alpha. It needs a frame that was
// painted at the current output size.
bool SdlRenderer::saveScreenshot(const std::string& path, std::string& error) {
    if (!haveFinished_) {
        error = "no finished frame to save yet";
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) {
        error = std::string("cannot allocate the screenshot: ") + SDL_GetError();
        return false;
    }
    // Drawing happens only at the end of a frame, so the picture is the last finished frame.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    // Selects the window's kept picture, or with a null work_ the offscreen surface. The previous
    // target is restored after reading.
    SDL_SetRenderTarget(renderer_, work_);
    int read =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch);
    if (read != 0) error = std::string("cannot read the frame: ") + SDL_GetError();
    SDL_SetRenderTarget(renderer_, previous);
    bool ok = read == 0;
    if (ok && IMG_SavePNG(shot, path.c_str()) != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
