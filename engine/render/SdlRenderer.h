#pragma once
// Renderer on an SDL_Renderer: a window's (accelerated, or software where no GPU is usable) or a
// software renderer over a surface of its own for offscreen pictures.
//
// A frame's drawing calls are recorded, not drawn at once. At the end of the frame the record is
// compared with the last one: where nothing visible changed nothing is drawn at all (the last
// picture stays), else only the pixel areas whose commands differ are drawn again, with every
// command that touches them, in order. Shapes are drawn by coverage into textures kept per size,
// and runs of one texture go to SDL in one call. Since drawing happens only when a frame ends,
// the picture (the offscreen surface, or a window's texture copied to the window) is always the
// last finished frame, so a screenshot taken at any time, even in the middle of the next frame,
// shows that.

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

    /// Draws the next frame whole, as after a change of output size (the window was exposed).
    void invalidate() override { fullRedraw_ = true; }
    bool supportsLayers() const override { return true; }
    void beginLayer(const void* id, float alpha) override;
    void drawIntoLayer(bool on) override { intoLayer_ = on && layerId_; }
    void endLayer() override;
    bool beginScaledLayer(const void* id, float scale, Vec2 pivot, float alpha,
                          Vec2 offset = {}) override;
    void endScaledLayer() override;
    /// Scaled layers kept as pictures; one unused for `kTextKeepFrames` frames is dropped.
    size_t cachedScaledCount() const { return scaled_.size(); }
    /// Layers kept as pictures; one unused for `kTextKeepFrames` frames is dropped.
    size_t cachedLayerCount() const { return layers_.size(); }

    /// What the last endFrame did.
    struct FrameStats {
        int commands = 0;           ///< drawing commands recorded
        int dirtyRects = 0;         ///< pixel areas drawn again (0: the frame was not drawn)
        int64_t dirtyPixels = 0;    ///< their area in pixels
        int geometryCalls = 0;      ///< SDL calls that drew the shapes
        int layerRenders = 0;       ///< layers whose picture was drawn anew
        int layerUpdates = 0;       ///< scaled layers drawn again where their content changed
        int keptCopies = 0;         ///< opaque pictures copied from what they drew before
        bool fromBackdrop = false;  ///< drawn over the kept picture under a window-wide dim
        /// That picture was the last frame's (a dim that came over what stayed), not drawn anew.
        bool backdropFromLast = false;
    };
    const FrameStats& lastFrameStats() const { return stats_; }
    /// Opaque pictures kept as the pixels they drew where they lie (a full-window background),
    /// copied while drawn there again; one unused for `kTextKeepFrames` frames is dropped.
    size_t cachedKeptCount() const { return kept_.size(); }
    /// Shape pictures kept, one per shape, size and quarter-pixel position; one unused for
    /// `kTextKeepFrames` frames is dropped.
    size_t cachedShapeCount() const { return shapes_.size(); }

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
    struct IRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        int64_t area() const { return empty() ? 0 : int64_t{x1 - x0} * (y1 - y0); }
        bool operator==(const IRect&) const = default;
    };
    struct TextEntry;
    // A picture's samples at one size, fraction of a pixel and tint, blended as they are where
    // the picture is drawn so again: `box` is their place relative to the whole pixel the
    // picture starts in.
    struct Resampled {
        float w = 0, h = 0, fx = 0, fy = 0;
        uint32_t tint = 0;
        IRect box;
        std::vector<uint32_t> data;
        uint64_t lastUsed = 0;
    };
    static constexpr size_t kMaxResampled = 4;  // per picture
    // A picture's pixels kept for drawing straight into an offscreen picture: ARGB with the
    // colour multiplied by alpha, with a clear border of one pixel (w x h inside it).
    struct Pixels {
        std::vector<uint32_t> data;
        int w = 0, h = 0;
        IRect opaque;        // a part all of whose pixels are opaque (scaled layers), else empty
        bool solid = false;  // every pixel opaque
        // Which filling of pixels this is: kept copies of a picture name it by this, since a
        // freed picture's address may come back with other pixels.
        uint64_t id = 0;
        // Vector pictures, which never change: their samples at the sizes drawn; one unused
        // for `kTextKeepFrames` frames is dropped.
        mutable std::vector<Resampled> resampled;
        bool empty() const { return data.empty(); }
    };
    // One recorded drawing call.
    struct Command {
        enum class Kind : uint8_t { Shape, Sprite, Text, PushClip, PopClip, Layer, Scaled };
        Kind kind = Kind::Shape;
        Shape shape = Shape::Rect;
        Rect r;  // shape or sprite rectangle, text box, clip rectangle
        Color color;
        float param = 0.0f;
        IRect bounds;    // pixels it may touch, clipped (clips: the clip itself)
        int index = -1;  // sprite name or text in Frame::strings, text style in styles
        SDL_Texture* texture = nullptr;  // sprite or text texture, valid in its own frame only
        int texX = 0, texY = 0, texW = 0, texH = 0;  // text: where its texture goes
        uint64_t version = 0;                        // layer: which picture
        const Pixels* pixels = nullptr;  // the texture's pixels, if kept; in its own frame only
    };
    struct Frame {
        std::vector<Command> commands;
        std::vector<std::string> strings;
        std::vector<TextStyle> styles;
        size_t stringCount = 0;  // strings in use (the vector keeps its capacity)
        Color clear;
        int w = 0, h = 0;
        // Filled by the dirty step: the commands that draw, each with the clip it is drawn
        // under and a key of what it draws (equal commands have equal keys).
        std::vector<uint32_t> drawn;
        std::vector<IRect> drawnClips;
        std::vector<uint64_t> drawnKeys;
        void reset() {
            commands.clear();
            styles.clear();
            stringCount = 0;
        }
    };
    // A shape drawn once by coverage: the coverage of each pixel, blended in its colour straight
    // into an offscreen picture, or as a white texture with the coverage as alpha that SDL tints.
    struct ShapeTexture {
        SDL_Texture* texture = nullptr;  // made when SDL first draws it
        std::vector<uint8_t> coverage;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    // Shape, size and parameter in 1/16 px, the position's fraction in 1/4 px.
    using ShapeKey = std::tuple<int, int, int, int, int, int>;
    struct ShapePlace {
        ShapeTexture* shape = nullptr;
        int x = 0, y = 0, w = 0, h = 0;  // where the texture goes, in pixels
    };

    // A layer's picture and the shapes it was drawn from, relative to its top-left corner.
    struct Layer {
        std::vector<Command> commands;
        SDL_Texture* texture = nullptr;
        Pixels pixels;
        int w = 0, h = 0;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
    };

    // A scaled layer's picture at full size and what it was drawn from, relative to its corner.
    struct ScaledPicture {
        std::vector<Command> commands;
        std::vector<std::string> strings;  // the text or sprite name of each command
        SDL_Texture* texture = nullptr;    // straight alpha, for SDL to scale
        Pixels pixels;
        int w = 0, h = 0;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
        uint64_t lastRendered = 0;
        int churn = 0;  // frames in a row it was drawn anew
    };

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, std::unique_ptr<FontLibrary> fonts,
                std::string spritesDir);

    struct LayoutEntry {
        TextBlock block;
        uint64_t lastUsed = 0;
    };
    struct TextEntry {
        SDL_Texture* texture = nullptr;  // null when the text draws nothing
        Pixels pixels;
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
        Pixels pixels;
        uint64_t lastUsed = 0;
    };

    const TextBlock& layoutFor(const std::string& utf8, const TextStyle& style);
    void ensureFrameTargets();
    void evictTexts();
    VectorEntry* vectorTexture(const std::string& name, const Rect& r);
    TextEntry* textEntry(const std::string& utf8, const TextStyle& style, SDL_Color c);

    IRect currentClip() const;
    void record(Command command);
    int addString(const std::string& s);
    bool sameCommand(const Command& a, const Command& b) const;
    static bool sameShape(const Command& a, const Command& b);
    void renderLayer(Layer& layer, int w, int h);
    // Draws the picture anew, whole, or only within `parts` (its own pixels) where given.
    void renderScaled(ScaledPicture& picture, const std::vector<IRect>* parts = nullptr);
    // Whether our own blending draws every one of `commands` (into a picture of our own).
    static bool drawsDirect(const std::vector<Command>& commands);
    // Clears `area` of `picture` and draws `commands` there by our own blending.
    void replayInto(Pixels& picture, const std::vector<Command>& commands, const IRect& area);
    // Blends `pixels` over `dst`, resampled where sizes differ; `keepResampled` (pictures that
    // never change) keeps the samples for the next time it is drawn so.
    void drawPixelsDirect(const Pixels& pixels, const Rect& dst, float alpha, const IRect& bounds,
                          uint32_t tint = 0xFFFFFFu, bool keepResampled = false);
    static void keepPixels(Pixels& pixels, const uint32_t* argb, int w, int h, bool premultiply);
    static void keepSurface(Pixels& pixels, SDL_Surface* surface);
    std::vector<Command>& recording();
    void replay(const std::vector<Command>& commands, const IRect& area, size_t from = 0,
                size_t to = SIZE_MAX);
    size_t collectDirty(std::vector<IRect>& dirty);
    void indexDrawn(Frame& frame) const;
    bool matchDrawn(size_t now, size_t before) const;
    bool diffDrawn(size_t head, size_t nowEnd, size_t beforeEnd, std::vector<uint32_t>& gone,
                   std::vector<uint32_t>& came);
    void redraw(const IRect& area);
    // replay() of this frame's commands, but what lies under an opaque picture is not drawn.
    void replayVisible(const IRect& area, size_t from, size_t to = SIZE_MAX);
    static void findOpaque(Pixels& pixels, const std::vector<IRect>* parts);
    void findBackdrop(size_t stableDrawn, bool wholeWindow);
    void restoreBackdrop();
    void keepBackdrop();
    void addArea(std::vector<IRect>& areas, IRect r) const;
    bool directTarget() const { return direct_ && target_; }
    void blendRect(const IRect& r, uint32_t argb);
    void blendCoverage(const ShapePlace& place, uint32_t argb);
    void drawCommand(const Command& command);
    // A picture with no transparent pixel at full strength: drawn once where it lies, then
    // copied. False when it is drawn as usual.
    bool drawKeptSprite(const Command& command);
    ShapePlace shapeTexture(Shape shape, const Rect& r, float param, bool needTexture);
    void flushRects();
    void flushGeometry();
    void flush();

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;  // owned; the output of an offscreen renderer, else null
    std::unique_ptr<FontLibrary> fonts_;
    TextLayout layout_;
    std::string spritesDir_;
    std::string artDir_;
    int w_ = 0;
    int h_ = 0;

    SDL_Texture* work_ = nullptr;  // a window's picture, drawn where it changed
    bool inFrame_ = false;
    bool haveFinished_ = false;
    bool fullRedraw_ = true;
    uint64_t frame_ = 0;

    Frame current_;             // being recorded
    Frame shown_;               // what the picture shows
    std::vector<IRect> clips_;  // clip stack while recording
    FrameStats stats_;
    std::vector<int> diffTrace_;  // the dirty step's edit search

    // A window-wide translucent fill (the dim behind a popup) over a picture that stays: the
    // picture under it is kept, so a frame that changes only the dim and what lies above it
    // starts from that picture. Offscreen pictures only, whose pixels are ours to touch.
    std::vector<uint32_t> backdrop_;
    bool backdropValid_ = false;
    size_t backdropDrawn_ = 0;      // the fill's place among the drawing commands
    int dimCommand_ = -1;           // the fill in this frame's commands, or -1
    bool useBackdrop_ = false;      // this frame starts from the kept picture
    bool takeBackdrop_ = false;     // this frame keeps the picture under the fill
    bool restoreBackdrop_ = false;  // ... taken from the last picture, aboveLast_ drawn again
    std::vector<IRect> aboveLast_;  // where the last frame drew above the fill's place
    bool lastKept_ = false;         // the picture is the last frame's, of this size and clear
    bool direct_ = false;           // drawing into target_ by our own blending
    uint32_t* target_ = nullptr;    // the offscreen surface's pixels, or a picture's
    int targetPitch_ = 0;           // in pixels
    bool intoPicture_ = false;      // target_ is a picture's, not the surface's
    IRect clipNow_;                 // the clip replay applies

    // Batches of the redraw: filled rectangles of one colour, or untextured triangles.
    struct Batch;
    std::unique_ptr<Batch> batch_;
    std::map<ShapeKey, ShapeTexture> shapes_;
    const ShapeTexture* lastDirectShape_ = nullptr;  // runs of one shape, counted as one call

    std::unordered_map<const void*, Layer> layers_;
    const void* layerId_ = nullptr;  // the layer being recorded
    size_t layerStart_ = 0;          // its first command
    float layerAlpha_ = 1.0f;
    uint64_t layerVersions_ = 0;
    int layerRenders_ = 0;  // in the frame being recorded
    int layerUpdates_ = 0;
    std::vector<Command> layerCommands_;  // recorded into the open layer
    bool intoLayer_ = false;

    std::unordered_map<const void*, ScaledPicture> scaled_;
    const void* scaledId_ = nullptr;  // the scaled layer being recorded
    float scaledScale_ = 1.0f;
    Vec2 scaledPivot_;
    Vec2 scaledOffset_;
    float scaledAlpha_ = 1.0f;
    std::vector<Command> scaledCommands_;  // recorded into it
    std::vector<IRect> outerClips_;        // the clips outside it
    std::vector<int> columns_;             // scratch rows of drawing one
    std::vector<uint16_t> weights_, mixedRow_;
    std::vector<uint32_t> sampledRow_;

    // What an opaque picture drew over its area (see drawKeptSprite): the filling of the picture's
    // pixels and texture, whether into a picture of our own, its rectangle, colour and area.
    using KeptKey = std::tuple<uint64_t, SDL_Texture*, bool, float, float, float, float, uint32_t,
                               int, int, int, int>;
    struct KeptEntry {
        std::vector<uint32_t> pixels;  // empty: it does not cover its area, drawn as usual
        uint64_t lastUsed = 0;
    };
    std::map<KeptKey, KeptEntry> kept_;
    std::vector<uint32_t> keptScratch_;

    std::unordered_map<std::string, SDL_Texture*> sprites_;  // null: known to be missing
    std::map<LayoutKey, LayoutEntry> layouts_;
    std::map<TextKey, TextEntry> texts_;
    std::unordered_map<std::string, std::string> vectorFiles_;  // name -> path, empty if none
    std::map<VectorKey, VectorEntry> vectors_;
};

}  // namespace engine
