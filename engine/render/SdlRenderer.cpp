#include "engine/render/SdlRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>

#include "engine/core/Log.h"

namespace engine {
namespace {

Uint8 channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color toSdl(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// A closed convex outline: points on the exact edge with their outward unit normals. Shapes are
// drawn as bands offset along the normals, with alpha falling to zero over the outermost pixel,
// which gives smooth edges on every SDL renderer including the software one.
struct Outline {
    std::vector<SDL_FPoint> p;
    std::vector<SDL_FPoint> n;
};

int segmentsFor(float radius, int lo, int hi) {
    // About one segment per 3 px of arc keeps the polygon within a small fraction of a pixel.
    return std::clamp(static_cast<int>(std::ceil(2.0f * std::numbers::pi_v<float> * radius / 3.0f)),
                      lo, hi);
}

Outline ellipse(SDL_FPoint c, float rx, float ry) {
    Outline o;
    int n = segmentsFor(std::max(rx, ry), 16, 256);
    for (int i = 0; i < n; ++i) {
        float t = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        float cs = std::cos(t), sn = std::sin(t);
        o.p.push_back({c.x + rx * cs, c.y + ry * sn});
        float nx = cs / rx, ny = sn / ry, len = std::sqrt(nx * nx + ny * ny);
        o.n.push_back({nx / len, ny / len});
    }
    return o;
}

Outline roundedRect(const Rect& r, float radius) {
    Outline o;
    int k = segmentsFor(radius, 8, 256) / 4;
    const SDL_FPoint centers[4] = {{r.x + r.w - radius, r.y + radius},
                                   {r.x + r.w - radius, r.y + r.h - radius},
                                   {r.x + radius, r.y + r.h - radius},
                                   {r.x + radius, r.y + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        // Corners in clockwise order (y down), starting at the top right one.
        float start = (static_cast<float>(corner) - 1.0f) * std::numbers::pi_v<float> * 0.5f;
        for (int i = 0; i <= k; ++i) {
            float t = start + std::numbers::pi_v<float> * 0.5f * static_cast<float>(i) /
                                  static_cast<float>(k);
            float cs = std::cos(t), sn = std::sin(t);
            o.p.push_back({centers[corner].x + radius * cs, centers[corner].y + radius * sn});
            o.n.push_back({cs, sn});
        }
    }
    return o;
}

class Mesh {
  public:
    // Rings of the outline pushed out by each offset, consecutive rings joined by strips.
    void band(const Outline& o, std::initializer_list<std::pair<float, Uint8>> rings, SDL_Color c) {
        int n = static_cast<int>(o.p.size());
        int first = static_cast<int>(verts_.size());
        for (auto [offset, alpha] : rings)
            for (int i = 0; i < n; ++i)
                verts_.push_back({{o.p[i].x + o.n[i].x * offset, o.p[i].y + o.n[i].y * offset},
                                  {c.r, c.g, c.b, alpha},
                                  {0, 0}});
        int count = static_cast<int>(rings.size());
        for (int ring = 0; ring + 1 < count; ++ring) {
            int a = first + ring * n, b = a + n;
            for (int i = 0; i < n; ++i) {
                int j = (i + 1) % n;
                indices_.insert(indices_.end(), {a + i, b + i, a + j, a + j, b + i, b + j});
            }
        }
    }
    // A fan from `center` to the outline pushed out by `offset`.
    void fan(const Outline& o, SDL_FPoint center, float offset, SDL_Color c) {
        int n = static_cast<int>(o.p.size());
        int mid = static_cast<int>(verts_.size());
        verts_.push_back({center, c, {0, 0}});
        for (int i = 0; i < n; ++i)
            verts_.push_back(
                {{o.p[i].x + o.n[i].x * offset, o.p[i].y + o.n[i].y * offset}, c, {0, 0}});
        for (int i = 0; i < n; ++i)
            indices_.insert(indices_.end(), {mid, mid + 1 + i, mid + 1 + (i + 1) % n});
    }
    void draw(SDL_Renderer* r) const {
        SDL_RenderGeometry(r, nullptr, verts_.data(), static_cast<int>(verts_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    }

  private:
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
};

void fillOutline(SDL_Renderer* r, const Outline& o, SDL_FPoint center, SDL_Color c) {
    Mesh m;
    m.fan(o, center, -0.5f, c);
    m.band(o, {{-0.5f, c.a}, {0.5f, 0}}, c);
    m.draw(r);
}

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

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
    if (!renderer)
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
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
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        error = std::string("cannot create a software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(
        new SdlRenderer(renderer, surface, std::move(fonts), spritesDir));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface,
                         std::unique_ptr<FontLibrary> fonts, std::string spritesDir)
    : renderer_(renderer),
      surface_(surface),
      fonts_(std::move(fonts)),
      layout_(*fonts_),
      spritesDir_(std::move(spritesDir)) {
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
    for (SDL_Texture* frame : frames_)
        if (frame) SDL_DestroyTexture(frame);
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderer::ensureFrameTargets() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (frames_[0] && w == w_ && h == h_) return;
    // A new output size (window resized or moved to another display) starts fresh targets.
    for (SDL_Texture*& frame : frames_) {
        if (frame) SDL_DestroyTexture(frame);
        frame = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  std::max(w, 1), std::max(h, 1));
        if (frame) SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    }
    if (!frames_[0] || !frames_[1]) log().warn("cannot create frame targets: {}", SDL_GetError());
    w_ = w;
    h_ = h;
    haveFinished_ = false;
}

void SdlRenderer::beginFrame(Color clear) {
    ensureFrameTargets();
    SDL_SetRenderTarget(renderer_, frames_[drawing_]);
    clips_.clear();
    applyClip();
    SDL_Color c = toSdl(clear);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    inFrame_ = true;
}

void SdlRenderer::endFrame() {
    if (!inFrame_) return;
    inFrame_ = false;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (frames_[drawing_]) SDL_RenderCopy(renderer_, frames_[drawing_], nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    haveFinished_ = frames_[drawing_] != nullptr;
    drawing_ ^= 1;
    ++frame_;
    evictTexts();
}

void SdlRenderer::drawShape(Shape shape, const Rect& r, Color color, float param) {
    if (clipEmpty_ || r.w <= 0.0f || r.h <= 0.0f) return;
    SDL_Color c = toSdl(color);
    if (c.a == 0) return;
    SDL_FPoint center{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    float rx = r.w * 0.5f, ry = r.h * 0.5f;
    switch (shape) {
        case Shape::Rect: {
            // Each edge goes to the nearest pixel boundary, so rectangles that share an edge
            // share it on screen too: no seam and no overlap, whatever their fractions.
            const int x0 = static_cast<int>(std::lround(r.x));
            const int y0 = static_cast<int>(std::lround(r.y));
            const int x1 = static_cast<int>(std::lround(r.x + r.w));
            const int y1 = static_cast<int>(std::lround(r.y + r.h));
            if (x1 <= x0 || y1 <= y0) return;
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            const SDL_Rect ir{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderFillRect(renderer_, &ir);
            return;
        }
        case Shape::RoundedRect: {
            float radius = std::min({param, rx, ry});
            if (radius < 0.5f) {
                drawShape(Shape::Rect, r, color);
                return;
            }
            fillOutline(renderer_, roundedRect(r, radius), center, c);
            return;
        }
        case Shape::Circle:
            fillOutline(renderer_, ellipse(center, rx, ry), center, c);
            return;
        case Shape::Ring: {
            float t = std::max(param, 0.0f);
            if (t <= 0.0f) return;
            if (t >= std::min(rx, ry) - 0.5f) {
                fillOutline(renderer_, ellipse(center, rx, ry), center, c);
                return;
            }
            // Offsets from the ring's centre line; a hairline keeps one pixel of width and
            // shows its thinness through alpha instead.
            float half = std::max(t, 1.0f) * 0.5f;
            Uint8 a = t >= 1.0f ? c.a : static_cast<Uint8>(c.a * t);
            Outline mid = ellipse(center, rx - t * 0.5f, ry - t * 0.5f);
            Mesh m;
            m.band(mid, {{half + 0.5f, 0}, {half - 0.5f, a}, {-half + 0.5f, a}, {-half - 0.5f, 0}},
                   c);
            m.draw(renderer_);
            return;
        }
    }
}

int SdlRenderer::VectorRasterSide(float needed) {
    // Quarter-octave steps: a picture that scales in is rasterised a dozen times, not every
    // frame, and is never drawn more than 19% larger than its raster.
    const float side = std::clamp(needed, 8.0f, 2048.0f);
    const float steps = std::ceil(std::log2(side) * 4.0f - 1e-4f);
    return static_cast<int>(std::ceil(std::exp2(steps / 4.0f)));
}

SDL_Texture* SdlRenderer::vectorTexture(const std::string& name, const Rect& r) {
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
        SDL_RWops* rw = SDL_RWFromFile(file->second.c_str(), "rb");
        SDL_Surface* img = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (img) {
            texture = SDL_CreateTextureFromSurface(renderer_, img);
            SDL_FreeSurface(img);
            if (texture) {
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            }
        }
        if (!texture) log().warn("cannot draw vector picture {}: {}", file->second, IMG_GetError());
        it = vectors_.emplace(key, VectorEntry{texture, frame_}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture;
}

bool SdlRenderer::drawSprite(const std::string& name, const Rect& r, Color tint) {
    if (r.w > 0.0f && r.h > 0.0f && !artDir_.empty()) {
        if (SDL_Texture* texture = vectorTexture(name, r)) {
            SDL_Color c = toSdl(tint);
            if (clipEmpty_ || c.a == 0) return true;
            SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(texture, c.a);
            SDL_FRect dst{r.x, r.y, r.w, r.h};
            SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
            return true;
        }
        if (auto known = vectorFiles_.find(name);
            known != vectorFiles_.end() && !known->second.empty())
            return false;
    }
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        SDL_Texture* texture = nullptr;
        std::string path = spritesDir_.empty() ? "" : spritesDir_ + "/" + name + ".png";
        if (SDL_Surface* img = path.empty() ? nullptr : IMG_Load(path.c_str())) {
            texture = SDL_CreateTextureFromSurface(renderer_, img);
            SDL_FreeSurface(img);
            if (texture) {
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            } else {
                log().warn("cannot make a texture of sprite {}: {}", name, SDL_GetError());
            }
        } else {
            log().warn("sprite {} not found ({})", name, path.empty() ? "no sprite folder" : path);
        }
        it = sprites_.emplace(name, texture).first;
    }
    SDL_Texture* texture = it->second;
    if (!texture) return false;
    SDL_Color c = toSdl(tint);
    if (clipEmpty_ || c.a == 0 || r.w <= 0.0f || r.h <= 0.0f) return true;
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_FRect dst{r.x, r.y, r.w, r.h};
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    return true;
}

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

Vec2 SdlRenderer::measureText(const std::string& utf8, const TextStyle& style) {
    const TextBlock& block = layoutFor(utf8, style);
    return {static_cast<float>(block.width), static_cast<float>(block.height)};
}

void SdlRenderer::drawText(const std::string& utf8, const Rect& box, const TextStyle& style) {
    if (utf8.empty() || clipEmpty_) return;
    SDL_Color c = toSdl(style.color);
    if (c.a == 0) return;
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
            SDL_FreeSurface(surface);
            if (entry.texture)
                SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            else
                log().warn("cannot make a texture of text ({}x{} px): {}", entry.w, entry.h,
                           SDL_GetError());
        }
        it = texts_.emplace(std::move(key), entry).first;
    }
    TextEntry& entry = it->second;
    entry.lastUsed = frame_;
    if (!entry.texture) return;
    float x = style.align == TextAlign::Left ? box.x
              : style.align == TextAlign::Center
                  ? box.x + (box.w - static_cast<float>(entry.w)) * 0.5f
                  : box.x + box.w - static_cast<float>(entry.w);
    float y = box.y + (box.h - static_cast<float>(entry.h)) * 0.5f;
    // Whole pixels keep the glyphs as crisp as they were rendered.
    SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), entry.w,
                 entry.h};
    SDL_SetTextureAlphaMod(entry.texture, c.a);
    SDL_RenderCopy(renderer_, entry.texture, nullptr, &dst);
}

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
            ++it;
        }
    }
}

void SdlRenderer::pushClip(const Rect& r) {
    clips_.push_back(clips_.empty() ? r : intersect(clips_.back(), r));
    applyClip();
}

void SdlRenderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    clipEmpty_ = false;
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& c = clips_.back();
    int x0 = static_cast<int>(std::lround(c.x)), y0 = static_cast<int>(std::lround(c.y));
    int x1 = static_cast<int>(std::lround(c.x + c.w)),
        y1 = static_cast<int>(std::lround(c.y + c.h));
    // SDL treats an empty clip rectangle as no clipping on some renderers, so an empty clip is
    // kept here and drawing skipped instead.
    if (x1 <= x0 || y1 <= y0) {
        clipEmpty_ = true;
        return;
    }
    SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &rect);
}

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
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, frames_[drawing_ ^ 1]);
    int read =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch);
    if (read != 0) error = std::string("cannot read the frame: ") + SDL_GetError();
    SDL_SetRenderTarget(renderer_, previous);
    if (previous) applyClip();  // switching targets dropped the clip of the frame being drawn
    bool ok = read == 0;
    if (ok && IMG_SavePNG(shot, path.c_str()) != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
