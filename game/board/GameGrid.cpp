/*
 * Lays a level out as square cell views, passes pointer input to the line model and paints the
 * model's lines back into the views. SetupLevel fills views_ row by row before the model loads the
 * level. The gesture, hint, undo and reset methods then ask the model first and adjust views,
 * counters and hooks by its answer. Painting runs the other way: the model calls BeginPaint,
 * PaintDot, PaintSegment and EndPaint. CellView ties both sides together, finding a view by row
 * and column through the model's column count, so views_ must stay in the order it was filled.
 */
#include "game/board/GameGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CachedLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace lumo {
namespace {

constexpr float kCursorAlpha = 0.35f;
// Must not exceed 2: the disc's radius is half of this, 0.8 of a cell, so even from the edge of
// the pointer's cell it ends inside the next one, and nine pieces are enough.
constexpr float kCursorCells = 1.6f;

// A width in board units as whole output pixels, at least `least`.
int WholePixels(float units, float pixelsPerUnit, int least) {
    // `least` keeps thin lines visible on small outputs: 3 units at 0.1 pixels per unit round to 0
    // and become 1.
    return std::max(least, static_cast<int>(std::lround(units * pixelsPerUnit)));
}

}  // namespace

void GameGrid::Initialize() {
    // Live from its set-up on, even while its screen has not shown yet.
    claimInstance();
    // The scene objects are built once; a repeated call skips them and merely tops up the pool and
    // wires the model again.
    if (!cellRoot_) {
        cellRoot_ = gameObject().addChild("Cells");
        cellRoot_->rect().stretchToParent();
        // The cells' backgrounds, grid and outline, drawn below lines, dots and lights.
        cellRoot_->addComponent<engine::CachedLayer>();
        // The cursor marker reaches into the cells around the pointer's: one disc for each of
        // them, clipped to that cell, so that it shows on open cells only and never covers the
        // outline or a hole.
        cursor_ = gameObject().addChild("Cursor");
        for (size_t k = 0; k < cursorPieces_.size(); ++k) {
            CursorPiece& piece = cursorPieces_[k];
            piece.clip = cursor_->addChild("Clip" + std::to_string(k));
            piece.clip->addComponent<engine::ClipRect>();
            piece.disc = piece.clip->addChild("Disc");
            piece.image = piece.disc->addComponent<engine::Image>(
                engine::Color::white().withAlpha(kCursorAlpha), engine::Shape::Circle);
            // The marker lies under the pointer for the whole gesture, so it must not take the
            // pointer away from the board.
            piece.image->blocksPointer = false;
        }
        cursor_->setActive(false);
    }
    // Views in use count too: a repeated call while a 5 by 5 board is up finds 25 views and adds
    // none. Larger boards get their further views from TakeView.
    while (pool_.size() + views_.size() < static_cast<size_t>(kInitialPoolSize)) {
        GridCell* view = cellRoot_->addChild("GridCell")->addComponent<GridCell>();
        view->gameObject().setActive(false);
        pool_.push_back(view);
    }
    model_.SetPainter(this);
    // Through the hooks as they are at call time, so that wiring them later still counts.
    model_.onLineBroken = [this](int i) { hooks.lineBroken(i); };
    model_.onCutMarksAdded = [this](int i) { hooks.lineCut(i); };
    model_.onCutMarksRemoved = [this](int i) { hooks.lineRestored(i); };
}

void GameGrid::onDestroy() {
    // Takes back the pointer given in Initialize, so that the model keeps no painter once the
    // board is being destroyed.
    model_.SetPainter(nullptr);
}

// Hands out a view that is in neither list. The caller has to activate it, set it up and append it
// to views_, or ReturnViews will not find it again.
GridCell* GameGrid::TakeView() {
    if (!pool_.empty()) {
        GridCell* view = pool_.back();
        pool_.pop_back();
        return view;
    }
    engine::GameObject* object = cellRoot_->addChild("GridCell");
    return object->addComponent<GridCell>();
}

