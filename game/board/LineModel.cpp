/*
 * Keeps the lines of a puzzle board and changes them by pointer input, hints, undo and reset. Each
 * entry of placedLines_ lists its cells from start dot to target dot; grid_ says which line holds
 * a cell, and DrawLines rebuilds that from the lines. During a gesture one line is active and
 * grows or shrinks, while the lines it crosses are only marked as cut. PointerUp makes the cuts
 * real and updates the saved record and the undo snapshot. SetupLevel has to succeed before the
 * other calls have a level to work on.
 */
#include "game/board/LineModel.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "game/levels/LevelRules.h"

namespace lumo {
namespace {

// Yields -1, 0 or 1, the step that moves a coordinate one cell towards its target.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

}  // namespace

// --- set-up ----------------------------------------------------------------------------------

std::optional<std::string> LineModel::CheckLevel(const LevelData& level) {
    const int rows = level.GridRows();
    const int cols = level.GridCols();
    if (rows < 1 || cols < 1 || rows > kMaxBoardSide || cols > kMaxBoardSide)
        return "board size " + std::to_string(rows) + "x" + std::to_string(cols) +
               " is not between 1x1 and " + std::to_string(kMaxBoardSide) + "x" +
               std::to_string(kMaxBoardSide);
    return LevelRules::CheckAll(level.File(), LevelRules::Scope::Playable);
}

void LineModel::Unload() {
    level_ = nullptr;
    record_ = nullptr;
    rows_ = cols_ = 0;
    grid_.clear();
    isDot_.clear();
    activeMask_.clear();
    placedLines_.clear();
    totalBlankCells_ = 0;
    lastChangedLineIndex_ = -1;
    ResetGesture();
}

// Keeps level and record by pointer, so the caller must keep both alive until Unload or the next
// SetupLevel. The old level is dropped first, so after a failure the model is empty and error
// holds the reason.
bool LineModel::SetupLevel(LevelData& level, LevelSaveData& record, std::string& error) {
    Unload();
    if (auto why = CheckLevel(level)) {
        error = *why;
        engine::log().error("level {} of pack {} cannot be set up: {}", level.LevelIndex(),
                            level.PackId(), error);
        return false;
    }
    level_ = &level;
    record_ = &record;
    rows_ = level.GridRows();
    cols_ = level.GridCols();
    const size_t size = static_cast<size_t>(rows_) * cols_;
    grid_.assign(size, Cell{});
    isDot_.assign(size, 0);
    activeMask_.assign(size, 0);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) grid_[r * cols_ + c].kind = level.GridCells()[r][c];

    const auto& solution = level.LinePositions();
    placedLines_.reserve(solution.size());
    for (size_t i = 0; i < solution.size(); ++i) {
        const auto& path = solution[i];
        // A line's index equals its place in placedLines_ and in the level's solution; the code
        // relies on this throughout.
        placedLines_.emplace_back(static_cast<int>(i), path.front(), path.back());
        isDot_[Index(path.front())] = 1;
        isDot_[Index(path.back())] = 1;
        // Dots are not drawn cells: a path of 5 adds 3.
        totalBlankCells_ += static_cast<int>(path.size()) - 2;
    }

    // This has to wait until placedLines_ and grid_ are filled, as FitsLevel compares the saved
    // lines with their dots and cell kinds. After a misfit the record gets the bare dots instead.
    if (record.placedLineSegments && !FitsLevel(*record.placedLineSegments)) {
        engine::log().warn(
            "level {} of pack {}: the saved lines do not fit the level; starting afresh",
            level.LevelIndex(), level.PackId());
        record.placedLineSegments.reset();
    }
    if (!record.placedLineSegments)
        record.placedLineSegments = GetPlacedLineSegmentCellPositions();
    else
        CreateLineCells(*record.placedLineSegments);
    if (level.undoPlacedLineSegments && !FitsLevel(*level.undoPlacedLineSegments))
        level.undoPlacedLineSegments.reset();
    DrawLines();
    return true;
}

