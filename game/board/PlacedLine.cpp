/*
 * Keeps a line's cells in one vector with a dot at each end, so the drawn cells sit at indices 1
 * to Count() - 2. Inserting and removing cells raises a flag that HasChanged reads and clears. The
 * index-based edits do not protect the dots, so callers must choose indices that leave them in
 * place.
 */
#include "game/board/PlacedLine.h"

#include <algorithm>

namespace lumo {

PlacedLine::PlacedLine(int index, const CellPos& startDot, const CellPos& targetDot)
    : lineIndex(index) {
    lineSegments.push_back(LineCell{startDot, index, true, false, false});
    lineSegments.push_back(LineCell{targetDot, index, true, false, false});
}

int PlacedLine::IndexOf(const CellPos& pos) const {
    for (int i = 0; i < Count(); ++i)
        if (lineSegments[i].cellPos == pos) return i;
    return -1;
}

void PlacedLine::InsertLineSegment(int index, const LineCell& cell) {
    lineSegments.insert(lineSegments.begin() + index, cell);
    hasChanged_ = true;
}

void PlacedLine::InsertDrawnCell(const CellPos& pos) {
    // The target dot is at Count() - 1, and inserting there pushes it back: with only two dots,
    // the new cell lands at index 1.
    InsertLineSegment(Count() - 1, LineCell{pos, lineIndex, false, false, false});
}

void PlacedLine::RemoveLineSegmentAt(int index) {
    lineSegments.erase(lineSegments.begin() + index);
    hasChanged_ = true;
}

void PlacedLine::RemoveLineSegmentRange(int start, int count) {
    // Each removal moves the later cells down by one, so the same index is removed every time.
    for (int k = 0; k < count && start < Count(); ++k) RemoveLineSegmentAt(start);
}

void PlacedLine::Clear() {
    if (Count() > 2) {
        lineSegments.erase(lineSegments.begin() + 1, lineSegments.end() - 1);
        hasChanged_ = true;
    }
    EndCell1().isEndConnected = false;
    EndCell2().isEndConnected = false;
}

void PlacedLine::SwapEnds() {
    // The end flags travel with their dots; the drawn cells and the change flag stay as they are.
    std::swap(lineSegments.front(), lineSegments.back());
}

void PlacedLine::Reverse() {
    std::reverse(lineSegments.begin(), lineSegments.end());
}

bool PlacedLine::HasChanged() {
    const bool changed = hasChanged_;
    hasChanged_ = false;
    return changed;
}

std::vector<CellPos> PlacedLine::Positions() const {
    std::vector<CellPos> out;
    out.reserve(lineSegments.size());
    for (const auto& cell : lineSegments) out.push_back(cell.cellPos);
    return out;
}

}  // namespace lumo