// Puts the level's views back into the pool for reuse instead of destroying them. The list of
// connected dots points at the same views, so it is emptied along with views_; a leftover entry
// could pair with a dot of the next level.
void GameGrid::ReturnViews() {
    for (GridCell* view : views_) {
        view->ClearLineSegment();
        view->HideLightBall();
        view->gameObject().setActive(false);
        pool_.push_back(view);
    }
    views_.clear();
    endDirectionViews_.clear();
}

// --- set-up ----------------------------------------------------------------------------------

bool GameGrid::SetupLevel(LevelData& level, LevelSaveData& record) {
    if (!cellRoot_) Initialize();
    // Done before the level is checked, so that a refused level leaves an empty board rather than
    // the previous one.
    ReturnViews();
    // A level starts without the fill tip of the one before.
    HideFillTip();
    if (auto why = LineModel::CheckLevel(level)) {
        engine::log().error("level {} of pack {} cannot be set up: {}", level.LevelIndex(),
                            level.PackId(), *why);
        model_.Unload();
        // A size of zero also turns off PointerToCell, SnapToPixels and the cursor's pieces, which
        // return early on it.
        currentCellSize_ = 0.0f;
        UpdateMoveCounter();
        UpdateLineAndFillCounters();
        SetUndoEnabled(false);
        return false;
    }

    const int rows = level.GridRows();
    const int cols = level.GridCols();
    const auto& kinds = level.GridCells();
    // The outline lies around the cells: the cells take the area less its band on each side.
    const engine::Vec2 area = gameObject().size() - engine::Vec2{2 * kFrameWidth, 2 * kFrameWidth};
    // The smaller quotient keeps the cells square and the grid inside the area: 1000 by 1200 units
    // with 5 columns and 8 rows give min(200, 150) = 150. An area narrower than the outline's two
    // bands would turn negative and is held at 0.
    const float s = std::max(0.0f, std::min(area.x / cols, area.y / rows));
    currentCellSize_ = s;
    // Positions outside the grid count as blank, so a cell at the board's rim is set up like one
    // beside a hole.
    auto blank = [&](int r, int c) {
        return r < 0 || c < 0 || r >= rows || c >= cols || kinds[r][c] == CELL_BLANK;
    };
    views_.reserve(static_cast<size_t>(rows) * cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            GridCell* view = TakeView();
            engine::GameObject& object = view->gameObject();
            object.setActive(true);
            engine::RectTransform& rt = view->RectT();
            // The view keeps its own size and is scaled to the cell; one without a size stays
            // unscaled, which avoids dividing by zero.
            const float viewSide = std::max(rt.sizeDelta.x, rt.sizeDelta.y);
            const float scale = viewSide > 0 ? s / viewSide : 1.0f;
            rt.scale = {scale, scale};
            // The cell's centre, measured from the grid's centre with y up. With 5 by 5 cells of
            // 100, row 0 and column 0 lie at (-200, 200). LayOutCells later replaces this by
            // pixel-exact values.
            rt.position = {s * c - s * cols / 2.0f + s / 2.0f, s * rows / 2.0f - s * r - s / 2.0f};
            view->Setup(kinds[r][c] == CELL_BLANK, kinds[r][c] == CELL_BLOCK, blank(r - 1, c),
                        blank(r + 1, c), blank(r, c - 1), blank(r, c + 1));
            // Appending in row-major order is what CellView's index relies on; blank cells get a
            // view too, so no index is skipped.
            views_.push_back(view);
        }
    }

    std::string error;
    // The views are in place by now, so any painting done while the model loads finds them through
    // CellView.
    if (!model_.SetupLevel(level, record, error)) {
        ReturnViews();
        return false;
    }
    for (const auto& line : model_.placedLines()) {
        // Both dots are set either way, to true or false, because a view from the pool may have
        // carried a hint in an earlier level.
        const bool hinted = std::find(record.hintLineIndices.begin(), record.hintLineIndices.end(),
                                      line.lineIndex) != record.hintLineIndices.end();
        CellView(line.EndCell1().cellPos)->SetHint(hinted);
        CellView(line.EndCell2().cellPos)->SetHint(hinted);
    }
    SetUndoEnabled(model_.CanUndo());
    UpdateMoveCounter();
    UpdateLineAndFillCounters();
    // Forces a fresh layout in the snap below. At an unchanged pixel scale SnapToPixels would
    // otherwise skip LayOutCells and leave the new cells at their unrounded places.
    laidOutPixels_ = {};
    SnapToPixels();
    return true;
}