// Accepts one list per line, in the same order, running from dot to dot in either direction. Inner
// cells must be open, free of dots and used only once over all lines. A list of just the two dots,
// an undrawn line, passes.
bool LineModel::FitsLevel(const std::vector<std::vector<CellPos>>& lines) const {
    if (lines.size() != placedLines_.size()) return false;
    std::vector<uint8_t> used(grid_.size(), 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        if (line.size() < 2) return false;
        const CellPos a = placedLines_[i].EndCell1().cellPos;
        const CellPos b = placedLines_[i].EndCell2().cellPos;
        if (!((line.front() == a && line.back() == b) || (line.front() == b && line.back() == a)))
            return false;
        for (size_t k = 1; k + 1 < line.size(); ++k) {
            const CellPos& p = line[k];
            if (!OnBoard(p) || cell(p).kind != CELL_OPEN || IsDot(p) || used[Index(p)])
                return false;
            used[Index(p)] = 1;
        }
    }
    return true;
}

// Rebuilds the lines from stored lists, each holding at least its two dots. The first position
// becomes the start dot, so the ends may swap. The connected flags are not stored but worked out
// again: the start needs a drawn cell, the target a last drawn cell that touches it.
void LineModel::CreateLineCells(const std::vector<std::vector<CellPos>>& lines) {
    for (size_t i = 0; i < placedLines_.size() && i < lines.size(); ++i) {
        PlacedLine& line = placedLines_[i];
        const auto& positions = lines[i];
        line.Clear();
        if (line.EndCell1().cellPos != positions.front()) line.SwapEnds();
        for (size_t k = 1; k + 1 < positions.size(); ++k) line.InsertDrawnCell(positions[k]);
        line.EndCell1().isEndConnected = line.Count() > 2;
        line.EndCell2().isEndConnected =
            line.Count() > 2 &&
            AreAdjacent(line.lineSegments[line.Count() - 2].cellPos, line.EndCell2().cellPos);
    }
}

// --- pointer input ---------------------------------------------------------------------------

LineModel::DownResult LineModel::PointerDown(int pointerId, std::optional<CellPos> cell,
                                             std::optional<CellPos> guideStart) {
    // One pointer draws at a time; a second is refused until the first is released. With
    // guideStart set, only a press on that very cell counts. Otherwise a press off the board is
    // accepted too, and the gesture starts at the first board cell a move reaches.
    DownResult result;
    if (!HasLevel()) return result;
    if (cell && !OnBoard(*cell)) cell.reset();
    if (guideStart && (!cell || *cell != *guideStart)) return result;
    if (isPointerActive_) return result;
    isPointerActive_ = true;
    activePointerId_ = pointerId;
    HandlePosition(cell);
    result.accepted = true;
    result.lineActivated = drawState_ == DrawState::Active;
    return result;
}

bool LineModel::PointerMove(int pointerId, std::optional<CellPos> cell,
                            std::optional<CellPos> guideStart) {
    if (!HasLevel() || !isPointerActive_ || pointerId != activePointerId_) return false;
    if (cell && !OnBoard(*cell)) cell.reset();
    if (guideStart && (!cell || cell->row != guideStart->row)) return false;
    HandlePosition(cell);
    return true;
}

// Positions that stay in one cell return early. The first cell decides the gesture: on a line it
// becomes Active, elsewhere Disabled, and it stays disabled until release.
void LineModel::HandlePosition(std::optional<CellPos> cell) {
    if (cell) {
        if (lastCellPos_ && *lastCellPos_ == *cell) return;
        lastCellPos_ = *cell;
        if (drawState_ == DrawState::Active) {
            ExtendActiveLine(*cell);
            UpdateCuts();
        } else if (drawState_ == DrawState::None) {
            StartGesture(*cell);
        }
    }
    DrawLines();
}

