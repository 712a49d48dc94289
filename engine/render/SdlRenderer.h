#pragma once
// Renderer on an SDL_Renderer: a window's (accelerated, or software where no GPU is usable) or a
// software renderer over a surface of its own for offscreen pictures. Each frame is drawn into
// one of two target textures and then copied to the output, so the last finished frame can be
// read back for a screenshot at any time, even in the middle of the next frame.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class SdlRenderer final : public Renderer {
  public:
    /// A renderer for `window` (not owned, must outlive the renderer): accelerated with vsync
    /// when asked, else software. Null and a one-line `error` on failure (including no font).
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool vsync,
                                                        const std::string& spritesDir,
                                                        std::string& error);
    /// A software renderer drawing into a `w` x `h` surface of its own; needs no video system.
    static std::unique_ptr<SdlRenderer> createOffscreen(int w, int h, const std::string& spritesDir,
                                                        std::string& error);
    ~SdlRenderer() override;

    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    int width() const override { return w_; }
    int height() const override { return h_; }
    void beginFrame(Color clear) override;
    void drawShape(Shape shape, const Rect& r, Color color, float param = 0.0f) override;
    bool drawSprite(const std::string& name, const Rect& r, Color tint) override;
    void drawText(const std::string& utf8, const Rect& box, const TextStyle& style) override;
    Vec2 measureText(const std::string& utf8, const TextStyle& style) override;
    void pushClip(const Rect& r) override;
    void popClip() override;
    void endFrame() override;
    bool saveScreenshot(const std::string& path, std::string& error) override;

    /// Folder of vector pictures: a sprite `name` is drawn from `<dir>/<name>.svg` when that file
    /// exists, rasterised at the size it is drawn (in steps of a quarter octave) and cached.
    void setArtDir(std::string dir) { artDir_ = std::move(dir); }
    /// Rasterised vector pictures kept as textures; one unused for `kTextKeepFrames` frames is
    /// dropped.
    size_t cachedVectorCount() const { return vectors_.size(); }
    /// The side, in pixels, a vector picture drawn `needed` pixels wide is rasterised at.
    static int VectorRasterSide(float needed);

    /// The fonts text is drawn with.
    FontLibrary& fonts() { return *fonts_; }
    /// Number of rendered texts kept as textures; a text unused for `kTextKeepFrames` frames
    /// is dropped.
    size_t cachedTextCount() const { return texts_.size(); }
    static constexpr uint64_t kTextKeepFrames = 120;

  private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, std::unique_ptr<FontLibrary> fonts,
                std::string spritesDir);

    struct LayoutEntry {
        TextBlock block;
        uint64_t lastUsed = 0;
    };
    struct TextEntry {
        SDL_Texture* texture = nullptr;  // null when the text draws nothing
        int w = 0;
        int h = 0;
        uint64_t lastUsed = 0;
    };
    using LayoutKey = std::tuple<std::string, int, bool, int, std::string>;  // text, size, bold,
                                                                             // wrap, font
    using TextKey =
        std::tuple<std::string, int, uint32_t, bool, int, int, std::string>;  // + rgb, align
    using VectorKey = std::tuple<std::string, int, int>;                      // name, w, h
    struct VectorEntry {
        SDL_Texture* texture = nullptr;  // null when the file cannot be read
        uint64_t lastUsed = 0;
    };

    const TextBlock& layoutFor(const std::string& utf8, const TextStyle& style);
    void ensureFrameTargets();
    void applyClip();
    void evictTexts();
    SDL_Texture* vectorTexture(const std::string& name, const Rect& r);

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;  // owned; the output of an offscreen renderer, else null
    std::unique_ptr<FontLibrary> fonts_;
    TextLayout layout_;
    std::string spritesDir_;
    std::string artDir_;
    int w_ = 0;
    int h_ = 0;

    SDL_Texture* frames_[2] = {nullptr, nullptr};
    int drawing_ = 0;  // the frame target being drawn
    bool inFrame_ = false;
    bool haveFinished_ = false;  // frames_[drawing_ ^ 1] holds a finished frame
    uint64_t frame_ = 0;

    std::vector<Rect> clips_;
    bool clipEmpty_ = false;

    std::unordered_map<std::string, SDL_Texture*> sprites_;  // null: known to be missing
    std::map<LayoutKey, LayoutEntry> layouts_;
    std::map<TextKey, TextEntry> texts_;
    std::unordered_map<std::string, std::string> vectorFiles_;  // name -> path, empty if none
    std::map<VectorKey, VectorEntry> vectors_;
};

}  // namespace engine