// Runs on each update: measures where the grid's top-left corner falls in output pixels and moves
// the cell root by the rest to the nearest pixel. Without a level, a cell size or a usable scale
// it does nothing, as the divisions below need non-zero scales.
void GameGrid::SnapToPixels() {
    if (!cellRoot_ || !model_.HasLevel() || currentCellSize_ <= 0.0f) return;
    engine::Engine& e = engine();
    engine::Renderer& out = e.renderer();
    const engine::Canvas& canvas = e.canvas();
    const float ppu = canvas.pixelsPerUnit(out.width(), out.height());
    const engine::Vec2 parentScale = gameObject().worldScale();
    if (ppu <= 0.0f || parentScale.x == 0.0f || parentScale.y == 0.0f) return;
    engine::Vec2& shift = cellRoot_->rect().position;
    // The old correction is removed before measuring. Otherwise the corner would already read as
    // on a pixel, and the resulting shift of zero would undo the correction on the next update.
    shift = {0.0f, 0.0f};
    const float s = currentCellSize_;
    const engine::Vec2 corner =
        cellRoot_->worldPosition() +
        engine::Vec2{-s * model_.cols() / 2.0f, s * model_.rows() / 2.0f} * cellRoot_->worldScale();
    // A corner at pixel (100.3, 50.4) has to go to (100, 50). At 2 pixels per unit and a parent
    // scale of 1 that makes a shift of (-0.15, 0.2) in the parent's units.
    const engine::Vec2 px = canvas.canvasToPixel(corner, out.width(), out.height());
    // Canvas y runs up, pixel y down.
    shift = {(std::round(px.x) - px.x) / ppu / parentScale.x,
             -(std::round(px.y) - px.y) / ppu / parentScale.y};
    const engine::Vec2 pixels = parentScale * ppu;
    // Movement alone is handled by the shift; the cells are laid out again just when the pixels
    // per unit have changed or were zeroed by SetupLevel.
    if (!(pixels == laidOutPixels_)) LayOutCells(pixels);
}

void GameGrid::LayOutCells(engine::Vec2 pixels) {
    laidOutPixels_ = pixels;
    const float s = currentCellSize_;
    const int rows = model_.rows(), cols = model_.cols();
    // Every cell edge is a whole number of pixels from the grid's corner (itself on a pixel),
    // rounded once per edge: neighbours share their edge exactly and the outline meets it,
    // whatever fraction of a pixel the cell size has. A cell is thus up to a pixel wider or
    // taller than the next; its picture stretches by that much.
    auto edge = [](int k, float cellPixels) {
        // Cells 33.4 pixels wide get edges at 0, 33, 67 and 100, so widths of 33, 34 and 33.
        // Rounding each width instead would add up to 99 and drift from the outline.
        return std::round(static_cast<float>(k) * cellPixels);
    };
    const float cellX = s * pixels.x, cellY = s * pixels.y;
    // Both widths come from the horizontal scale, so upright and level lines are equally thick. At
    // least one pixel is kept.
    const int frame = WholePixels(kFrameWidth, pixels.x, 1);
    const int gridLine = WholePixels(kGridLineWidth, pixels.x, 1);
    const engine::Vec2 corner{-s * cols / 2.0f, s * rows / 2.0f};
    for (int r = 0; r < rows; ++r) {
        const float top = edge(r, cellY), bottom = edge(r + 1, cellY);
        for (int c = 0; c < cols; ++c) {
            GridCell* view = CellView(CellPos(r, c));
            if (!view) continue;
            const float left = edge(c, cellX), right = edge(c + 1, cellX);
            engine::RectTransform& rt = view->RectT();
            const float viewSide = std::max(rt.sizeDelta.x, rt.sizeDelta.y);
            if (viewSide <= 0.0f) continue;
            // The middle between the rounded edges, turned back into board units: edges at 33 and
            // 67 have their middle at pixel 50, which is 25 units from the corner at 2 pixels per
            // unit. Rows run down while y runs up, hence the minus.
            rt.position = corner + engine::Vec2{(left + right) / 2.0f / pixels.x,
                                                -(top + bottom) / 2.0f / pixels.y};
            // Width and height are scaled separately, since the rounded cell may be a pixel longer
            // one way than the other.
            rt.scale = {(right - left) / pixels.x / viewSide, (bottom - top) / pixels.y / viewSide};
            view->SetPixelSize({right - left, bottom - top}, frame, gridLine);
        }
    }
}

