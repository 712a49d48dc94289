#pragma once
// A level file as the level tool reads and writes it: the id line, then one compact JSON object
// {"rows":R,"cols":C,"cells":[[...],...],"line_coords":[[r0,c0,...],...]}.

#include <optional>
#include <string>
#include <vector>

#include "game/board/CellPos.h"

namespace lumo::levels {

struct LevelFile {
    std::string id;
    int rows = 0;
    int cols = 0;
    /// Cell kinds [row][col]: 0 open, 1 block, 2 blank.
    std::vector<std::vector<int>> cells;
    /// Per line: dot, solution path, dot.
    std::vector<std::vector<CellPos>> lines;

    /// Reads `text` strictly: id line, JSON object, key types, the cells' shape and kinds, and
    /// every line a whole number of positions, at least two. nullopt and `reason` set otherwise.
    /// Geometry (positions on the board, paths, coverage) is left to LevelChecker.
    static std::optional<LevelFile> Parse(const std::string& text, std::string& reason);

    /// The file text: id, line feed, compact JSON, final line feed.
    std::string ToText() const;

    /// True when (r, c) lies on the board and is an open cell.
    bool IsOpen(int r, int c) const {
        return r >= 0 && c >= 0 && r < rows && c < cols && cells[r][c] == 0;
    }
};

/// "(r,c)" for messages.
std::string FormatPos(const CellPos& pos);

}  // namespace lumo::levels
