#pragma once
// The progress record of one level: the lines as placed on the board, the hints used and the
// move count.

#include <optional>
#include <string>
#include <vector>

#include "engine/formats/Json.h"
#include "game/levels/CellPos.h"

namespace lumo {

class LevelSaveData {
  public:
    /// An empty record: no placed lines yet, no hints, no moves.
    LevelSaveData() = default;

    /// Per line in line-index order: the start dot, the drawn cells in drawing order, the other
    /// dot. Absent until the board sets it.
    std::optional<std::vector<std::vector<CellPos>>> placedLineSegments;
    /// Indices of the lines revealed by hints, in order of use.
    std::vector<int> hintLineIndices;
    int numMoves = 0;

    /// The record as {"placed_line_segments": [[r0,c0,r1,c1,...],...], "num_moves": n,
    /// "hints": [...]}, keys in that order.
    engine::Json Save() const;

    /// Reads a record written by `Save` (extra keys ignored); a missing or mistyped key leaves
    /// that part empty or 0, and an empty line list reads as absent. What was there but could
    /// not be used is added to `problems` (when given), named after `where`.
    static LevelSaveData Load(const engine::Json& json,
                              std::vector<std::string>* problems = nullptr,
                              const std::string& where = {});
};

}  // namespace lumo