// --- input -----------------------------------------------------------------------------------

CellPos GameGrid::GridPosition(engine::Vec2 canvasPosition) const {
    // The inverse of the cell placement in SetupLevel. Floor is needed rather than a plain cast:
    // with 5 columns of 100, x = -260 gives -0.1, which must become column -1 and not 0. Callers
    // make sure that the cell size is above zero.
    const engine::Vec2 local = cellRoot_->worldToLocal(canvasPosition);
    const float s = currentCellSize_;
    return CellPos(static_cast<int>(std::floor(-local.y / s + model_.rows() / 2.0f)),
                   static_cast<int>(std::floor(local.x / s + model_.cols() / 2.0f)));
}

std::optional<CellPos> GameGrid::PointerToCell(engine::Vec2 canvasPosition) const {
    if (!model_.HasLevel() || currentCellSize_ <= 0.0f || !cellRoot_) return std::nullopt;
    const CellPos cell = GridPosition(canvasPosition);
    if (!model_.OnBoard(cell)) return std::nullopt;
    return cell;
}

engine::Vec2 GameGrid::CellCenter(const CellPos& cell) const {
    if (!cellRoot_) return {};
    const float s = currentCellSize_;
    // No check against the board's bounds, so positions beyond the rim continue the same spacing.
    const engine::Vec2 local{s * cell.col - s * model_.cols() / 2.0f + s / 2.0f,
                             s * model_.rows() / 2.0f - s * cell.row - s / 2.0f};
    return cellRoot_->worldPosition() + local * cellRoot_->worldScale();
}

std::optional<CellPos> GameGrid::GuideStart() const {
    // A guide start exists solely for level 0 of the main levels; in other levels nullopt leaves
    // the model without a prescribed dot.
    if (hooks.levelPlaying() != 0 || hooks.isSideLevel()) return std::nullopt;
    return hooks.guideStartCell();
}

void GameGrid::OnPointerDown(const engine::PointerEvent& pointer) {
    if (hooks.isLevelComplete()) return;
    const auto cell = PointerToCell(pointer.position);
    const auto guide = GuideStart();
    const auto result = model_.PointerDown(pointer.pointerId, cell, guide);
    // The refusal is reported if a guide applies, a board cell was hit and no gesture is active. A
    // second finger put down during a running gesture therefore stays silent.
    if (!result.accepted) {
        // In the guide only the shown dot may start a line: the player is told so.
        if (guide && cell && !model_.isPointerActive()) hooks.gestureRefused();
        return;
    }
    if (result.lineActivated) {
        const engine::Color color = GetLineColor(model_.activeLineIndex()).withAlpha(kCursorAlpha);
        // Set on each start of a line, as the cell size differs between levels.
        const float side = currentCellSize_ * kCursorCells;
        for (CursorPiece& piece : cursorPieces_) {
            piece.image->color = color;
            piece.disc->rect().setSize({side, side});
        }
        cursor_->setActive(true);
        PositionCursor(pointer.position);
        hooks.hideHintGlow();
    }
    if (cell) {
        // A cell never painted in this level has no colour and no dot to pulse.
        const engine::Color touched = CellView(*cell)->activeColor();
        if (touched.a <= 0.0f) return;
        // Views are matched by colour, not by line index: the whole painted line answers the
        // touch, and lines that share a colour because the palette wrapped answer together.
        for (GridCell* view : views_) {
            if (!(view->activeColor() == touched)) continue;
            view->HideLightBall();
            view->ScaleOnPointerDown();
        }
    }
}