// Pressing a dot wipes its line and makes that dot the start. Pressing a drawn cell keeps the line
// up to there and drops the rest, or the shorter side if it was connected.
void LineModel::StartGesture(const CellPos& p) {
    const Cell& c = cell(p);
    if (!c.HoldsLine()) {
        drawState_ = DrawState::Disabled;
        return;
    }
    drawState_ = DrawState::Active;
    activeLineIndex_ = c.lineIndex;
    PlacedLine& line = placedLines_[activeLineIndex_];
    if (c.isEnd) {
        line.Clear();
        if (line.EndCell1().cellPos != p) line.SwapEnds();
        line.EndCell1().isEndConnected = true;
        line.EndCell2().isEndConnected = false;
    } else if (int i = line.IndexOf(p); i > 0) {
        ClearUnconnectedOrShortestPath(line, i, false);
    }
}

// Dots are refused, the line's own target included; ExtendActiveLine joins the target by adjacency
// instead of stepping on it.
bool LineModel::StepAllowed(const CellPos& q) const {
    return cell(q).kind == CELL_OPEN && !IsDot(q);
}

// Moves the line towards t, which may be several cells away. Each pass takes one step along the
// larger distance, columns first on a tie, or along the other axis if that is blocked; when
// neither is possible the line stops there. From (2,2) to (3,5) it goes (2,3), (2,4), (2,5),
// (3,5).
void LineModel::ExtendActiveLine(const CellPos& t) {
    PlacedLine& line = placedLines_[activeLineIndex_];
    const Cell& target = cell(t);
    // Backtracking along the line itself, down to its start dot.
    if (target.lineIndex == activeLineIndex_ && !(target.isEnd && t == line.EndCell2().cellPos)) {
        if (int i = line.IndexOf(t); i >= 0) {
            line.EndCell2().isEndConnected = false;
            ClearUnconnectedOrShortestPath(line, i, false);
            return;
        }
    }
    CellPos f = line.lineSegments[line.Count() - 2].cellPos;
    while (f != t) {
        const int dr = t.row - f.row;
        const int dc = t.col - f.col;
        const CellPos rowStep(f.row + Sign(dr), f.col);
        const CellPos colStep(f.row, f.col + Sign(dc));
        const bool rowPossible = dr != 0 && StepAllowed(rowStep);
        const bool colPossible = dc != 0 && StepAllowed(colStep);
        CellPos q;
        if (rowPossible && !(std::abs(dr) <= std::abs(dc) && colPossible))
            q = rowStep;
        else if (colPossible)
            q = colStep;
        else
            break;
        Cell& qc = cellAt(q);
        int own = qc.lineIndex == activeLineIndex_ ? line.IndexOf(q) : -1;
        // The step meets the line's own earlier part, so the loop is dropped and q is the last
        // drawn cell again.
        if (own > 0) {
            ClearUnconnectedOrShortestPath(line, own, false);
        } else {
            if (qc.HoldsLine() && qc.lineIndex != activeLineIndex_) onLineBroken(qc.lineIndex);
            line.InsertDrawnCell(q);
            qc.lineIndex = activeLineIndex_;
            qc.isEnd = false;
        }
        f = q;
    }
    line.EndCell2().isEndConnected =
        t == line.EndCell2().cellPos && line.Count() > 2 &&
        AreAdjacent(line.lineSegments[line.Count() - 2].cellPos, line.EndCell2().cellPos);
}

