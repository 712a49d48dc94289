// The board drawn by the software renderer at several window sizes: its static look is one
// cached layer drawn when a level is set up and reused while lines are drawn, lines leave no gap
// between neighbouring pieces, round shapes have smooth edges, and one outline of one width runs
// unbroken around every board with every effect inside it.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/lumo/BoardWiring.h"
#include "engine/core/Engine.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "game/board/GameGrid.h"
#include "game/board/LumoAudio.h"
#include "sdk/rewards/LumoGameUtils.h"
#include "tests/game/BoardFixtures.h"

namespace lumo::test {
namespace {

// A board drawn offscreen at `width` x `height` pixels, in an area of `area` units square.
class DrawnBoard {
  public:
    DrawnBoard(int width, int height, float area = 1000.0f) {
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
        engine::GameObject* board = root.addChild("Board");
        board->rect().setSize({area, area});
        grid = board->addComponent<GameGrid>();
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
    void PointerAt(engine::PointerPhase phase, engine::Vec2 canvasPosition) {
        engine_->input().injectPointer(phase, 1, canvasPosition);
    }
    // A cell's rectangle in output pixels, as the board's geometry places it (the drawing may
    // put its edges up to half a pixel away, on whole pixels).
    engine::Rect PixelRect(int row, int col) const {
        const float half = grid->currentCellSize() / 2.0f;
        const engine::Vec2 centre = grid->CellCenter(CellPos(row, col));
        return engine_->canvas().toPixels({centre.x - half, centre.y - half, 2 * half, 2 * half},
                                          renderer->width(), renderer->height());
    }
    float PixelsPerUnit() const {
        return engine_->canvas().pixelsPerUnit(renderer->width(), renderer->height());
    }
    engine::Color ClearColor() const { return engine_->canvas().clearColor; }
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

// A board of `rows` x `cols` whose cells at `blanks` ("r,c r,c") are blank: one line along every
// run of two or more open cells of a row, so that hints tint every edge cell and light its dots.
std::string ShapedBoard(int rows, int cols, const std::string& blanks) {
    auto cells = Open(rows, cols);
    for (const CellPos& p : Cells(blanks)) cells[p.row][p.col] = 2;
    std::vector<std::vector<int>> lines;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols;) {
            int end = c;
            while (end < cols && cells[r][end] == 0) ++end;
            if (end - c >= 2) {
                lines.emplace_back();
                for (int k = c; k < end; ++k) lines.back().insert(lines.back().end(), {r, k});
            }
            c = std::max(end, c + 1);
        }
    return LevelText(rows, cols, cells, lines);
}

struct FrameCase {
    const char* name;
    int width, height;
    float area;
    int rows, cols;
    const char* blanks;
    CellPos pressed;      // a dot next to the outline, pressed to show the cursor marker
    engine::Vec2 offset;  // where on the dot, in cells from its centre (y up)
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class BoardFrame : public testing::TestWithParam<FrameCase> {};

// Every pixel of the picture, by its distance d from the open cells (the largest of the
// distances across and down, so corners are square): within a cell, no outline colour (no
// notch or corner piece reaching in); at 1 < d < T - 1, with T the outline's width, outline
// colour only (no seam of grid or background, no tint, light or cursor over it); beyond T + 1,
// the bare background (nothing spills out of the frame). The margins of a pixel hold the
// half-pixel by which the drawing may put an edge on a whole pixel.
void ExpectOneUnbrokenFrame(DrawnBoard& board, int rows, int cols, const FrameCase& c,
                            const char* moment) {
    SDL_Surface* pic = board.Picture();
    ASSERT_TRUE(pic);
    const engine::Color outline =
        board.grid->CellView(c.pressed)->Part("topBorder")->getComponent<engine::Image>()->color;
    const engine::Color clear = board.ClearColor();
    const float frame = GameGrid::kFrameWidth * board.PixelsPerUnit();
    // The open cells' rectangles, [row][col]; an empty one for a blank cell.
    std::vector<std::vector<engine::Rect>> cells(rows, std::vector<engine::Rect>(cols));
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < cols; ++k)
            if (board.grid->CellView(CellPos(r, k))->IsOpen()) cells[r][k] = board.PixelRect(r, k);
    const engine::Rect first = board.PixelRect(0, 0);
    // Distance of a point from the open cells; 0 inside one.
    auto distance = [&](float x, float y) {
        const int col = static_cast<int>(std::floor((x - first.x) / first.w));
        const int row = static_cast<int>(std::floor((y - first.y) / first.h));
        float d = 1e9f;
        for (int r = std::max(row - 1, 0); r <= std::min(row + 1, rows - 1); ++r)
            for (int k = std::max(col - 1, 0); k <= std::min(col + 1, cols - 1); ++k) {
                const engine::Rect& box = cells[r][k];
                if (box.w <= 0.0f) continue;
                const float dx = std::max({box.x - x, 0.0f, x - box.x - box.w});
                const float dy = std::max({box.y - y, 0.0f, y - box.y - box.h});
                d = std::min(d, std::max(dx, dy));
            }
        return d;
    };
    auto deepInside = [&](float x, float y) {
        for (const float dx : {-1.5f, 1.5f})
            for (const float dy : {-1.5f, 1.5f})
                if (distance(x + dx, y + dy) > 0.0f) return false;
        return true;
    };
    int notch = 0, broken = 0, spilled = 0;
    for (int y = 0; y < pic->h; ++y)
        for (int x = 0; x < pic->w; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float d = distance(px, py);
            const SDL_Color got = At(pic, x, y);
            if (d == 0.0f) {
                if (deepInside(px, py) && Distance(got, outline) <= 3 && notch++ < 3)
                    ADD_FAILURE() << "outline colour inside a cell at " << x << "," << y;
            } else if (d > 1.0f && d < frame - 1.0f) {
                if (Distance(got, outline) > 3 && broken++ < 3)
                    ADD_FAILURE() << "the outline is broken at " << x << "," << y;
            } else if (d > frame + 1.0f) {
                if (Distance(got, clear) > 3 && spilled++ < 3)
                    ADD_FAILURE() << "drawn outside the outline at " << x << "," << y;
            }
        }
    EXPECT_EQ(notch + broken + spilled, 0)
        << c.name << ", " << moment << ": " << notch << " notch, " << broken << " broken outline, "
        << spilled << " spilled pixels";
    SDL_FreeSurface(pic);
}

TEST_P(BoardFrame, OneOutlineOfOneWidthRunsUnbrokenAroundTheCellsWithEveryEffectInside) {
    const FrameCase& c = GetParam();
    DrawnBoard board(c.width, c.height, c.area);
    ASSERT_TRUE(board.renderer);
    ASSERT_TRUE(board.Load(ShapedBoard(c.rows, c.cols, c.blanks)));
    board.Frames(1);
    // Every line by hints: every open cell tinted, every dot lit, its flash at its brightest.
    for (size_t k = 0; k < board.grid->placedLines().size(); ++k) board.grid->ShowHint();
    board.Frames(7);
    ExpectOneUnbrokenFrame(board, c.rows, c.cols, c, "lights flashing");
    // A press on a dot by the outline or a hole: the cursor marker, 1.6 cells wide, reaching
    // over it, and the dot's pulse.
    board.PointerAt(engine::PointerPhase::Down,
                    board.grid->CellCenter(c.pressed) + c.offset * board.grid->currentCellSize());
    board.Frames(8);
    ASSERT_TRUE(board.grid->Cursor()->activeSelf());
    ExpectOneUnbrokenFrame(board, c.rows, c.cols, c, "cursor shown");
}

// Cell sizes with and without fractions of a pixel: the guide's 4 x 4 at half a pixel (130.5) at
// 540 x 960, and boards with holes and notched corners at other windows.
INSTANTIATE_TEST_SUITE_P(
    Boards, BoardFrame,
    testing::Values(
        // The cursor over the left outline, on three cells of the first column and their
        // neighbours.
        FrameCase{"guide_4x4_130_5px_at_540x960", 540, 960, 1064, 4, 4, "", {1, 0}, {0.3f, 0.0f}},
        // Over the hole at (2,2), from the dot right of it.
        FrameCase{
            "holes_5x5_104_8px_at_540x960", 540, 960, 1068, 5, 5, "2,2 0,4", {2, 3}, {-0.4f, 0.4f}},
        // Into the notched corner above and left of the dot.
        FrameCase{"shaped_7x7_at_601x1013",
                  601,
                  1013,
                  1068,
                  7,
                  7,
                  "0,0 0,1 1,0 3,3 3,4 6,6 5,6 6,2",
                  {0, 2},
                  {-0.4f, 0.4f}},
        FrameCase{"shaped_14x14_at_1080x2400",
                  1080,
                  2400,
                  1068,
                  14,
                  14,
                  "0,0 0,1 0,2 1,0 1,1 2,0 6,6 6,7 7,6 13,13 13,12 12,13 13,0 9,9",
                  {0, 3},
                  {-0.4f, 0.4f}}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lumo::test