void GameGrid::OnDrag(const engine::PointerEvent& pointer) {
    if (!model_.PointerMove(pointer.pointerId, PointerToCell(pointer.position), GuideStart()))
        return;
    PositionCursor(pointer.position);
    // During the drag just the fill text follows; the move and line texts wait for the release.
    fillText_ = model_.FillText();
    if (auto* text = fillAmountText.get()) text->text = fillText_;
}

void GameGrid::OnPointerUp(const engine::PointerEvent& pointer) {
    const auto result = model_.PointerUp(pointer.pointerId);
    // A release that the model does not take as the end of its gesture leaves the cursor, the
    // counters and the hooks alone.
    if (!result.handled) return;
    hooks.gestureEnded();
    if (cursor_) cursor_->setActive(false);
    // A gesture that drew nothing ends here, without a move count or a completion check. One that
    // drew but changed no line goes on, yet leaves the undo button as it was.
    if (!result.drewLine) return;
    if (result.lineChanged) SetUndoEnabled(true);
    UpdateMoveCounter();
    AfterChange(true);
}

void GameGrid::AfterChange(bool checkCompletion) {
    // The move text is already up to date here, as both callers refresh it first. The line and
    // fill texts follow after the hook and are read from the model anew, so they also fit if the
    // hook has changed the board.
    if (checkCompletion && CheckLevelComplete()) hooks.completed(model_.NumMoves());
    UpdateLineAndFillCounters();
}

bool GameGrid::CheckLevelComplete() {
    for (const auto& line : model_.placedLines()) {
        if (line.IsConnected()) continue;
        CellView(line.EndCell1().cellPos)->HideLightBall();
        CellView(line.EndCell2().cellPos)->HideLightBall();
    }
    const auto completion = model_.CheckLevelComplete();
    // The tip belongs to one outcome alone: all pairs joined with cells left empty. A complete
    // board and one with open lines both take the hiding branch.
    fillTipShown_ = completion == LineModel::Completion::BoardNotFull;
    if (fillTipShown_) {
        hooks.showFillTip();
        // Every pair is joined: the cells still empty show where the lines must go.
        for (int r = 0; r < model_.rows(); ++r)
            for (int c = 0; c < model_.cols(); ++c)
                if (GridCell* view = CellView(CellPos(r, c));
                    view && view->IsFillable() && model_.cell(CellPos(r, c)).lineIndex < 0)
                    view->PulseEmpty();
    } else {
        hooks.hideFillTip();
    }
    return completion == LineModel::Completion::Complete;
}

void GameGrid::HideFillTip() {
    fillTipShown_ = false;
    hooks.hideFillTip();
}

// --- hint, undo, reset -----------------------------------------------------------------------

void GameGrid::ShowHint() {
    // A negative result means that no hint was given; undo, counters and hooks then stay
    // untouched. Otherwise it is an index into placedLines.
    const int line = model_.ShowHint(engine().random());
    if (line < 0) return;
    const PlacedLine& placed = model_.placedLines()[line];
    CellView(placed.EndCell1().cellPos)->SetHint(true);
    CellView(placed.EndCell2().cellPos)->SetHint(true);
    SetUndoEnabled(true);
    UpdateMoveCounter();
    // May raise the completion hook, so `placed` is not used past this point and hintUsed comes
    // after completed.
    AfterChange(true);
    hooks.hintUsed();
}

void GameGrid::UndoLastMove() {
    if (!model_.UndoLastMove()) return;
    // Undo goes one step back: the button stays off until another line change, a hint or a level
    // set-up turns it on.
    SetUndoEnabled(false);
    UpdateMoveCounter();
    UpdateLineAndFillCounters();
    // Lines that the undo opened lose their lights and hint icons. The check that follows serves
    // the fill tip; its result is dropped, so undo does not raise the completion hook.
    HideDotMarksOfOpenLines(true, true);
    // The board is checked again, as after every change: the fill tip of a full set of lines
    // goes when undo opens one of them.
    CheckLevelComplete();
    hooks.undone();
}