// Shortens a line at index, keeping the cell there unless clearLineCellAlso is set. Removal runs
// towards the target dot, so a connected line is first turned round when the cell lies in its
// first half. With 7 elements and index 2, the index becomes 4, removal starts at 5 and takes one
// cell, leaving 6.
void LineModel::ClearUnconnectedOrShortestPath(PlacedLine& line, int index,
                                               bool clearLineCellAlso) {
    const int n = line.Count();
    int i = index;
    // A connected line loses its shorter side: the one between the cell and the nearer dot.
    if (line.EndCell2().isEndConnected && i < n / 2) {
        line.Reverse();
        i = n - 1 - i;
    }
    line.EndCell2().isEndConnected = false;
    if (!clearLineCellAlso) ++i;
    i = std::max(i, 1);
    while (i < line.Count() - 1) {
        EmptyCell(line.lineSegments[i].cellPos, line.lineIndex);
        line.RemoveLineSegmentAt(i);
    }
}

// Frees the cell only if this line still holds it: the active line may have taken it over, and a
// dot keeps its line.
void LineModel::EmptyCell(const CellPos& p, int lineIndex) {
    Cell& c = cellAt(p);
    if (c.lineIndex == lineIndex && !c.isEnd) c.lineIndex = -1;
}

// Works out afresh which part of each other line the active one would cost it. Nothing is removed
// yet, so pulling back restores the line. The side towards the target is lost, or, on a connected
// line, the shorter side. With n = 9 and connected, a crossing at 2 cuts 1 to 2, one at 4 cuts 4
// to 7, and crossings at 2 and 3 cut 1 to 3.
void LineModel::UpdateCuts() {
    const PlacedLine& active = placedLines_[activeLineIndex_];
    for (const auto& cell : active.lineSegments) activeMask_[Index(cell.cellPos)] = 1;
    std::vector<int> crossed;
    for (auto& line : placedLines_) {
        if (line.lineIndex == activeLineIndex_) continue;
        const int n = line.Count();
        crossed.clear();
        for (int i = 1; i <= n - 2; ++i)
            if (activeMask_[Index(line.lineSegments[i].cellPos)]) crossed.push_back(i);
        // This empty range marks nothing, so the loop below clears the old marks of an uncrossed
        // line.
        int from = 0;
        int to = -1;
        if (crossed.empty()) {
            onCutMarksRemoved(line.lineIndex);
        } else {
            const int half = n / 2;
            const bool connected = line.EndCell2().isEndConnected;
            if (crossed.size() == 1) {
                const int c = crossed.front();
                if (connected && c < half) {
                    from = 1;
                    to = c;
                } else {
                    from = c;
                    to = n - 2;
                }
            } else if (connected && crossed.front() < n - 1 - crossed.back()) {
                from = 1;
                to = crossed.back();
            } else {
                from = crossed.front();
                to = n - 2;
            }
            onCutMarksAdded(line.lineIndex);
        }
        for (int i = 1; i <= n - 2; ++i) line.lineSegments[i].isCut = i >= from && i <= to;
    }
    // Clearing just the cells set above leaves the mask all zero for the next call.
    for (const auto& cell : active.lineSegments) activeMask_[Index(cell.cellPos)] = 0;
}

// Makes the marks from UpdateCuts final and needs activeLineIndex_ still set. Going backwards
// keeps the indexes of unvisited cells valid, and cell 1 is met last at its own index, which shows
// whether the start side was lost.
void LineModel::ApplyCuts() {
    for (auto& line : placedLines_) {
        if (line.lineIndex == activeLineIndex_) continue;
        bool removedAny = false;
        bool removedFirst = false;
        for (int i = line.Count() - 2; i >= 1; --i) {
            if (!line.lineSegments[i].isCut) continue;
            removedAny = true;
            removedFirst = removedFirst || i == 1;
            EmptyCell(line.lineSegments[i].cellPos, line.lineIndex);
            line.RemoveLineSegmentAt(i);
        }
        if (!removedAny) continue;
        if (line.Count() < 3) {
            line.EndCell1().isEndConnected = false;
            line.EndCell2().isEndConnected = false;
        } else if (removedFirst) {
            // The rest hangs from the former target dot, which becomes the start dot.
            line.EndCell1().isEndConnected = false;
            line.Reverse();
        } else {
            line.EndCell2().isEndConnected = false;
        }
    }
}

