#pragma once
// One line on the board: its two dots and the cells drawn between them.

#include <vector>

#include "game/levels/CellPos.h"

namespace lumo {

/// One cell occupied by a line.
struct LineCell {
    CellPos cellPos;
    int lineIndex = -1;
    /// The cell is one of the line's dots.
    bool isEnd = false;
    /// On the start dot: the line was started from it. On the target dot: the last drawn cell
    /// touches it. Meaningless on drawn cells.
    bool isEndConnected = false;
    /// A drawn cell of a line that the line being drawn crosses; removed at release.
    bool isCut = false;
};

/// The cells of one line in order: the start dot, the drawn cells, the target dot. The two dots
/// are never removed, so the list always holds at least two cells.
class PlacedLine {
  public:
    /// A line with only its two dots, neither flagged.
    PlacedLine(int lineIndex, const CellPos& startDot, const CellPos& targetDot);

    int lineIndex;
    std::vector<LineCell> lineSegments;

    /// The start dot (element 0) and the target dot (the last element).
    LineCell& EndCell1() { return lineSegments.front(); }
    const LineCell& EndCell1() const { return lineSegments.front(); }
    LineCell& EndCell2() { return lineSegments.back(); }
    const LineCell& EndCell2() const { return lineSegments.back(); }

    int Count() const { return static_cast<int>(lineSegments.size()); }
    /// Number of drawn cells (elements between the dots).
    int DrawnCount() const { return Count() - 2; }
    /// Connected: started from its start dot and its last drawn cell touches the target dot.
    bool IsConnected() const { return EndCell1().isEndConnected && EndCell2().isEndConnected; }
    /// Index of the element at `pos`, or -1. Lines are short, so a scan is the fastest lookup.
    int IndexOf(const CellPos& pos) const;

    /// Inserts `cell` at `index`.
    void InsertLineSegment(int index, const LineCell& cell);
    /// Inserts a drawn cell at `pos` just before the target dot.
    void InsertDrawnCell(const CellPos& pos);
    /// Removes the element at `index`.
    void RemoveLineSegmentAt(int index);
    /// Removes up to `count` elements at `start`, fewer when the list runs out.
    void RemoveLineSegmentRange(int start, int count);
    /// Removes every drawn cell and clears both end flags.
    void Clear();
    /// Exchanges the two dots (the line is drawn from the other one).
    void SwapEnds();
    /// Reverses the element list: the target dot becomes the start dot.
    void Reverse();
    /// Whether an insertion or removal happened since the last call; clears the flag.
    bool HasChanged();

    /// The positions of the elements in order.
    std::vector<CellPos> Positions() const;

  private:
    bool hasChanged_ = false;
};

}  // namespace lumo