void GameGrid::ResetBoard() {
    if (!model_.HasLevel() || model_.isPointerActive()) return;
    // Called before the model is cleared, so a listener still sees the lines that are about to go;
    // `reset` follows once the board is empty.
    hooks.resetting();
    model_.ResetBoard();
    // An empty board has nothing left to fill.
    HideFillTip();
    SetUndoEnabled(false);
    UpdateMoveCounter();
    UpdateLineAndFillCounters();
    for (GridCell* view : views_) {
        view->HideLightBall();
        view->HideHintIcon();
    }
    hooks.reset();
}

// Lights the dots directly, without the lineConnected hook that ConnectCheck raises.
void GameGrid::CheckLightBall() {
    for (const auto& line : model_.placedLines()) {
        if (!line.IsConnected()) continue;
        CellView(line.EndCell1().cellPos)->ShowLightBall();
        CellView(line.EndCell2().cellPos)->ShowLightBall();
    }
}

void GameGrid::CelebrateWin() {
    // Cells with the same row + column get the same value, so the flash advances by diagonals: row
    // 2, column 3 gets 5 * 0.045 = 0.225.
    constexpr float kStep = 0.045f;
    for (int r = 0; r < model_.rows(); ++r)
        for (int c = 0; c < model_.cols(); ++c)
            if (GridCell* view = CellView(CellPos(r, c)); view && view->IsFillable())
                view->FlashWin(kStep * static_cast<float>(r + c));
}

void GameGrid::HideDotMarksOfOpenLines(bool lights, bool hints) {
    for (const auto& line : model_.placedLines()) {
        if (line.IsConnected()) continue;
        for (const CellPos& dot : {line.EndCell1().cellPos, line.EndCell2().cellPos}) {
            GridCell* view = CellView(dot);
            if (lights) view->HideLightBall();
            if (hints) view->HideHintIcon();
        }
    }
}

// --- counters --------------------------------------------------------------------------------

void GameGrid::UpdateMoveCounter() {
    // The text is kept in the member even if no text object is linked, and is empty without a
    // level.
    movesText_ = model_.HasLevel() ? model_.MovesText() : "";
    if (auto* text = moveAmountText.get()) text->text = movesText_;
}

void GameGrid::UpdateLineAndFillCounters() {
    linesText_ = model_.HasLevel() ? model_.LinesText() : "";
    fillText_ = model_.HasLevel() ? model_.FillText() : "";
    if (auto* text = lineAmountText.get()) text->text = linesText_;
    if (auto* text = fillAmountText.get()) text->text = fillText_;
}

void GameGrid::SetUndoEnabled(bool enabled) {
    undoEnabled_ = enabled;
    if (auto* button = undoButton.get()) button->interactable = enabled;
}

// --- painting --------------------------------------------------------------------------------

engine::Color GameGrid::GetLineColor(int lineIndex) const {
    if (lineColors.empty()) return engine::Color::hex(0x808080);
    const int n = static_cast<int>(lineColors.size());
    // The remainder is taken twice because C++ keeps the sign: with 8 colours, index -1 gives -1,
    // then 7, and stays in range.
    return lineColors[((lineIndex % n) + n) % n];
}

DotMark GameGrid::GetLineMark(int lineIndex) const {
    if (lineMarks.empty()) return DotMark::None;
    const int n = static_cast<int>(lineMarks.size());
    return lineMarks[((lineIndex % n) + n) % n];
}

std::string GameGrid::LineLabel(int lineIndex) {
    if (lineIndex < 0) return "";
    // Index 25 gives "Z", 26 "a", 51 "z" and 52 "53": the numbers count from one, so they carry on
    // from the 52 letters.
    if (lineIndex < 26) return std::string(1, static_cast<char>('A' + lineIndex));
    if (lineIndex < 52) return std::string(1, static_cast<char>('a' + lineIndex - 26));
    return std::to_string(lineIndex + 1);
}

void GameGrid::SetDotLabels(bool on) {
    if (dotLabels_ == on) return;
    dotLabels_ = on;
    if (model_.HasLevel()) DrawLines();
}