// Joins a line whose last drawn cell touches its target even if the pointer never went onto the
// dot. It only sets flags; clearing them is left to the code that removes cells.
void LineModel::UpdateConnections() {
    for (auto& line : placedLines_) {
        if (line.Count() > 2 &&
            AreAdjacent(line.lineSegments[line.Count() - 2].cellPos, line.EndCell2().cellPos))
            line.EndCell2().isEndConnected = true;
    }
}

void LineModel::ResetGesture() {
    isPointerActive_ = false;
    drawState_ = DrawState::None;
    activeLineIndex_ = -1;
    lastCellPos_.reset();
}

LineModel::UpResult LineModel::PointerUp(int pointerId) {
    UpResult result;
    if (!HasLevel() || pointerId != activePointerId_) return result;
    result.handled = true;
    if (!isPointerActive_ || drawState_ != DrawState::Active) {
        ResetGesture();
        return result;
    }
    result.drewLine = true;
    ApplyCuts();

    auto current = GetPlacedLineSegmentCellPositions();
    if (!record_->placedLineSegments) record_->placedLineSegments.emplace();
    auto& old = *record_->placedLineSegments;
    const int active = activeLineIndex_;
    // A record that lost its lines elsewhere counts as changed and is written afresh.
    const bool fits = old.size() == current.size();
    // Comparing with the record means a line drawn back onto the same cells costs no move and
    // leaves the undo snapshot alone.
    if (!fits || !SameLine(old[active], current[active])) {
        result.lineChanged = true;
        // old refers into the record, so it moves to the undo slot before the record gets its new
        // lines, and the move count is saved before it rises.
        level_->undoPlacedLineSegments = std::move(old);
        level_->undoNumMoves = record_->numMoves;
        level_->undoLastChangedLineIndex = lastChangedLineIndex_;
        record_->placedLineSegments = std::move(current);
        // Changing the same line several times in a row counts as one move.
        if (active != lastChangedLineIndex_) record_->numMoves += 1;
        lastChangedLineIndex_ = active;
    }
    UpdateConnections();
    // The gesture ends before the drawing, since DrawLine does not show the active line as placed.
    ResetGesture();
    DrawLines();
    return result;
}

// --- hint, undo, reset -----------------------------------------------------------------------

int LineModel::ShowHint(engine::Random& random) {
    // Picks among the unconnected lines, or among all of them when each is connected.
    if (!HasLevel() || isPointerActive_) return -1;
    std::vector<int> candidates;
    for (const auto& line : placedLines_)
        if (!line.IsConnected()) candidates.push_back(line.lineIndex);
    if (candidates.empty())
        for (const auto& line : placedLines_) candidates.push_back(line.lineIndex);
    const int chosen = candidates[random.range(0, static_cast<int>(candidates.size()))];

    PlacedLine& line = placedLines_[chosen];
    const auto& path = level_->LinePositions()[chosen];
    line.Clear();
    if (line.EndCell1().cellPos != path.front()) line.SwapEnds();
    for (size_t k = 1; k + 1 < path.size(); ++k) {
        Cell& c = cellAt(path[k]);
        // A line in the way loses this cell and one side of it. EmptyCell frees the removed cells
        // at once, so later path cells no longer find them held.
        if (c.HoldsLine() && c.lineIndex != chosen && !c.isEnd) {
            PlacedLine& other = placedLines_[c.lineIndex];
            if (int i = other.IndexOf(path[k]); i > 0)
                ClearUnconnectedOrShortestPath(other, i, true);
        }
        line.InsertDrawnCell(path[k]);
        c.lineIndex = chosen;
        c.isEnd = false;
    }
    line.EndCell1().isEndConnected = true;
    line.EndCell2().isEndConnected = true;

    UpdateConnections();
    // The record still holds the lines from before the hint, so it is copied as the undo snapshot
    // before being overwritten.
    level_->undoPlacedLineSegments = *record_->placedLineSegments;
    level_->undoNumMoves = record_->numMoves;
    level_->undoLastChangedLineIndex = lastChangedLineIndex_;
    record_->placedLineSegments = GetPlacedLineSegmentCellPositions();
    lastChangedLineIndex_ = chosen;
    record_->hintLineIndices.push_back(chosen);
    DrawLines();
    record_->numMoves += 1;
    return chosen;
}

