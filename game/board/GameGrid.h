#pragma once
// The board: lays a level out as a grid of cell views, feeds pointer input to the line rules
// (LineModel), paints the lines into the views after every change, lights the dots of lines
// whose two ends show connected, keeps the counters and the undo button, and calls out only
// through its hooks (BoardHooks): the completion, the sounds, a hint used, undo and reset.
//
// Sections: configuration; set-up; input; hint, undo, reset; painting; state.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"
#include "engine/ui/Input.h"
#include "game/board/BoardHooks.h"
#include "game/board/GridCell.h"
#include "game/board/LineModel.h"
#include "game/board/LinePalette.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace lumo {

class GameGrid : public engine::SoleInstance<GameGrid>,
                 public engine::PointerHandler,
                 private LinePainter {
  public:
    /// Every call the board makes outward; wired where the scene is built.
    BoardHooks hooks;

    // --- configuration (set in the scene) ----------------------------------------------------
    /// Line colours by line index (modulo their number).
    std::vector<engine::Color> lineColors = DefaultLineColors();
    /// Dot marks by line index (modulo their number); empty: plain dots.
    std::vector<DotMark> lineMarks = DefaultLineMarks();
    engine::Ref<engine::Text> moveAmountText;
    engine::Ref<engine::Text> lineAmountText;
    engine::Ref<engine::Text> fillAmountText;
    engine::Ref<engine::Button> undoButton;
    /// Number of views the pool starts with.
    static constexpr int kInitialPoolSize = 9;
    /// The outline around the open cells and the grid line between two, in the board's units:
    /// one width for every board whatever its cell size, drawn in whole output pixels. The cells
    /// take the board's area less the outline's band on each side.
    static constexpr float kFrameWidth = 10.0f;
    static constexpr float kGridLineWidth = 3.0f;

    /// Becomes `instance` and creates the view pool and the cursor marker.
    void Initialize();
    /// Keeps the grid's corner on a whole output pixel while the screen moves.
    void update(float) override { SnapToPixels(); }
    void onDestroy() override;

    // --- set-up ------------------------------------------------------------------------------
    /// Builds the board for `level` and restores `record` (both must outlive their use here).
    /// False, with an empty board and a log line, when the level cannot be set up.
    bool SetupLevel(LevelData& level, LevelSaveData& record);

    // --- input -------------------------------------------------------------------------------
    void OnPointerDown(const engine::PointerEvent& pointer);
    void OnDrag(const engine::PointerEvent& pointer);
    void OnPointerUp(const engine::PointerEvent& pointer);
    void onPointerDown(const engine::PointerEvent& e) override { OnPointerDown(e); }
    void onPointerMove(const engine::PointerEvent& e) override { OnDrag(e); }
    void onPointerUp(const engine::PointerEvent& e) override { OnPointerUp(e); }
    /// A pointer taken away (its receiver went away) ends the gesture like a release.
    void onPointerCancel(const engine::PointerEvent& e) override { OnPointerUp(e); }
    bool raycastTarget() const override { return true; }

    /// The board cell under a canvas position, or nullopt off the board.
    std::optional<CellPos> PointerToCell(engine::Vec2 canvasPosition) const;
    /// The canvas position of a cell's centre (cells off the board extend the grid).
    engine::Vec2 CellCenter(const CellPos& cell) const;

    // --- hint, undo, reset (ignored while a gesture runs) ----------------------------------
    void ShowHint();
    void UndoLastMove();
    void ResetBoard();
    /// Lights the dots of every connected line.
    void CheckLightBall();
    /// The win's flash: a wave of light runs across the board from its top-left corner.
    void CelebrateWin();

    // --- painting ----------------------------------------------------------------------------
    void DrawLines() { model_.DrawLines(); }
    engine::Color GetLineColor(int lineIndex) const;
    DotMark GetLineMark(int lineIndex) const;
    /// The letter of a line in colour-blind mode: A to Z, then a to z, then numbers from 53.
    static std::string LineLabel(int lineIndex);
    /// Turns the dots' letters on or off and repaints.
    void SetDotLabels(bool on);
    bool dotLabels() const { return dotLabels_; }
    /// Moves the cursor marker to the pointer's canvas position.
    void PositionCursor(engine::Vec2 screenPosition);

    // --- state -------------------------------------------------------------------------------
    const LineModel& model() const { return model_; }
    int GetConnectedLinesNum() const { return model_.GetConnectedLinesNum(); }
    std::vector<std::vector<CellPos>> GetPlacedLineSegmentCellPositions() const {
        return model_.GetPlacedLineSegmentCellPositions();
    }
    const std::vector<PlacedLine>& placedLines() const { return model_.placedLines(); }
    bool isPointerActive() const { return model_.isPointerActive(); }
    /// One board position: its view and the line cell the last painting placed there.
    struct Cell {
        GridCell* gridCell = nullptr;
        int lineIndex = -1;  ///< -1: no line
        bool isEnd = false;  ///< the line cell is a dot
    };
    /// The board's cells, [row][col].
    std::vector<std::vector<Cell>> GetCells() const;
    /// The view of a board cell, or null off the board.
    GridCell* CellView(const CellPos& cell) const;
    float currentCellSize() const { return currentCellSize_; }
    /// Counter texts as last shown.
    const std::string& MovesText() const { return movesText_; }
    const std::string& LinesText() const { return linesText_; }
    const std::string& FillText() const { return fillText_; }
    /// Whether the last completion check showed the fill tip.
    bool IsFillTipShown() const { return fillTipShown_; }
    /// Whether the undo button is enabled.
    bool IsUndoEnabled() const { return undoEnabled_; }
    /// The cursor marker.
    engine::GameObject* Cursor() const { return cursor_; }
    /// Views showing a connected dot (the connect check's partners).
    const std::vector<GridCell*>& EndDirectionViews() const { return endDirectionViews_; }

  private:
    // LinePainter
    void BeginPaint() override;
    void PaintDot(const CellPos& pos, int lineIndex, ConnectedDirection direction,
                  bool placed) override;
    void PaintSegment(const CellPos& pos, int lineIndex, bool cut, bool top, bool bottom, bool left,
                      bool right, bool placed) override;
    void EndPaint() override;

    // The grid position (row, column) under a canvas position, on the board or off it.
    CellPos GridPosition(engine::Vec2 canvasPosition) const;
    GridCell* TakeView();
    void ReturnViews();
    std::optional<CellPos> GuideStart() const;
    /// The completion check's effects; true when the level is complete.
    bool CheckLevelComplete();
    void HideFillTip();
    // Moves the cells by less than a pixel so that the grid's corner lies on a pixel, and lays
    // them out anew when the pixels of a board unit change.
    void SnapToPixels();
    // Puts every cell's edges on whole output pixels (`pixels`: output pixels per board unit,
    // across and down) and sizes the outline and grid lines in whole pixels.
    void LayOutCells(engine::Vec2 pixels);
    void AfterChange(bool checkCompletion);
    void UpdateMoveCounter();
    void UpdateLineAndFillCounters();
    void SetUndoEnabled(bool enabled);
    void HideDotMarksOfOpenLines(bool lights, bool hints);
    /// After a view's pieces change: a view showing a connected dot lights up with every view
    /// of its colour that shows one too, and joins the partners; any other view leaves them.
    void ConnectCheck(GridCell& view);
    void LeaveEndList(GridCell& view);

    LineModel model_;
    engine::GameObject* cellRoot_ = nullptr;
    engine::GameObject* cursor_ = nullptr;
    // The cursor's disc, once for the pointer's cell and each of its eight neighbours.
    struct CursorPiece {
        engine::GameObject* clip = nullptr;
        engine::GameObject* disc = nullptr;
        engine::Image* image = nullptr;
    };
    std::array<CursorPiece, 9> cursorPieces_{};
    std::vector<GridCell*> pool_;
    std::vector<GridCell*> views_;  // the current level's views, row-major
    std::vector<GridCell*> endDirectionViews_;
    float currentCellSize_ = 0.0f;
    // Pixels per board unit of the last layout; zero: lay out at the next snap.
    engine::Vec2 laidOutPixels_{};
    std::string movesText_;
    std::string linesText_;
    std::string fillText_;
    bool fillTipShown_ = false;
    bool undoEnabled_ = false;
    bool dotLabels_ = false;
};

}  // namespace lumo