void GameGrid::PositionCursor(engine::Vec2 screenPosition) {
    if (!cursor_) return;
    cursor_->setWorldPosition(screenPosition);
    // All pieces go off first; those needed at the new position are switched on below, so none is
    // left over from the last one.
    for (CursorPiece& piece : cursorPieces_) piece.clip->setActive(false);
    const engine::Vec2 scale = cursor_->worldScale();
    if (!cellRoot_ || currentCellSize_ <= 0.0f || scale.x == 0.0f || scale.y == 0.0f) return;
    // The disc is 1.6 cells wide: it reaches no further than the cells next to the pointer's.
    // Those of them that are open and within the disc's box, as drawn (on their pixel edges).
    const CellPos at = GridPosition(screenPosition);
    // Half the disc's size in canvas units, the same space as the pointer position and the cells'
    // world rectangles.
    const engine::Vec2 reach = cursorPieces_[0].disc->rect().sizeDelta * scale / 2.0f;
    std::array<engine::Rect, 9> cells{};
    std::array<bool, 9> covered{};
    for (size_t k = 0; k < cells.size(); ++k) {
        // k runs row by row through the 3 by 3 block around the pointer: 0 is up left, 4 the
        // pointer's own cell, 5 the one to its right. Positions off the board yield null and stay
        // uncovered.
        const GridCell* view = CellView(
            CellPos(at.row + static_cast<int>(k / 3) - 1, at.col + static_cast<int>(k % 3) - 1));
        if (!view || !view->IsOpen()) continue;
        const engine::Rect cell = view->gameObject().worldRect();
        cells[k] = cell;
        covered[k] =
            screenPosition.x + reach.x > cell.x && screenPosition.x - reach.x < cell.x + cell.w &&
            screenPosition.y + reach.y > cell.y && screenPosition.y - reach.y < cell.y + cell.h;
    }
    // One clipped disc for each rectangle of those cells: a run of a row, with the rows below
    // that have the same run (on an open stretch of board, one disc under one clip).
    size_t used = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            if (!covered[r * 3 + c]) continue;
            int c1 = c;
            while (c1 + 1 < 3 && covered[r * 3 + c1 + 1]) ++c1;
            // The row must match the run exactly, not just contain it; a wider row starts a
            // rectangle of its own. A full block takes one piece, a block with a hole in the
            // middle four: the top row, the two sides and the bottom row.
            auto sameRun = [&](int row) {
                for (int k = 0; k < 3; ++k)
                    if (covered[row * 3 + k] != (k >= c && k <= c1)) return false;
                return true;
            };
            int r1 = r;
            while (r1 + 1 < 3 && sameRun(r1 + 1)) ++r1;
            // Used cells are struck out, so none is drawn twice; overlapping translucent discs
            // would look darker. As each rectangle strikes out at least one cell, `used` cannot
            // pass nine.
            for (int rr = r; rr <= r1; ++rr)
                for (int k = c; k <= c1; ++k) covered[rr * 3 + k] = false;
            // Canvas y runs up: the top-left cell's top and the bottom-right one's bottom.
            const engine::Rect& first = cells[r * 3 + c];
            const engine::Rect& last = cells[r1 * 3 + c1];
            const float left = first.x, right = last.x + last.w;
            const float top = first.y + first.h, bottom = last.y;
            CursorPiece& piece = cursorPieces_[used++];
            piece.clip->setActive(true);
            piece.clip->rect().setSize({(right - left) / scale.x, (top - bottom) / scale.y});
            piece.clip->setWorldPosition({(left + right) / 2.0f, (top + bottom) / 2.0f});
            // Set after the clip has moved: the disc is its child and would be carried along, away
            // from the pointer.
            piece.disc->setWorldPosition(screenPosition);
            c = c1;
        }
}

std::vector<std::vector<GameGrid::Cell>> GameGrid::GetCells() const {
    std::vector<std::vector<Cell>> cells(model_.rows(), std::vector<Cell>(model_.cols()));
    for (int r = 0; r < model_.rows(); ++r)
        for (int c = 0; c < model_.cols(); ++c) {
            const auto& lineCell = model_.cell(CellPos(r, c));
            cells[r][c] = {CellView(CellPos(r, c)), lineCell.lineIndex, lineCell.isEnd};
        }
    return cells;
}