// There is one step of undo: the snapshot is used up here, and a second call returns false until a
// move or hint stores a new one.
bool LineModel::UndoLastMove() {
    if (!HasLevel() || isPointerActive_ || !level_->undoPlacedLineSegments) return false;
    auto snapshot = std::move(*level_->undoPlacedLineSegments);
    level_->undoPlacedLineSegments.reset();
    CreateLineCells(snapshot);
    record_->placedLineSegments = std::move(snapshot);
    record_->numMoves = level_->undoNumMoves;
    lastChangedLineIndex_ = level_->undoLastChangedLineIndex;
    DrawLines();
    return true;
}

bool LineModel::ResetBoard() {
    if (!HasLevel() || isPointerActive_) return false;
    for (auto& line : placedLines_) line.Clear();
    for (auto& c : grid_) c.lineIndex = -1;
    record_->placedLineSegments = GetPlacedLineSegmentCellPositions();
    level_->undoPlacedLineSegments.reset();
    lastChangedLineIndex_ = -1;
    DrawLines();
    // Hints still count after a reset: with 2 used, the moves restart at 2.
    record_->numMoves = static_cast<int>(record_->hintLineIndices.size());
    return true;
}

// --- state and counters ----------------------------------------------------------------------

LineModel::Completion LineModel::CheckLevelComplete() const {
    // Open lines are reported before gaps, so BoardNotFull implies that every line is connected.
    for (const auto& line : placedLines_)
        if (!line.IsConnected()) return Completion::LinesOpen;
    for (const auto& c : grid_)
        if (c.kind == CELL_OPEN && !c.HoldsLine()) return Completion::BoardNotFull;
    return Completion::Complete;
}

int LineModel::GetConnectedLinesNum() const {
    int n = 0;
    for (const auto& line : placedLines_) n += line.IsConnected() ? 1 : 0;
    return n;
}

std::vector<std::vector<CellPos>> LineModel::GetPlacedLineSegmentCellPositions() const {
    std::vector<std::vector<CellPos>> out;
    out.reserve(placedLines_.size());
    for (const auto& line : placedLines_) out.push_back(line.Positions());
    return out;
}

std::vector<CellPos> LineModel::CutCells() const {
    std::vector<CellPos> out;
    for (const auto& line : placedLines_)
        for (const auto& c : line.lineSegments)
            if (c.isCut) out.push_back(c.cellPos);
    return out;
}

std::string LineModel::MovesText() const {
    return std::to_string(NumMoves());
}

std::string LineModel::LinesText() const {
    return std::to_string(GetConnectedLinesNum()) + "/" + std::to_string(placedLines_.size());
}

std::string LineModel::FillText() const {
    int drawn = 0;
    for (const auto& line : placedLines_) drawn += line.DrawnCount();
    return FillPercentText(drawn, totalBlankCells_);
}

std::string LineModel::FillPercentText(int drawn, int total) {
    // A level whose dots fill the whole board has nothing to draw: it is full from the start.
    if (total <= 0) return "100%";
    // Rounds up as far as 99% and down above it, so one drawn cell shows at least 1% and 100%
    // waits until drawn reaches total. 1 of 30 gives (100 + 29) / 30 = 4; 299 of 300 gives 29900 /
    // 300 = 99.
    const long long scaled = 100LL * drawn;
    const long long percent =
        scaled <= 99LL * total ? (scaled + total - 1) / total : scaled / total;
    return std::to_string(percent) + "%";
}

