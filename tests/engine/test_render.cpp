// The SDL backends drawn offscreen: text in each script, shapes, clipping, sprites and
// screenshots, read back through the PNG the renderer writes.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScaledLayer.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr Color kRed{1, 0, 0, 1};

// A frame read back from a screenshot, as RGBA.
class Picture {
  public:
    explicit Picture(SDL_Surface* s) : s_(s) {}
    ~Picture() { SDL_FreeSurface(s_); }
    Picture(const Picture&) = delete;
    int w() const { return s_->w; }
    int h() const { return s_->h; }
    SDL_Color at(int x, int y) const {
        Uint32 px = static_cast<const Uint32*>(s_->pixels)[y * (s_->pitch / 4) + x];
        SDL_Color c;
        SDL_GetRGBA(px, s_->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    // Pixels inside `r` that are not `background`'s red channel.
    int countRedAbove(int threshold, SDL_Rect r) const {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) n += at(x, y).r > threshold;
        return n;
    }

  private:
    SDL_Surface* s_;
};

std::string tempPath(const std::string& name) {
    // CTest runs each test as its own process, in parallel: keep their files apart.
    return (fs::path(testing::TempDir()) /
            ("lumo_render_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

std::unique_ptr<Picture> snapshot(Renderer& r) {
    std::string path = tempPath("snapshot.png"), error;
    if (!r.saveScreenshot(path, error)) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        ADD_FAILURE() << IMG_GetError();
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return std::make_unique<Picture>(rgba);
}

class OffscreenTest : public testing::Test {
  protected:
    void SetUp() override {
        PlatformOptions options;
        options.headless = true;
        options.needPicture = true;
        options.width = 320;
        options.height = 160;
        options.spritesDir = tempPath("sprites");
        std::string error;
        platform = createPlatform(options, error);
        ASSERT_TRUE(platform) << error;
        ASSERT_EQ(platform->name(), "sdl-offscreen");
        renderer = dynamic_cast<SdlRenderer*>(&platform->renderer());
        ASSERT_TRUE(renderer);
    }

    std::unique_ptr<Platform> platform;
    SdlRenderer* renderer = nullptr;
};

TEST(TextRuns, SplitByScriptWithNeutralsJoiningTheirRun) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    const Case cases[] = {
        {"Hello 你好, world",
         {{Script::Latin, "Hello "}, {Script::Cjk, "你好, "}, {Script::Latin, "world"}}},
        {"नमस्ते दुनिया", {{Script::Devanagari, "नमस्ते दुनिया"}}},
        {"12 + 你", {{Script::Cjk, "12 + 你"}}},
        {"₹10 जीतें!", {{Script::Latin, "₹10 "}, {Script::Devanagari, "जीतें!"}}},
        {"カタカナ「ok」",
         {{Script::Cjk, "カタカナ「"}, {Script::Latin, "ok"}, {Script::Cjk, "」"}}},
        {"a\xFF", {{Script::Latin, "a\xEF\xBF\xBD"}}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitRuns(c.text), c.runs) << c.text;
}

TEST_F(OffscreenTest, TextInEachScriptIsDrawnWithAFontThatHasItsGlyphs) {
    EXPECT_EQ(renderer->fonts().face(Script::Cjk, false).family, "Noto Sans CJK SC");
    EXPECT_EQ(renderer->fonts().face(Script::Devanagari, false).family, "Noto Sans Devanagari");
    for (const char* text : {"Withdraw $10.00", "你好世界", "नमस्ते दुनिया"}) {
        SCOPED_TRACE(text);
        TextStyle style;
        style.sizePx = 40;
        style.color = kRed;
        GlyphCheck hasGlyph = [&](Script s, char32_t cp) {
            return TTF_GlyphIsProvided32(renderer->fonts().font(s, 40, false), cp) != 0;
        };
        // No character falls back to a missing-glyph box.
        for (const auto& run : splitRuns(text, hasGlyph))
            for (char32_t cp : decodeUtf8(run.text))
                EXPECT_TRUE(hasGlyph(run.script, cp)) << "U+" << std::hex << uint32_t(cp);

        renderer->beginFrame(Color::black());
        renderer->drawText(text, {0, 0, 320, 160}, style);
        renderer->endFrame();
        auto pic = snapshot(*renderer);
        ASSERT_TRUE(pic);
        int inked = pic->countRedAbove(128, {0, 0, 320, 160});
        EXPECT_GT(inked, 300);
        Vec2 size = renderer->measureText(text, style);
        EXPECT_LT(inked, size.x * size.y * 0.8f);
        // Centred in the box: the left and right margins are empty.
        EXPECT_EQ(pic->countRedAbove(0, {0, 0, 2, 160}), 0);
        EXPECT_EQ(pic->countRedAbove(0, {318, 0, 2, 160}), 0);
    }
}

TEST_F(OffscreenTest, DevanagariConjunctsAreShaped) {
    ASSERT_TRUE(renderer->fonts().shapingAvailable());
    TextStyle style;
    style.sizePx = 48;
    // Shaped, KA + VIRAMA + SSA is the single conjunct glyph KSSA, narrower than KA and SSA side
    // by side; drawn letter by letter it is at least as wide as the two.
    float conjunct = renderer->measureText("क्ष", style).x;
    float separate = renderer->measureText("क", style).x + renderer->measureText("ष", style).x;
    EXPECT_LT(conjunct, separate * 0.9f);
}

TEST_F(OffscreenTest, FontFamilyAppliesToLatinTextOnly) {
    TextStyle style;
    style.sizePx = 40;
    const float plain = renderer->measureText("Withdraw 100", style).x;
    const float chinese = renderer->measureText("你好世界", style).x;
    style.font = "DejaVu Sans Mono";  // installed with fonts-dejavu-core
    EXPECT_NE(renderer->measureText("Withdraw 100", style).x, plain);
    EXPECT_EQ(renderer->measureText("你好世界", style).x, chinese);
    // A family that is not installed keeps the Latin font.
    style.font = "No Such Family";
    EXPECT_EQ(renderer->measureText("Withdraw 100", style).x, plain);
}

TEST_F(OffscreenTest, WrapsLatinAtSpacesAndChineseAnywhere) {
    TextStyle style;
    style.sizePx = 24;
    float lineHeight = renderer->measureText("Ag", style).y;
    style.wrapWidthPx = 120;
    struct Case {
        const char* text;
        int lines;
    };
    for (const Case& c : {Case{"one two three four five", 0}, Case{"你好世界你好世界你好世界", 0},
                          Case{"short", 1}, Case{"a\nb\n\nc", 4}}) {
        SCOPED_TRACE(c.text);
        Vec2 size = renderer->measureText(c.text, style);
        EXPECT_LE(size.x, 120.0f);
        int lines = static_cast<int>(std::lround(size.y / lineHeight));
        if (c.lines)
            EXPECT_EQ(lines, c.lines);
        else
            EXPECT_GE(lines, 2);
    }
    // A word longer than the width stays whole on its own line.
    EXPECT_GT(renderer->measureText("incomprehensibilities", style).x, 120.0f);
}

TEST_F(OffscreenTest, ShapesFillTheirAreaOnly) {
    struct Probe {
        int x, y;
        int red;  // expected red channel, within 3
    };
    struct Case {
        const char* name;
        Shape shape;
        Color color;
        float param;
        std::vector<Probe> probes;
    };
    // All shapes fill the square at (40, 20) of 100 x 100 px; its centre is (90, 70).
    const Case cases[] = {
        {"rect", Shape::Rect, kRed, 0, {{90, 70, 255}, {41, 21, 255}, {38, 70, 0}, {90, 122, 0}}},
        {"half-transparent rect", Shape::Rect, kRed.withAlpha(0.5f), 0, {{90, 70, 128}}},
        {"circle",
         Shape::Circle,
         kRed,
         0,
         {{90, 70, 255}, {42, 70, 255}, {43, 23, 0}, {136, 116, 0}}},
        {"rounded rect",
         Shape::RoundedRect,
         kRed,
         20,
         {{90, 70, 255}, {90, 21, 255}, {41, 70, 255}, {42, 22, 0}}},
        {"ring",
         Shape::Ring,
         kRed,
         8,
         {{90, 70, 0}, {44, 70, 255}, {90, 116, 255}, {60, 70, 0}, {43, 23, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->beginFrame(Color::black());
        renderer->drawShape(c.shape, {40, 20, 100, 100}, c.color, c.param);
        renderer->endFrame();
        auto pic = snapshot(*renderer);
        ASSERT_TRUE(pic);
        for (const auto& p : c.probes)
            EXPECT_NEAR(pic->at(p.x, p.y).r, p.red, 3) << "at " << p.x << "," << p.y;
    }
}

TEST_F(OffscreenTest, CircleEdgesAreAntiAliased) {
    renderer->beginFrame(Color::black());
    renderer->drawShape(Shape::Circle, {40, 20, 100, 100}, kRed);
    renderer->endFrame();
    auto pic = snapshot(*renderer);
    ASSERT_TRUE(pic);
    int partial = 0;
    for (int y = 20; y < 120; ++y)
        for (int x = 40; x < 140; ++x) partial += pic->at(x, y).r > 20 && pic->at(x, y).r < 235;
    // About one partly covered pixel per pixel of circumference.
    EXPECT_GT(partial, 150);
    EXPECT_LT(partial, 900);
}

// Rectangles side by side at fractional pixel positions, as board cells of 35.6 pixels are: the
// pixel columns where they meet are filled, each by one of them.
TEST_F(OffscreenTest, RectanglesThatShareAnEdgeLeaveNoSeam) {
    renderer->beginFrame(Color::black());
    const float cell = 35.6f;
    for (int i = 0; i < 8; ++i)
        renderer->drawShape(Shape::Rect, {3.3f + cell * static_cast<float>(i), 10.4f, cell, cell},
                            kRed);
    renderer->endFrame();
    auto pic = snapshot(*renderer);
    ASSERT_TRUE(pic);
    const int y = 30;
    for (int x = 4; x < 3 + static_cast<int>(cell * 8); ++x)
        EXPECT_EQ(pic->at(x, y).r, 255) << "seam at column " << x;
    EXPECT_EQ(pic->at(2, y).r, 0);
    EXPECT_EQ(pic->at(static_cast<int>(3.3f + cell * 8) + 1, y).r, 0);
}

// A scene of shapes, texts and a clipped strip; `shift` moves one small circle.
void drawScene(Renderer& r, float shift) {
    r.beginFrame(Color::hex(0x101820));
    r.drawShape(Shape::RoundedRect, {10, 10, 140, 60}, Color{0.2f, 0.4f, 0.8f, 1}, 12);
    r.drawShape(Shape::Circle, {200.0f + shift, 40, 30, 30}, kRed);
    r.drawShape(Shape::Ring, {20, 90, 50, 50}, Color{0, 1, 0, 0.7f}, 4);
    r.pushClip({100, 80, 120, 60});
    r.drawShape(Shape::Rect, {90.3f, 85.6f, 200, 20}, Color{1, 1, 0, 0.5f});
    r.drawText("clip", {100, 100, 120, 40}, {});
    r.popClip();
    r.drawText("Lumo", {0, 0, 320, 160}, {});
    r.endFrame();
}

// Every pixel of two pictures, as one string per row, for a readable comparison.
bool samePixels(const Picture& a, const Picture& b, std::string& where) {
    for (int y = 0; y < a.h(); ++y)
        for (int x = 0; x < a.w(); ++x) {
            SDL_Color p = a.at(x, y), q = b.at(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) {
                where = std::to_string(x) + "," + std::to_string(y);
                return false;
            }
        }
    return true;
}

TEST_F(OffscreenTest, UnchangedFramesAreNotDrawnAndChangesRedrawOnlyTheirArea) {
    drawScene(*renderer, 0);
    EXPECT_EQ(renderer->lastFrameStats().dirtyRects, 1);  // the first frame is drawn whole
    EXPECT_EQ(renderer->lastFrameStats().dirtyPixels, 320 * 160);
    auto first = snapshot(*renderer);
    ASSERT_TRUE(first);

    // The same drawing again: nothing is drawn, and the screenshot is still the picture.
    drawScene(*renderer, 0);
    EXPECT_EQ(renderer->lastFrameStats().dirtyRects, 0);
    auto same = snapshot(*renderer);
    ASSERT_TRUE(same);
    std::string where;
    EXPECT_TRUE(samePixels(*first, *same, where)) << "differs at " << where;

    // One circle moves: only the area around its old and new place is drawn again, and the
    // picture is what a renderer drawing everything anew makes of the same frame.
    drawScene(*renderer, 7.5f);
    EXPECT_EQ(renderer->lastFrameStats().dirtyRects, 1);
    EXPECT_GT(renderer->lastFrameStats().dirtyPixels, 0);
    EXPECT_LT(renderer->lastFrameStats().dirtyPixels, 50 * 40);
    auto moved = snapshot(*renderer);
    ASSERT_TRUE(moved);
    std::string error;
    auto fresh = SdlRenderer::createOffscreen(320, 160, "", error);
    ASSERT_TRUE(fresh) << error;
    drawScene(*fresh, 7.5f);
    auto whole = snapshot(*fresh);
    ASSERT_TRUE(whole);
    EXPECT_TRUE(samePixels(*moved, *whole, where)) << "differs at " << where;
    EXPECT_FALSE(samePixels(*moved, *first, where));

    // A lost picture (an exposed window) is drawn whole again.
    renderer->invalidate();
    drawScene(*renderer, 7.5f);
    EXPECT_EQ(renderer->lastFrameStats().dirtyPixels, 320 * 160);
}

// A row of marks over the whole picture, with `extra` small circles before them and one after,
// and the strip of the last marks clipped or not: frames whose commands come and go at both ends.
void drawRow(Renderer& r, int extra, bool clipTail) {
    r.beginFrame(Color::hex(0x101820));
    for (int i = 0; i < extra; ++i)
        r.drawShape(Shape::Circle, {6.0f + 9.0f * static_cast<float>(i), 6, 8, 8}, kRed);
    for (int i = 0; i < 16; ++i) {
        if (clipTail && i == 12) r.pushClip({0, 0, 300, 130});
        r.drawShape(Shape::RoundedRect, {4.0f + 19.5f * static_cast<float>(i), 30, 16, 120},
                    Color{0.2f, 0.5f, 0.9f, 0.9f}, 5);
    }
    if (clipTail) r.popClip();
    r.drawText("row", {0, 60, 320, 40}, {});
    if (extra > 0) r.drawShape(Shape::Circle, {300, 145, 10, 10}, kRed);
    r.endFrame();
}

TEST_F(OffscreenTest, ACommandThatComesOrGoesRedrawsItsOwnAreaOnly) {
    std::string error, where;
    auto fresh = SdlRenderer::createOffscreen(320, 160, "", error);
    ASSERT_TRUE(fresh) << error;
    struct Step {
        int extra;
        bool clipTail;
        int64_t maxDirty;  // pixels drawn again at most
    };
    const Step steps[] = {
        {0, false, 320 * 160},    // the first frame, whole
        {1, false, 2 * 20 * 20},  // one circle came before everything, one after
        {2, false, 20 * 20},      // one more before
        {0, false, 3 * 30 * 30},  // all went
        {0, true, 80 * 160},      // the last marks are drawn under a clip now
        {0, false, 80 * 160},     // and no longer
    };
    for (const Step& step : steps) {
        drawRow(*renderer, step.extra, step.clipTail);
        EXPECT_LE(renderer->lastFrameStats().dirtyPixels, step.maxDirty) << step.extra;
        EXPECT_GT(renderer->lastFrameStats().dirtyPixels, 0) << step.extra;
        drawRow(*fresh, step.extra, step.clipTail);
        fresh->invalidate();
        auto a = snapshot(*renderer), b = snapshot(*fresh);
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(samePixels(*a, *b, where))
            << step.extra << " " << step.clipTail << " differs at " << where;
    }
}

// A scene under a window-wide dim of `dim` alpha (none at 0) with a panel above it; `under`
// moves a mark beneath the dim, `toast` draws a mark above everything.
void drawDimmed(Renderer& r, float dim, float panel, float under, bool toast) {
    r.beginFrame(Color::hex(0x203040));
    r.drawShape(Shape::RoundedRect, {10, 10, 140, 60}, Color{0.2f, 0.8f, 0.4f, 1}, 12);
    r.drawShape(Shape::Circle, {200.0f + under, 90, 40, 40}, kRed);
    r.drawText("under", {0, 100, 320, 40}, {});
    r.drawShape(Shape::Rect, {0, 0, 320, 160}, Color{0, 0, 0, dim});
    r.drawShape(Shape::RoundedRect, {60, 30 + panel, 200, 100}, Color{0.9f, 0.9f, 1.0f, 0.95f}, 16);
    if (toast) r.drawShape(Shape::Circle, {280, 120, 30, 30}, Color{0.9f, 0.7f, 0.1f, 0.8f});
    r.endFrame();
}

TEST_F(OffscreenTest, FramesUnderADimThatChangesLookAsDrawnWhole) {
    std::string error, where;
    auto fresh = SdlRenderer::createOffscreen(320, 160, "", error);
    ASSERT_TRUE(fresh) << error;
    struct Step {
        float dim, panel, under;
        bool toast;
        bool fromBackdrop;      // drawn over the picture kept under the dim
        bool backdropFromLast;  // that picture was the last frame's, drawn again only where
                                // the last frame drew above the dim's place
    };
    // A dim comes over a scene that stays and fades in while the panel moves; what lies under
    // it changes, and the dim goes on fading; it goes, and comes again.
    const Step steps[] = {
        {0, 0, 0, true, false, false},         {0.1f, 0, 0, false, true, true},
        {0.2f, 2, 0, false, true, false},      {0.3f, 4, 0, true, true, false},
        {0.4f, 6, 5, false, false, false},     {0.5f, 8, 5, false, false, false},
        {0.6f, 10, 5, true, true, false},      {0.6f, 10.5f, 5, true, true, false},
        {0.65f, 10.5f, 5, false, true, false}, {0, 10.5f, 5, true, false, false},
        {0.3f, 10.5f, 5, false, true, true},
    };
    for (const Step& step : steps) {
        drawDimmed(*renderer, step.dim, step.panel, step.under, step.toast);
        EXPECT_EQ(renderer->lastFrameStats().fromBackdrop, step.fromBackdrop) << step.dim;
        EXPECT_EQ(renderer->lastFrameStats().backdropFromLast, step.backdropFromLast) << step.dim;
        drawDimmed(*fresh, step.dim, step.panel, step.under, step.toast);
        fresh->invalidate();
        auto a = snapshot(*renderer), b = snapshot(*fresh);
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(samePixels(*a, *b, where))
            << step.dim << " " << step.under << " differs at " << where;
    }
}

// Shapes of one size share one picture, and a run of shapes is drawn in few calls.
TEST_F(OffscreenTest, ShapePicturesAreKeptPerSizeAndShapesBatched) {
    renderer->beginFrame(Color::black());
    for (int i = 0; i < 20; ++i)
        renderer->drawShape(Shape::Circle, {5.0f + 15.0f * static_cast<float>(i), 10, 12, 12},
                            Color{0, 0, 1, 1});
    for (int i = 0; i < 20; ++i)
        renderer->drawShape(Shape::Rect, {5.0f + 15.0f * static_cast<float>(i), 40, 12, 12}, kRed);
    renderer->endFrame();
    EXPECT_EQ(renderer->cachedShapeCount(), 1u);
    EXPECT_EQ(renderer->lastFrameStats().geometryCalls, 2);
    auto pic = snapshot(*renderer);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->at(11 + 15 * 19, 16).b, 255);
    EXPECT_EQ(pic->at(11 + 15 * 19, 46).r, 255);
}

// A board-like layer: opaque cells and round marks over nothing, then a dot drawn above it.
void drawLayered(Renderer& r, float dx, Color cell, bool layered) {
    r.beginFrame(Color::black());
    if (layered) r.beginLayer(&r, 1.0f);
    for (int i = 0; i < 6; ++i) {
        if (layered) r.drawIntoLayer(true);
        r.drawShape(Shape::Rect, {dx + 10.0f + 33.3f * static_cast<float>(i), 20, 33.3f, 33.3f},
                    cell);
        r.drawShape(Shape::RoundedRect, {dx + 14.0f + 33.3f * static_cast<float>(i), 60, 25, 25},
                    Color{0.5f, 0.6f, 0.9f, 0.8f}, 6);
        if (layered) r.drawIntoLayer(false);
    }
    r.drawShape(Shape::Circle, {dx + 40, 25, 24, 24}, kRed);  // recorded among the cells
    if (layered) r.endLayer();
    r.endFrame();
}

TEST_F(OffscreenTest, LayersAreDrawnOnceReusedWhenMovedByWholePixelsAndLookAsDrawnDirectly) {
    std::string error;
    auto direct = SdlRenderer::createOffscreen(320, 160, "", error);
    ASSERT_TRUE(direct) << error;
    const Color cell{0.1f, 0.2f, 0.3f, 1.0f};
    std::string where;
    for (float dx : {0.0f, 7.0f}) {
        drawLayered(*renderer, dx, cell, true);
        // Moved by whole pixels, the picture is reused.
        EXPECT_EQ(renderer->lastFrameStats().layerRenders, dx == 0.0f ? 1 : 0) << dx;
        drawLayered(*direct, dx, cell, false);
        auto a = snapshot(*renderer), b = snapshot(*direct);
        ASSERT_TRUE(a && b);
        // The same picture, but for rounding where a mark is partly transparent.
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 320; ++x) {
                SDL_Color p = a->at(x, y), q = b->at(x, y);
                const int d =
                    std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
                EXPECT_LE(d, 3) << x << "," << y;
            }
        // The dot recorded among the layer's shapes lies above the layer.
        EXPECT_EQ(a->at(static_cast<int>(dx) + 52, 37).r, 255);
    }
    drawLayered(*renderer, 7.0f, cell, true);
    EXPECT_EQ(renderer->lastFrameStats().layerRenders, 0);
    EXPECT_EQ(renderer->lastFrameStats().dirtyRects, 0);
    // A cell of another colour: the layer is drawn anew.
    drawLayered(*renderer, 7.0f, Color{0.3f, 0.2f, 0.1f, 1.0f}, true);
    EXPECT_EQ(renderer->lastFrameStats().layerRenders, 1);
    EXPECT_EQ(renderer->cachedLayerCount(), 1u);
}

TEST_F(OffscreenTest, NestedClipsIntersectAndPopRestores) {
    renderer->beginFrame(Color::black());
    renderer->pushClip({0, 0, 100, 100});
    renderer->pushClip({50, 50, 100, 100});
    renderer->drawShape(Shape::Rect, {0, 0, 320, 160}, kRed);
    renderer->drawText("clipped", {0, 0, 320, 160}, {});
    renderer->popClip();
    renderer->drawShape(Shape::Rect, {0, 0, 10, 10}, Color{0, 1, 0, 1});
    renderer->popClip();
    renderer->drawShape(Shape::Rect, {300, 140, 10, 10}, Color{0, 0, 1, 1});
    renderer->endFrame();
    auto pic = snapshot(*renderer);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->countRedAbove(0, {0, 0, 320, 160}), 50 * 50);
    EXPECT_EQ(pic->at(75, 75).r, 255);
    EXPECT_EQ(pic->at(5, 5).g, 255);
    EXPECT_EQ(pic->at(305, 145).b, 255);
}

TEST_F(OffscreenTest, ScreenshotIsTheLastFinishedFrame) {
    std::string error;
    EXPECT_FALSE(renderer->saveScreenshot(tempPath("none.png"), error));
    EXPECT_FALSE(error.empty());

    renderer->beginFrame(Color::black());
    renderer->drawShape(Shape::Rect, {10, 10, 20, 20}, kRed);
    renderer->endFrame();
    // The next frame, half drawn, is not what gets saved.
    renderer->beginFrame(Color::white());
    renderer->pushClip({0, 0, 100, 100});
    auto pic = snapshot(*renderer);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->w(), 320);
    EXPECT_EQ(pic->h(), 160);
    SDL_Color inside = pic->at(20, 20), outside = pic->at(200, 100);
    EXPECT_EQ((std::array{inside.r, inside.g, inside.b}), (std::array<Uint8, 3>{255, 0, 0}));
    EXPECT_EQ((std::array{outside.r, outside.g, outside.b}), (std::array<Uint8, 3>{0, 0, 0}));
    // Reading back kept the clip of the frame being drawn.
    renderer->drawShape(Shape::Rect, {0, 0, 320, 160}, kRed);
    renderer->endFrame();
    pic = snapshot(*renderer);
    EXPECT_EQ(pic->at(200, 100).g, 255);

    error.clear();
    EXPECT_FALSE(renderer->saveScreenshot("/nonexistent-dir/shot.png", error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
}

TEST_F(OffscreenTest, SpritesAreTintedAndMissingOnesReported) {
    fs::create_directories(tempPath("sprites"));
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
    ASSERT_EQ(IMG_SavePNG(white, (tempPath("sprites") + "/dot.png").c_str()), 0);
    SDL_FreeSurface(white);

    setLogCapture(true);
    clearCapturedLog();
    renderer->beginFrame(Color::black());
    EXPECT_TRUE(renderer->drawSprite("dot", {0, 0, 40, 40}, Color{1, 1, 0, 1}));
    EXPECT_FALSE(renderer->drawSprite("no-such-sprite", {100, 0, 40, 40}, kRed));
    EXPECT_FALSE(renderer->drawSprite("no-such-sprite", {100, 0, 40, 40}, kRed));
    renderer->endFrame();
    setLogCapture(false);
    auto pic = snapshot(*renderer);
    ASSERT_TRUE(pic);
    SDL_Color c = pic->at(20, 20);
    EXPECT_EQ((std::array{c.r, c.g, c.b}), (std::array<Uint8, 3>{255, 255, 0}));
    EXPECT_EQ(pic->countRedAbove(0, {100, 0, 40, 40}), 0);
    int warnings = 0;
    for (const auto& line : capturedLog())
        warnings += line.find("no-such-sprite") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(OffscreenTest, VectorPicturesAreRasterisedAtTheDrawnSizeAndCached) {
    const std::string art = tempPath("art");
    fs::create_directories(art);
    {
        // A green disc on a transparent square; a PNG of the same name must lose to it.
        std::ofstream svg(art + "/disc.svg");
        svg << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
            << R"(<circle cx="5" cy="5" r="5" fill="#00ff00"/></svg>)";
    }
    fs::create_directories(tempPath("sprites"));
    SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(red, nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(red, (tempPath("sprites") + "/disc.png").c_str()), 0);
    SDL_FreeSurface(red);
    renderer->setArtDir(art);

    // The first frame of a scale-in draws a picture at zero size: nothing to draw, nothing
    // missing, and no bitmap looked up in place of the vector art (there is no ring.png).
    std::ofstream(art + "/ring.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4">)"
        << R"(<circle cx="2" cy="2" r="2"/></svg>)";
    setLogCapture(true);
    clearCapturedLog();
    renderer->beginFrame(Color::black());
    EXPECT_TRUE(renderer->drawSprite("ring", {0, 0, 0, 0}, Color::white()));
    EXPECT_TRUE(renderer->drawSprite("ring", {0, 0, 150, 0}, Color::white()));
    renderer->endFrame();
    setLogCapture(false);
    EXPECT_TRUE(capturedLog().empty()) << capturedLog().front();

    renderer->beginFrame(Color::black());
    EXPECT_TRUE(renderer->drawSprite("disc", {0, 0, 150, 150}, Color::white()));
    // A small copy is rasterised anew, not scaled down from the big one.
    EXPECT_TRUE(renderer->drawSprite("disc", {200, 0, 20, 20}, Color::white()));
    EXPECT_TRUE(renderer->drawSprite("disc", {230, 0, 21, 21}, Color::white()));
    renderer->endFrame();
    EXPECT_EQ(renderer->cachedVectorCount(), 2u);  // 20 and 21 px share one raster
    auto pic = snapshot(*renderer);
    ASSERT_TRUE(pic);
    SDL_Color centre = pic->at(75, 75);
    EXPECT_EQ((std::array{centre.r, centre.g, centre.b}), (std::array<Uint8, 3>{0, 255, 0}));
    SDL_Color corner = pic->at(3, 3);  // outside the disc: the background shows
    EXPECT_EQ((std::array{corner.r, corner.g, corner.b}), (std::array<Uint8, 3>{0, 0, 0}));
    // The disc's edge is smooth: along the diagonal some pixel is only partly covered.
    int blended = 0;
    for (int i = 10; i < 35; ++i) blended += pic->at(i, i).g > 0 && pic->at(i, i).g < 255;
    EXPECT_GT(blended, 0);

    EXPECT_EQ(SdlRenderer::VectorRasterSide(20.0f), SdlRenderer::VectorRasterSide(21.0f));
    for (float px : {8.0f, 33.0f, 150.0f, 700.0f}) {
        const int side = SdlRenderer::VectorRasterSide(px);
        EXPECT_GE(side, px);
        EXPECT_LE(side, px * 1.19f + 1.0f);
    }

    // Pictures no longer drawn are dropped like texts.
    for (uint64_t i = 0; i <= SdlRenderer::kTextKeepFrames + 1; ++i) {
        renderer->beginFrame(Color::black());
        renderer->endFrame();
    }
    EXPECT_EQ(renderer->cachedVectorCount(), 0u);
}

// A vector picture drawn at a size it is not rasterised at is resampled; its samples are kept
// per size and fraction of a pixel, so drawn again elsewhere, or clipped, it must look exactly
// as a renderer that never drew it before draws it there.
TEST_F(OffscreenTest, ResampledPicturesKeptLookAsResampledAnew) {
    const std::string art = tempPath("art");
    fs::create_directories(art);
    std::ofstream(art + "/badge.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">)"
        << R"(<rect x="2" y="2" width="36" height="36" rx="8" fill="#2060e0"/>)"
        << R"(<circle cx="20" cy="20" r="11" fill="#ffd020" fill-opacity="0.7"/></svg>)";
    renderer->setArtDir(art);
    std::string error, where;
    struct Step {
        Rect at;
        bool clipped;
    };
    const Step steps[] = {
        {{10.25f, 20.5f, 37.3f, 37.3f}, false},    // made
        {{110.25f, 60.5f, 37.3f, 37.3f}, false},   // the same fractions elsewhere: kept
        {{110.25f, 60.5f, 37.3f, 37.3f}, true},    // and clipped
        {{50.75f, 20.5f, 37.3f, 37.3f}, false},    // another fraction
        {{10.25f, 20.5f, 41.7f, 30.2f}, false},    // another size
        {{210.25f, 100.5f, 37.3f, 37.3f}, false},  // the first again
    };
    for (const Step& step : steps) {
        auto fresh = SdlRenderer::createOffscreen(320, 160, "", error);
        ASSERT_TRUE(fresh) << error;
        fresh->setArtDir(art);
        for (SdlRenderer* r : {renderer, fresh.get()}) {
            r->beginFrame(Color::hex(0x101820));
            if (step.clipped) r->pushClip({0, 0, 125, 80});
            EXPECT_TRUE(r->drawSprite("badge", step.at, Color::white()));
            if (step.clipped) r->popClip();
            r->endFrame();
        }
        auto a = snapshot(*renderer), b = snapshot(*fresh);
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(samePixels(*a, *b, where))
            << step.at.x << "," << step.at.y << " differs at " << where;
    }
}

TEST_F(OffscreenTest, UnusedTextTexturesAreDropped) {
    TextStyle style;
    renderer->beginFrame(Color::black());
    renderer->drawText("kept", {0, 0, 100, 50}, style);
    renderer->drawText("dropped", {0, 50, 100, 50}, style);
    renderer->endFrame();
    EXPECT_EQ(renderer->cachedTextCount(), 2u);
    for (uint64_t i = 0; i < SdlRenderer::kTextKeepFrames + 1; ++i) {
        renderer->beginFrame(Color::black());
        renderer->drawText("kept", {0, 0, 100, 50}, style);
        renderer->endFrame();
    }
    EXPECT_EQ(renderer->cachedTextCount(), 1u);
}

// Points fontconfig at a configuration listing only `fontDir` (none when empty) while alive.
class FontConfigOverride {
  public:
    explicit FontConfigOverride(const std::string& fontDir) {
        std::string path = tempPath("fonts.conf");
        std::ofstream(path) << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                            << (fontDir.empty() ? "" : "<dir>" + fontDir + "</dir>\n")
                            << "<cachedir>" << tempPath("fc-cache")
                            << "</cachedir>\n</fontconfig>\n";
        setenv("FONTCONFIG_FILE", path.c_str(), 1);
        FcInitReinitialize();
    }
    ~FontConfigOverride() {
        unsetenv("FONTCONFIG_FILE");
        FcInitReinitialize();
    }
};

TEST(FontLibrary, FallsBackToDejaVuAndNamesWhatIsMissing) {
    setLogCapture(true);
    clearCapturedLog();
    {
        FontConfigOverride only("/usr/share/fonts/truetype/dejavu");
        std::string error;
        auto fonts = FontLibrary::create(error);
        ASSERT_TRUE(fonts) << error;
        EXPECT_EQ(fonts->face(Script::Latin, false).family, "DejaVu Sans");
        EXPECT_NE(fonts->face(Script::Latin, true).path.find("Bold"), std::string::npos);
        // Chinese text still gets a font, with one warning naming the missing one.
        EXPECT_EQ(fonts->face(Script::Cjk, false).path, fonts->face(Script::Latin, false).path);
        EXPECT_TRUE(fonts->font(Script::Cjk, 20, false));
        EXPECT_TRUE(logContains("Noto Sans CJK SC not found"));
        EXPECT_TRUE(logContains("Noto Sans Devanagari not found"));
    }
    setLogCapture(false);
    {
        FontConfigOverride none("");
        PlatformOptions options;
        options.headless = true;
        options.needPicture = true;
        std::string error;
        EXPECT_FALSE(createPlatform(options, error));
        EXPECT_NE(error.find("Noto Sans"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(HeadlessPlatform, NeedsNoVideo) {
    PlatformOptions options;
    options.headless = true;
    std::string error;
    auto platform = createPlatform(options, error);
    ASSERT_TRUE(platform) << error;
    EXPECT_EQ(platform->name(), "headless");
    EXPECT_FALSE(platform->realtime());
    PlatformEvent event;
    EXPECT_FALSE(platform->pollEvent(event));
    EXPECT_EQ(platform->renderer().width(), 540);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

// A window wider and a window taller than the canvas: a bar along the canvas's top reaches the
// window's edges, a panel inside the canvas does not, and nothing else leaves the canvas.
TEST(CanvasBleed, BarsReachTheWindowEdgesAndContentStaysInside) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{384, 108}, Case{108, 384}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EngineOptions options;
        options.headless = true;
        options.needPicture = true;
        options.windowWidth = c.width;
        options.windowHeight = c.height;
        std::string error;
        auto engine = Engine::create(options, error);
        ASSERT_TRUE(engine) << error;
        engine->canvas().clearColor = Color::black();
        GameObject* bar = engine->sceneRoot().addChild("Bar");
        bar->rect().anchorMin = {0.0f, 1.0f};
        bar->rect().anchorMax = {1.0f, 1.0f};
        bar->rect().pivot = {0.5f, 1.0f};
        bar->rect().sizeDelta = {0.0f, 400.0f};
        bar->addComponent<Image>(kRed)->bleeds = true;
        GameObject* panel = engine->sceneRoot().addChild("Panel");
        panel->rect().sizeDelta = {800.0f, 400.0f};
        panel->addComponent<Image>(Color{0, 1, 0, 1})->bleeds = true;
        engine->step();
        const std::string path = tempPath("bleed.png");
        ASSERT_TRUE(engine->saveScreenshot(path, error)) << error;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_TRUE(loaded) << IMG_GetError();
        Picture pic(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(loaded);
        EXPECT_EQ(pic.at(0, 0).r, 255);                       // the window's corner
        EXPECT_EQ(pic.at(c.width - 1, 0).r, 255);             // the other corner
        EXPECT_EQ(pic.at(0, c.height - 1).r, 0);              // the bottom stays clear
        EXPECT_EQ(pic.at(c.width / 2, c.height / 2).g, 255);  // the panel
        EXPECT_EQ(pic.at(1, c.height / 2).g, 0);              // but only inside the canvas
    }
}

// A panel of a rounded rectangle, a circle and a text under a fade, scaled about its centre.
struct ScaledPanel {
    std::unique_ptr<Engine> engine;
    GameObject* panel = nullptr;

    explicit ScaledPanel(bool asLayer) {
        EngineOptions options;
        options.headless = true;
        options.needPicture = true;
        options.windowWidth = 270;
        options.windowHeight = 480;
        std::string error;
        engine = Engine::create(options, error);
        if (!engine) {
            ADD_FAILURE() << error;
            return;
        }
        engine->canvas().clearColor = Color::hex(0x203040);
        GameObject* under = engine->sceneRoot().addChild("Under");
        under->rect().sizeDelta = {1000.0f, 300.0f};
        under->addComponent<Image>(Color{0.9f, 0.3f, 0.1f, 1});
        panel = engine->sceneRoot().addChild("Panel");
        panel->rect().sizeDelta = {800.0f, 600.0f};
        panel->addComponent<FadeGroup>(0.8f);
        panel->addComponent<Image>(Color{0.2f, 0.5f, 0.9f, 1}, Shape::RoundedRect, 60.0f);
        if (asLayer) panel->addComponent<ScaledLayer>();
        GameObject* dot = panel->addChild("Dot");
        dot->rect().sizeDelta = {200.0f, 200.0f};
        dot->rect().position = {-200.0f, 0.0f};
        dot->addComponent<Image>(Color{1, 1, 0.2f, 1}, Shape::Circle);
        GameObject* label = panel->addChild("Label");
        label->rect().sizeDelta = {400.0f, 200.0f};
        label->rect().position = {150.0f, 0.0f};
        label->addComponent<Text>("Lumo", 120.0f);
    }
    std::unique_ptr<Picture> at(float scale) {
        panel->rect().scale = {scale, scale};
        engine->step();
        return snapshot(engine->renderer());
    }
};

TEST(ScaledLayerTest, AScaledPanelIsOnePictureScaledAndLooksAsDrawnAtThatSize) {
    ScaledPanel layered(true), direct(false);
    ASSERT_TRUE(layered.engine && direct.engine);
    auto& renderer = dynamic_cast<SdlRenderer&>(layered.engine->renderer());
    for (float scale : {0.3f, 0.55f, 0.8f, 0.95f, 1.07f, 1.0f}) {
        SCOPED_TRACE(scale);
        auto a = layered.at(scale), b = direct.at(scale);
        ASSERT_TRUE(a && b);
        // Drawn once at full size, then only scaled.
        EXPECT_EQ(renderer.lastFrameStats().layerRenders, scale == 0.3f ? 1 : 0);
        int far = 0, maxPlain = 0;
        for (int y = 0; y < a->h(); ++y)
            for (int x = 0; x < a->w(); ++x) {
                SDL_Color p = a->at(x, y), q = b->at(x, y);
                const int d =
                    std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
                if (scale == 1.0f) {
                    ASSERT_EQ(d, 0) << "at full size it is drawn as usual, " << x << "," << y;
                }
                far += d > 40;
                // The panel's plain part above the dot and the text.
                const int plainY = 240 - static_cast<int>(55.0f * scale);
                if (std::abs(x - 135) < 10 && std::abs(y - plainY) < 3)
                    maxPlain = std::max(maxPlain, d);
            }
        // Only edges differ, by the resampling: a ring of pixels at most.
        EXPECT_LT(far, static_cast<int>(2.0f * (200 + 150) * scale * 2)) << far;
        EXPECT_LE(maxPlain, 3);
    }
}

// A page over a shape, sliding in from the right, with a ticker moving inside a clipped strip.
struct SlidingPage {
    std::unique_ptr<Engine> engine;
    GameObject* page = nullptr;
    GameObject* ticker = nullptr;

    explicit SlidingPage(bool asLayer) {
        EngineOptions options;
        options.headless = true;
        options.needPicture = true;
        options.windowWidth = 270;
        options.windowHeight = 480;
        std::string error;
        engine = Engine::create(options, error);
        if (!engine) {
            ADD_FAILURE() << error;
            return;
        }
        engine->canvas().clearColor = Color::hex(0x203040);
        GameObject* under = engine->sceneRoot().addChild("Under");
        under->rect().sizeDelta = {900.0f, 900.0f};
        under->addComponent<Image>(Color{0.9f, 0.3f, 0.1f, 1}, Shape::Circle);
        page = engine->sceneRoot().addChild("Page");
        page->rect().sizeDelta = {1000.0f, 1800.0f};
        page->addComponent<Image>(Color{0.2f, 0.5f, 0.9f, 1}, Shape::RoundedRect, 40.0f);
        if (asLayer) page->addComponent<ScaledLayer>();
        GameObject* card = page->addChild("Card");
        card->rect().sizeDelta = {700.0f, 500.0f};
        card->rect().position = {0.0f, -300.0f};
        card->addComponent<Image>(Color{1, 1, 0.9f, 0.85f}, Shape::RoundedRect, 60.0f);
        GameObject* title = page->addChild("Title");
        title->rect().sizeDelta = {800.0f, 200.0f};
        title->rect().position = {0.0f, 500.0f};
        title->addComponent<Text>("Lucky", 120.0f);
        GameObject* strip = page->addChild("Strip");
        strip->rect().sizeDelta = {900.0f, 120.0f};
        strip->rect().position = {0.0f, 200.0f};
        strip->addComponent<Image>(Color{0, 0, 0, 0.4f});
        strip->addComponent<ClipRect>();
        ticker = strip->addChild("Ticker");
        ticker->rect().sizeDelta = {700.0f, 120.0f};
        ticker->addComponent<Text>("Someone just won", 60.0f);
    }
    std::unique_ptr<Picture> at(float pageX, float tickerX) {
        page->rect().position = {pageX, 0.0f};
        ticker->rect().position = {tickerX, 0.0f};
        engine->step();
        return snapshot(engine->renderer());
    }
};

TEST(ScaledLayerTest, ASlidingPageIsOnePictureMovedWithItsTickerDrawnInItAlone) {
    SlidingPage layered(true), direct(false);
    ASSERT_TRUE(layered.engine && direct.engine);
    auto& renderer = dynamic_cast<SdlRenderer&>(layered.engine->renderer());
    layered.at(0.0f, 0.0f);
    direct.at(0.0f, 0.0f);
    // Out of the window on the right, in steps of fractions of a pixel (0.25 px a unit), then
    // at rest; the ticker moves every frame.
    const std::vector<float> places{700.0f, 611.3f, 503.7f, 380.1f, 250.9f,
                                    131.5f, 42.2f,  0.0f,   0.0f,   0.0f};
    for (size_t i = 0; i < places.size(); ++i) {
        SCOPED_TRACE(places[i]);
        const float tickerX = 200.0f - 23.7f * static_cast<float>(i);
        auto a = layered.at(places[i], tickerX), b = direct.at(places[i], tickerX);
        ASSERT_TRUE(a && b);
        const auto& stats = renderer.lastFrameStats();
        const bool moving = places[i] != (i == 0 ? 0.0f : places[i - 1]);
        if (moving) {
            // Drawn whole once, where the slide began; then only the ticker's strip again.
            EXPECT_EQ(stats.layerRenders, i == 0 ? 1 : 0);
            EXPECT_EQ(stats.layerUpdates, i == 0 ? 0 : 1);
        } else {
            EXPECT_EQ(stats.layerRenders + stats.layerUpdates, 0);
        }
        int far = 0, maxInside = 0;
        for (int y = 0; y < a->h(); ++y)
            for (int x = 0; x < a->w(); ++x) {
                const SDL_Color p = a->at(x, y), q = b->at(x, y);
                const int d =
                    std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
                if (!moving) {
                    ASSERT_EQ(d, 0) << "at rest it is drawn as usual, " << x << "," << y;
                }
                far += d > 40;
                // The page's plain blue between the title and the strip, away from any edge.
                const int left = 135 + static_cast<int>(places[i] * 0.25f) - 100;
                if (x >= left && x < left + 200 && y >= 150 && y < 170)
                    maxInside = std::max(maxInside, d);
            }
        // Moved by whole pixels, only its edges and glyphs differ, by under half a pixel.
        EXPECT_LT(far, 1500) << far;
        EXPECT_LE(maxInside, 2);
    }
}

// An opaque gradient and the same with one transparent corner: drawn the same way but for the
// corner, the second is never kept (it does not cover its rectangle).
struct OpaquePictures {
    std::string art = tempPath("opaque-art");
    OpaquePictures() {
        fs::create_directories(art);
        const std::string gradient =
            R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">)svg"
            R"svg(<stop offset="0" stop-color="#3a1266"/><stop offset="0.5" stop-color="#ff9be0"/>)svg"
            R"svg(<stop offset="1" stop-color="#150a2e"/></linearGradient></defs>)svg";
        const std::string head =
            R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48" viewBox="0 0 64 48">)svg";
        std::ofstream(art + "/solid.svg")
            << head << gradient
            << R"svg(<rect x="-1" y="-1" width="66" height="50" fill="url(#g)"/></svg>)svg";
        std::ofstream(art + "/holed.svg")
            << head << gradient << R"svg(<path d="M4 -1H65V49H-1V4H4Z" fill="url(#g)"/></svg>)svg";
    }
};

TEST(KeptPictureTest, AnOpaquePictureIsCopiedAsItWouldBeDrawnOverAnythingUnderIt) {
    OpaquePictures pictures;
    struct Case {
        const char* name;
        Rect r;
        Color tint;
        bool kept;  // SDL may leave the last column of a fractional rectangle: drawn as usual
    };
    const Case cases[] = {
        {"whole pixels, untinted", {20, 10, 160, 120}, Color::white(), true},
        {"whole pixels, tinted", {20, 10, 160, 120}, Color::hex(0x8040C0), true},
        {"fractions, tinted", {20.4f, 10.7f, 159.6f, 119.7f}, Color::hex(0x40A0FF), false},
        {"beyond the output, tinted", {0, -40, 320, 240}, Color::hex(0xC08040), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto kept = SdlRenderer::createOffscreen(320, 160, "", error);
        auto fresh = SdlRenderer::createOffscreen(320, 160, "", error);
        ASSERT_TRUE(kept && fresh) << error;
        kept->setArtDir(pictures.art);
        fresh->setArtDir(pictures.art);
        // Under the picture a shape that changes colour, above it a dot that moves: the frames
        // after the first draw the picture again within the dot's old and new places only.
        auto frame = [&](SdlRenderer& r, const char* sprite, int i) {
            r.beginFrame(Color::hex(0x102030));
            r.drawShape(Shape::RoundedRect, {10, 5, 240, 140},
                        i % 2 ? Color{0.9f, 0.2f, 0.1f, 1} : Color{0.1f, 0.8f, 0.3f, 1}, 12.0f);
            EXPECT_TRUE(r.drawSprite(sprite, c.r, c.tint));
            r.drawShape(Shape::Circle, {40.0f + 13.0f * static_cast<float>(i), 30, 24, 24},
                        Color{1, 1, 1, 0.8f});
            r.endFrame();
        };
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            frame(*kept, "solid", i);
            frame(*fresh, "holed", i);
            // The usual drawing, of the picture with the corner, is the reference.
            auto a = snapshot(*kept), b = snapshot(*fresh);
            ASSERT_TRUE(a && b);
            int differ = 0;
            for (int y = 0; y < a->h(); ++y)
                for (int x = 0; x < a->w(); ++x) {
                    if (x < c.r.x + 12 && y < c.r.y + 12) continue;  // near the corner
                    const SDL_Color p = a->at(x, y), q = b->at(x, y);
                    differ += p.r != q.r || p.g != q.g || p.b != q.b;
                }
            EXPECT_EQ(differ, 0);
        }
        EXPECT_EQ(kept->lastFrameStats().keptCopies > 0, c.kept);
        EXPECT_EQ(fresh->cachedKeptCount(), 0u);
    }
}

// With SDL's offscreen video driver a real window (and its event queue) exists without a
// display; only the software renderer works there.
class OffscreenWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        PlatformOptions options;
        options.width = 200;
        options.height = 100;
        std::string error;
        platform = createPlatform(options, error);
        ASSERT_TRUE(platform) << error;
        PlatformEvent drain;
        while (platform->pollEvent(drain)) {
        }
    }
    void TearDown() override {
        platform.reset();
        unsetenv("SDL_VIDEODRIVER");
    }

    std::unique_ptr<Platform> platform;
};

TEST_F(OffscreenWindowTest, DrawsAndSavesScreenshots) {
    EXPECT_EQ(platform->name(), "sdl-window");
    EXPECT_TRUE(platform->realtime());
    Renderer& r = platform->renderer();
    ASSERT_EQ(r.width(), 200);
    r.beginFrame(Color::black());
    r.drawShape(Shape::Circle, {50, 0, 100, 100}, kRed);
    r.endFrame();
    auto pic = snapshot(r);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->at(100, 50).r, 255);
    EXPECT_EQ(pic->at(52, 2).r, 0);
}

TEST_F(OffscreenWindowTest, TranslatesInput) {
    using T = PlatformEvent::Type;
    std::vector<SDL_Event> in;
    auto push = [&](auto fill) {
        SDL_Event e{};
        fill(e);
        in.push_back(e);
    };
    auto mouse = [&](Uint32 type, int x, int y) {
        push([&](SDL_Event& e) {
            e.type = type;
            if (type == SDL_MOUSEMOTION) {
                e.motion.x = x;
                e.motion.y = y;
            } else {
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = x;
                e.button.y = y;
            }
        });
    };
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        push([&](SDL_Event& e) {
            e.type = type;
            e.tfinger.fingerId = id;
            e.tfinger.x = x;
            e.tfinger.y = y;
        });
    };
    auto key = [&](SDL_Keycode sym) {
        push([&](SDL_Event& e) {
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = sym;
        });
    };
    mouse(SDL_MOUSEMOTION, 5, 5);  // hovering: no event
    mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    mouse(SDL_MOUSEMOTION, 11, 21);
    mouse(SDL_MOUSEBUTTONUP, 12, 22);
    finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 91, 0.1f, 0.1f);
    finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 12, 0.0f, 1.0f);  // takes the freed first slot
    key(SDLK_ESCAPE);
    key(SDLK_AC_BACK);
    key(SDLK_a);  // not a key the game reads
    push([](SDL_Event& e) {
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    });
    push([](SDL_Event& e) {
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    });
    push([](SDL_Event& e) {
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_RESTORED;
    });
    push([](SDL_Event& e) { e.type = SDL_QUIT; });
    push([](SDL_Event& e) { e.type = SDL_QUIT; });
    for (auto& e : in) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();

    struct Expected {
        T type;
        int pointerId = 0;
        Vec2 position;
        Key key = Key::Unknown;
    };
    const std::vector<Expected> expected = {
        {T::PointerDown, 0, {10, 20}},
        {T::PointerMove, 0, {11, 21}},
        {T::PointerUp, 0, {12, 22}},
        {T::PointerDown, 1, {100, 25}},
        {T::PointerDown, 2, {20, 10}},
        {T::PointerUp, 1, {100, 50}},
        {T::PointerDown, 1, {0, 100}},
        {T::KeyDown, 0, {}, Key::Escape},
        {T::KeyDown, 0, {}, Key::Back},
        {T::Background},
        {T::Foreground},
        {T::Quit},
    };
    std::vector<PlatformEvent> out;
    PlatformEvent e;
    while (platform->pollEvent(e)) out.push_back(e);
    ASSERT_EQ(out.size(), expected.size());
    for (size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].type, expected[i].type);
        EXPECT_EQ(out[i].pointerId, expected[i].pointerId);
        EXPECT_EQ(out[i].position, expected[i].position);
        EXPECT_EQ(out[i].key, expected[i].key);
    }
}

}  // namespace
}  // namespace engine