GridCell* GameGrid::CellView(const CellPos& cell) const {
    if (!model_.OnBoard(cell)) return nullptr;
    // The size check matters after ReturnViews, when views_ is empty while the model may still
    // report a board.
    const size_t index = static_cast<size_t>(cell.row) * model_.cols() + cell.col;
    return index < views_.size() ? views_[index] : nullptr;
}

void GameGrid::BeginPaint() {
    for (GridCell* view : views_) {
        // Each view is cleared, since the model paints lines afresh; the list of connected dots is
        // emptied too and refilled by ConnectCheck.
        view->BeginBatch();
        view->ClearLineSegment();
    }
    endDirectionViews_.clear();
}

void GameGrid::ConnectCheck(GridCell& view) {
    if (!view.ShowsEndDirection()) {
        LeaveEndList(view);
        return;
    }
    // The views showing a connected dot are few, so the board keeps them in a list instead of
    // comparing every view.
    const engine::Color color = view.activeColor();
    for (GridCell* other : endDirectionViews_) {
        // Skips the view itself, views without a colour, other colours and dots that no longer
        // show a connection.
        if (other == &view || color == GridCell::kNoColor || !(other->activeColor() == color) ||
            !other->ShowsEndDirection())
            continue;
        // Raised before the lights go on and just if one of the two is still dark, so a pair that
        // is already lit stays silent.
        if (!view.IsLightShown() || !other->IsLightShown())
            hooks.lineConnected(model_.GetConnectedLinesNum());
        view.ShowLightBall();
        other->ShowLightBall();
    }
    if (std::find(endDirectionViews_.begin(), endDirectionViews_.end(), &view) ==
        endDirectionViews_.end())
        endDirectionViews_.push_back(&view);
}

void GameGrid::LeaveEndList(GridCell& view) {
    auto it = std::find(endDirectionViews_.begin(), endDirectionViews_.end(), &view);
    if (it == endDirectionViews_.end()) return;
    *it = endDirectionViews_.back();
    endDirectionViews_.pop_back();
}

void GameGrid::PaintDot(const CellPos& pos, int lineIndex, ConnectedDirection direction,
                        bool placed) {
    GridCell* view = CellView(pos);
    if (!view) return;
    const engine::Color color = GetLineColor(lineIndex);
    // The pieces must be set before ConnectCheck, which asks the view whether it now shows a
    // connected dot.
    view->SetLineSegment(
        true, direction == ConnectedDirection::Top, direction == ConnectedDirection::Bottom,
        direction == ConnectedDirection::Left, direction == ConnectedDirection::Right);
    // Checked before the colour changes: a view paired by the colour it showed so far.
    ConnectCheck(*view);
    view->SetColor(color);
    view->SetDotMark(GetLineMark(lineIndex));
    // An empty label is passed when letters are off, which replaces one painted earlier.
    view->SetDotLabel(dotLabels_ ? LineLabel(lineIndex) : std::string());
    if (placed) view->SetPlaced(color);
}

void GameGrid::PaintSegment(const CellPos& pos, int lineIndex, bool cut, bool top, bool bottom,
                            bool left, bool right, bool placed) {
    GridCell* view = CellView(pos);
    if (!view) return;
    const engine::Color color = GetLineColor(lineIndex);
    // A cut segment leaves the view's pieces, colour and mark as they are; if placed, it still
    // records its colour through SetPlaced.
    if (!cut) {
        view->SetLineSegment(false, top, bottom, left, right);
        LeaveEndList(*view);
        view->SetColor(color);
        view->SetDotMark(GetLineMark(lineIndex));
    }
    if (placed) view->SetPlaced(color);
}

void GameGrid::EndPaint() {
    // Closes the batch that BeginPaint opened on each view, so the two must come in pairs over the
    // same views_.
    for (GridCell* view : views_) view->EndBatch();
}

}  // namespace lumo