bool LineModel::SameLine(const std::vector<CellPos>& a, const std::vector<CellPos>& b) {
    if (a.size() != b.size()) return false;
    return std::equal(a.begin(), a.end(), b.begin()) || std::equal(a.begin(), a.end(), b.rbegin());
}

// --- painting --------------------------------------------------------------------------------

void LineModel::DrawLines() {
    // Ownership is rebuilt even without a painter, because the gesture code reads it. The others
    // claim only their uncut cells, so a crossed cell stays with the active line.
    for (auto& c : grid_) c.lineIndex = -1;
    if (painter_) painter_->BeginPaint();
    if (activeLineIndex_ >= 0) DrawLine(activeLineIndex_);
    for (int i = 0; i < static_cast<int>(placedLines_.size()); ++i)
        if (i != activeLineIndex_) DrawLine(i);
    if (painter_) painter_->EndPaint();
}

// Gives the direction from one cell to its neighbour in the line, or None where the line breaks
// off: at a cut cell or at a target dot not yet connected. The start dot is tested first and needs
// no flag.
ConnectedDirection LineModel::TowardsElement(const PlacedLine& line, int from, int to) const {
    const LineCell& here = line.lineSegments[from];
    const LineCell& there = line.lineSegments[to];
    if (to == 0) return DirectionBetween(here.cellPos, there.cellPos);
    if (there.isCut) return ConnectedDirection::None;
    if (to == line.Count() - 1 && !there.isEndConnected) return ConnectedDirection::None;
    return DirectionBetween(here.cellPos, there.cellPos);
}

// Claims the line's dots and uncut cells in grid_ and reports them to the painter. A cut cell is
// painted without directions and claims nothing, so the active line can run along a cut part
// without onLineBroken being called for it again.
void LineModel::DrawLine(int lineIndex) {
    const PlacedLine& line = placedLines_[lineIndex];
    const int n = line.Count();
    const bool placed = lineIndex != activeLineIndex_ && n > 2;

    auto drawEnd = [&](int index, int neighbour, bool endPlaced) {
        const LineCell& dot = line.lineSegments[index];
        ConnectedDirection direction = ConnectedDirection::None;
        if (neighbour >= 0 && dot.isEndConnected && !line.lineSegments[neighbour].isCut)
            direction = DirectionBetween(dot.cellPos, line.lineSegments[neighbour].cellPos);
        Cell& c = cellAt(dot.cellPos);
        c.lineIndex = lineIndex;
        c.isEnd = true;
        if (painter_) painter_->PaintDot(dot.cellPos, lineIndex, direction, endPlaced);
    };
    drawEnd(0, n >= 3 ? 1 : -1, placed);
    // The target dot counts as placed only once connected; for the start dot a drawn cell is
    // enough.
    drawEnd(n - 1, n >= 3 ? n - 2 : -1, placed && line.EndCell2().isEndConnected);

    for (int i = 1; i <= n - 2; ++i) {
        const LineCell& lc = line.lineSegments[i];
        bool top = false, bottom = false, left = false, right = false;
        if (!lc.isCut) {
            const ConnectedDirection d1 = TowardsElement(line, i, i - 1);
            ConnectedDirection d2 = TowardsElement(line, i, i + 1);
            if (d1 == d2) d2 = ConnectedDirection::None;
            auto points = [&](ConnectedDirection d) { return d1 == d || d2 == d; };
            top = points(ConnectedDirection::Top);
            bottom = points(ConnectedDirection::Bottom);
            left = points(ConnectedDirection::Left);
            right = points(ConnectedDirection::Right);
            Cell& c = cellAt(lc.cellPos);
            c.lineIndex = lineIndex;
            c.isEnd = false;
        }
        if (painter_)
            painter_->PaintSegment(lc.cellPos, lineIndex, lc.isCut, top, bottom, left, right,
                                   placed);
    }
}

}  // namespace lumo
