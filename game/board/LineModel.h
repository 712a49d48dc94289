#pragma once
// The rules of the board without any view: the lines of a level, drawing them with one pointer
// (the extension walk, backtracking, trimming), the cuts a drawn line makes in the lines it
// crosses, release with move counting and the one-step undo, hints, reset, the completion check
// and the counter texts. GameGrid wires pointer input and the cell views to it; tests drive it
// directly with board cells.
//
// Sections: cells and painting; set-up; pointer input; hint, undo, reset; state and counters.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/board/ConnectedDirection.h"
#include "game/board/LevelSaveData.h"
#include "game/board/PlacedLine.h"
#include "game/levels/CellPos.h"
#include "game/levels/LevelData.h"

namespace lumo {

/// The gesture state of the board.
enum class DrawState : int {
    None = 0,      // no gesture
    Active = 1,    // a line is being drawn
    Disabled = 2,  // the gesture began on an empty cell and does nothing
};

/// Receives the board's painting (DrawLines) cell by cell, in painting order.
class LinePainter {
  public:
    virtual ~LinePainter() = default;
    /// Painting starts: every cell loses its line pieces and its placed background.
    virtual void BeginPaint() = 0;
    /// The dot of line `lineIndex` at `pos`, connected towards `direction` (None: no
    /// connection); `placed` asks for the faint background.
    virtual void PaintDot(const CellPos& pos, int lineIndex, ConnectedDirection direction,
                          bool placed) = 0;
    /// A drawn cell at `pos`. A `cut` cell shows no piece; otherwise the flags name the sides
    /// its piece connects to. `placed` asks for the faint background in either case.
    virtual void PaintSegment(const CellPos& pos, int lineIndex, bool cut, bool top, bool bottom,
                              bool left, bool right, bool placed) = 0;
    /// Painting is done.
    virtual void EndPaint() = 0;
};

class LineModel {
  public:
    /// Largest board side the board sets up; a bigger level fails set-up.
    static constexpr int kMaxBoardSide = 40;

    /// One board position: its kind and the line cell the last painting placed there.
    struct Cell {
        int kind = CELL_OPEN;
        /// Line of the cell's occupant, -1 when the cell holds no line.
        int lineIndex = -1;
        /// The occupant is a dot.
        bool isEnd = false;
        bool HoldsLine() const { return lineIndex >= 0; }
    };

    /// Result of the completion check.
    enum class Completion {
        LinesOpen,     // some line is not connected
        BoardNotFull,  // every line connected, some open cell empty: the fill tip shows
        Complete,
    };

    /// What a pointer down did.
    struct DownResult {
        bool accepted = false;       ///< the gesture began (false: ignored)
        bool lineActivated = false;  ///< a line became the active line
    };

    /// What a release did.
    struct UpResult {
        bool handled = false;      ///< the release belonged to the drawing pointer
        bool drewLine = false;     ///< a line was active: cuts, record and painting were updated
        bool lineChanged = false;  ///< the active line differs from the record (a new undo step)
    };

    // --- calls out during a gesture; each starts as a do-nothing callback --------------------
    /// The drawn path stepped onto a drawn cell of line i.
    std::function<void(int)> onLineBroken = [](int) {};
    /// Line i has cut marks after a step.
    std::function<void(int)> onCutMarksAdded = [](int) {};
    /// Line i has no cut marks after a step.
    std::function<void(int)> onCutMarksRemoved = [](int) {};

    /// Receives every painting from now on; null paints only the model's own cells.
    void SetPainter(LinePainter* painter) { painter_ = painter; }

    // --- set-up ------------------------------------------------------------------------------
    /// Why `level` cannot be set up (a board side outside 1 to kMaxBoardSide, or a rule of a
    /// playable level broken, see LevelRules), or nullopt when it can.
    static std::optional<std::string> CheckLevel(const LevelData& level);
    /// Builds the board for `level` and restores `record` (which the board keeps updating; both
    /// must outlive the board's use of them). A record that does not fit the level is replaced
    /// by a fresh one. Returns false, with `error` set and an empty board, when the level cannot
    /// be set up.
    bool SetupLevel(LevelData& level, LevelSaveData& record, std::string& error);
    /// True once a level is set up.
    bool HasLevel() const { return level_ != nullptr; }
    /// Empties the board (no level).
    void Unload();

    // --- pointer input (cells: nullopt is a pointer off the board) -------------------------
    /// Pointer down. `guideStart` is set in the guide level: only a press there is accepted.
    DownResult PointerDown(int pointerId, std::optional<CellPos> cell,
                           std::optional<CellPos> guideStart = std::nullopt);
    /// Pointer drag. In the guide level a drag is followed only within `guideStart`'s row.
    /// Returns false when the event was ignored.
    bool PointerMove(int pointerId, std::optional<CellPos> cell,
                     std::optional<CellPos> guideStart = std::nullopt);
    /// Pointer release: applies the cuts, updates the record, the move count and the undo
    /// snapshot, connects lines and repaints.
    UpResult PointerUp(int pointerId);

