// The board drawn by the software renderer at several window sizes: its static look is one
// cached layer drawn when a level is set up and reused while lines are drawn, lines leave no gap
// between neighbouring pieces, and round shapes have smooth edges.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/lumo/BoardWiring.h"
#include "engine/core/Engine.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "game/board/GameGrid.h"
#include "game/board/LumoAudio.h"
#include "sdk/rewards/LumoGameUtils.h"
#include "tests/game/BoardFixtures.h"

namespace lumo::test {
namespace {

// A board drawn offscreen at `width` x `height` pixels.
class DrawnBoard {
  public:
    DrawnBoard(int width, int height) {
        engine::EngineOptions options;
        options.headless = true;
        options.needPicture = true;
        options.seed = 7;
        options.windowWidth = width;
        options.windowHeight = height;
        std::string error;
        engine_ = engine::Engine::create(options, error);
        if (!engine_) {
            ADD_FAILURE() << error;
            return;
        }
        renderer = dynamic_cast<engine::SdlRenderer*>(&engine_->renderer());
        LumoGameUtils::SetLevelPlayingOverride(1);
        engine::GameObject& root = engine_->sceneRoot();
        auto* audio = root.addChild("Audio")->addComponent<LumoAudio>();
        engine::GameObject* area = root.addChild("Board");
        area->rect().setSize({1000, 1000});
        grid = area->addComponent<GameGrid>();
        grid->Initialize();
        grid->hooks = MakeBoardHooks(audio, nullptr);
        engine_->step();
    }
    ~DrawnBoard() { LumoGameUtils::SetLevelPlayingOverride(std::nullopt); }