    // --- hint, undo, reset (ignored while a gesture runs) -----------------------------------
    /// Lays a line along its solution (an unconnected one when there is any, chosen with
    /// `random`), cutting what it crosses; counts a move. Returns the line, or -1 when ignored.
    int ShowHint(engine::Random& random);
    /// Restores the undo snapshot. False when ignored or there is nothing to undo.
    bool UndoLastMove();
    /// Clears every line; moves become the number of hints taken. False when ignored.
    bool ResetBoard();

    /// The completion check (no side effects; the board acts on the result).
    Completion CheckLevelComplete() const;
    /// Number of connected lines.
    int GetConnectedLinesNum() const;
    /// Per line its element positions in order (the record's placedLineSegments form).
    std::vector<std::vector<CellPos>> GetPlacedLineSegmentCellPositions() const;
    /// Repaints: recomputes every cell's occupant and hands the pieces to the painter.
    void DrawLines();

    // --- state -------------------------------------------------------------------------------
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    bool OnBoard(const CellPos& p) const {
        return p.row >= 0 && p.col >= 0 && p.row < rows_ && p.col < cols_;
    }
    const Cell& cell(const CellPos& p) const { return grid_[Index(p)]; }
    const std::vector<PlacedLine>& placedLines() const { return placedLines_; }
    bool isPointerActive() const { return isPointerActive_; }
    int activePointerId() const { return activePointerId_; }
    DrawState drawState() const { return drawState_; }
    int activeLineIndex() const { return activeLineIndex_; }
    int lastChangedLineIndex() const { return lastChangedLineIndex_; }
    const std::optional<CellPos>& lastCellPos() const { return lastCellPos_; }
    /// The level's fill total: cells the solution lines cover between their dots.
    int totalBlankCells() const { return totalBlankCells_; }
    LevelData* currentLevelData() const { return level_; }
    LevelSaveData* currentLevelSaveData() const { return record_; }
    /// Whether the level holds an undo snapshot (the undo button is enabled exactly then).
    bool CanUndo() const { return level_ && level_->undoPlacedLineSegments.has_value(); }
    /// Positions of the drawn cells marked cut, line by line.
    std::vector<CellPos> CutCells() const;

    // --- counters ----------------------------------------------------------------------------
    int NumMoves() const { return record_ ? record_->numMoves : 0; }
    /// The move count as a decimal number.
    std::string MovesText() const;
    /// Connected lines "/" all lines, e.g. "3/7".
    std::string LinesText() const;
    /// The fill percentage of the drawn cells against the fill total.
    std::string FillText() const;
    /// 100 x drawn / total shown rounded up while it is at most 99 and down above, then "%";
    /// a total of 0 shows "100%".
    static std::string FillPercentText(int drawn, int total);

    /// Whether two position lists are the same line (equal, or equal reversed).
    static bool SameLine(const std::vector<CellPos>& a, const std::vector<CellPos>& b);

  private:
    int Index(const CellPos& p) const { return p.row * cols_ + p.col; }
    Cell& cellAt(const CellPos& p) { return grid_[Index(p)]; }
    bool IsDot(const CellPos& p) const { return isDot_[Index(p)] != 0; }
    bool FitsLevel(const std::vector<std::vector<CellPos>>& lines) const;
    void CreateLineCells(const std::vector<std::vector<CellPos>>& lines);
    void HandlePosition(std::optional<CellPos> cell);
    void StartGesture(const CellPos& p);
    void ExtendActiveLine(const CellPos& t);
    bool StepAllowed(const CellPos& q) const;
    void ClearUnconnectedOrShortestPath(PlacedLine& line, int index, bool clearLineCellAlso);
    void EmptyCell(const CellPos& p, int lineIndex);
    void UpdateCuts();
    void ApplyCuts();
    void UpdateConnections();
    void ResetGesture();
    void DrawLine(int lineIndex);
    ConnectedDirection TowardsElement(const PlacedLine& line, int from, int to) const;

    LevelData* level_ = nullptr;
    LevelSaveData* record_ = nullptr;
    LinePainter* painter_ = nullptr;
    int rows_ = 0;
    int cols_ = 0;
    std::vector<Cell> grid_;
    std::vector<uint8_t> isDot_;
    std::vector<uint8_t> activeMask_;  // scratch: cells of the active line during the cut scan
    std::vector<PlacedLine> placedLines_;
    int totalBlankCells_ = 0;
    bool isPointerActive_ = false;
    int activePointerId_ = -1;
    DrawState drawState_ = DrawState::None;
    int lastChangedLineIndex_ = -1;
    int activeLineIndex_ = -1;
    std::optional<CellPos> lastCellPos_;
};

}  // namespace lumo