    bool Load(const std::string& text) {
        level_ = std::make_unique<LevelData>(engine::TextAsset::fromText(text), "pack", 0);
        record_ = std::make_unique<LevelSaveData>();
        return grid->SetupLevel(*level_, *record_);
    }
    // Runs `count` frames and adds up the layer pictures drawn in them.
    int Frames(int count) {
        int renders = 0;
        for (int i = 0; i < count; ++i) {
            engine_->step();
            renders += renderer->lastFrameStats().layerRenders;
        }
        return renders;
    }
    void Pointer(engine::PointerPhase phase, int row, int col) {
        engine_->input().injectPointer(phase, 1, grid->CellCenter(CellPos(row, col)));
    }
    // The centre of a cell in output pixels.
    SDL_Point PixelOf(int row, int col) const {
        const engine::Vec2 p = engine_->canvas().canvasToPixel(
            grid->CellCenter(CellPos(row, col)), renderer->width(), renderer->height());
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }
    // The last finished frame as RGBA.
    SDL_Surface* Picture() {
        const std::string path = (std::filesystem::path(testing::TempDir()) /
                                  ("lumo_board_" + std::to_string(::getpid()) + ".png"))
                                     .string();
        std::string error;
        if (!engine_->saveScreenshot(path, error)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return nullptr;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        return rgba;
    }

    engine::SdlRenderer* renderer = nullptr;
    GameGrid* grid = nullptr;

  private:
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<LevelData> level_;
    std::unique_ptr<LevelSaveData> record_;
};

SDL_Color At(SDL_Surface* s, int x, int y) {
    const Uint32 px = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    SDL_Color c;
    SDL_GetRGBA(px, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

int Distance(SDL_Color a, engine::Color b) {
    auto d = [](Uint8 v, float f) { return std::abs(int(v) - int(std::lround(f * 255.0f))); };
    return std::max({d(a.r, b.r), d(a.g, b.g), d(a.b, b.b)});
}

// Seven columns and five rows: cells of fractional pixel sizes at every window size below. Line
// 0 runs along row 1 from column 0 to 6; line 1 down column 3 from row 2 to row 4.
std::string Board7x5() {
    return LevelText(5, 7, Open(5, 7),
                     {{1, 0, 1, 1, 1, 2, 1, 3, 1, 4, 1, 5, 1, 6},
                      {2, 3, 3, 3, 4, 3},
                      {0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6},
                      {2, 0, 3, 0, 4, 0, 4, 1, 4, 2, 3, 2, 3, 1, 2, 1, 2, 2},
                      {2, 4, 2, 5, 2, 6, 3, 6, 4, 6, 4, 5, 4, 4, 3, 4, 3, 5}});
}

TEST(BoardDrawing, TheStaticLookIsDrawnOnceAndReusedWhileLinesAreDrawn) {
    DrawnBoard board(540, 960);
    ASSERT_TRUE(board.renderer);
    ASSERT_TRUE(board.Load(Board7x5()));
    EXPECT_EQ(board.Frames(1), 1);  // set up: the layer is drawn
    EXPECT_EQ(board.Frames(30), 0);
    EXPECT_EQ(board.renderer->cachedLayerCount(), 1u);

    // Drawing a line changes lines, dots and lights, not the cells' look.
    board.Pointer(engine::PointerPhase::Down, 1, 0);
    int renders = board.Frames(1);
    for (int col = 1; col <= 6; ++col) {
        board.Pointer(engine::PointerPhase::Move, 1, col);
        renders += board.Frames(2);
    }
    board.Pointer(engine::PointerPhase::Up, 1, 6);
    renders += board.Frames(60);
    EXPECT_EQ(renders, 0);
    // An idle board draws nothing at all.
    board.Frames(1);
    EXPECT_EQ(board.renderer->lastFrameStats().dirtyRects, 0);

    // Another level has another look: drawn anew once.
    ASSERT_TRUE(board.Load(
        LevelText(3, 3, Open(3, 3), {{0, 0, 0, 1, 0, 2, 1, 2, 1, 1, 1, 0, 2, 0, 2, 1, 2, 2}})));
    EXPECT_EQ(board.Frames(10), 1);
}

class BoardAtSize : public testing::TestWithParam<std::pair<int, int>> {};

// A joined line is one unbroken band of its colour from dot to dot, and dots have smooth edges,
// whatever the window's size.
TEST_P(BoardAtSize, LinesLeaveNoGapBetweenPiecesAndDotsAreSmooth) {
    const auto [w, h] = GetParam();
    DrawnBoard board(w, h);
    ASSERT_TRUE(board.renderer);
    ASSERT_TRUE(board.Load(Board7x5()));
    board.Frames(1);
    board.Pointer(engine::PointerPhase::Down, 1, 0);
    board.Frames(1);
    for (int col = 1; col <= 6; ++col) {
        board.Pointer(engine::PointerPhase::Move, 1, col);
        board.Frames(1);
    }
    board.Pointer(engine::PointerPhase::Up, 1, 6);
    board.Pointer(engine::PointerPhase::Down, 2, 3);
    board.Frames(1);
    board.Pointer(engine::PointerPhase::Move, 3, 3);
    board.Frames(1);
    board.Pointer(engine::PointerPhase::Move, 4, 3);
    board.Frames(1);
    board.Pointer(engine::PointerPhase::Up, 4, 3);
    board.Frames(90);  // the lights' flashes are over

    const engine::Color across = board.grid->CellView(CellPos(1, 3))->activeColor();
    const engine::Color down = board.grid->CellView(CellPos(3, 3))->activeColor();
    SDL_Surface* pic = board.Picture();
    ASSERT_TRUE(pic);
    const SDL_Point left = board.PixelOf(1, 0), right = board.PixelOf(1, 6);
    for (int x = left.x; x <= right.x; ++x)
        EXPECT_LE(Distance(At(pic, x, left.y), across), 3)
            << "gap in the row line at " << x << "," << left.y << " (" << w << "x" << h << ")";
    const SDL_Point top = board.PixelOf(2, 3), bottom = board.PixelOf(4, 3);
    for (int y = top.y; y <= bottom.y; ++y)
        EXPECT_LE(Distance(At(pic, top.x, y), down), 3)
            << "gap in the column line at " << top.x << "," << y << " (" << w << "x" << h << ")";

    // Rightwards out of the dot at (0, 0), on a few rows: from its colour, through partly
    // covered pixels, to the cell's background a few pixels further.
    const engine::Color dot = board.grid->CellView(CellPos(0, 0))->activeColor();
    const SDL_Point centre = board.PixelOf(0, 0);
    int partial = 0;
    for (int row = centre.y; row < centre.y + 6; ++row) {
        int edge = 0;
        while (edge < 200 && Distance(At(pic, centre.x + edge, row), dot) <= 3) ++edge;
        ASSERT_GT(edge, 2);
        const SDL_Color back = At(pic, centre.x + edge + 3, row);
        const engine::Color background{back.r / 255.0f, back.g / 255.0f, back.b / 255.0f, 1.0f};
        const SDL_Color c = At(pic, centre.x + edge, row);
        partial += Distance(c, dot) > 3 && Distance(c, background) > 3;
    }
    EXPECT_GE(partial, 3) << "hard dot edge at " << w << "x" << h;
    SDL_FreeSurface(pic);
}

INSTANTIATE_TEST_SUITE_P(Windows, BoardAtSize,
                         testing::Values(std::pair{540, 960}, std::pair{601, 1013},
                                         std::pair{777, 1280}, std::pair{1080, 1920}));

}  // namespace
}  // namespace lumo::test
