#pragma once
// The level file format, read and written in one place:
//
//   <id>\n{"rows":R,"cols":C,"cells":[[...],...],"line_coords":[[r0,c0,r1,c1,...],...]}\n
//
// The id line, then one JSON object: the board size, the cell kinds [row][col] (0 open, 1
// block, 2 blank) and per line a flat list of positions from one dot through its solution path
// to the other dot. Parse reads a file strictly (the level tool, `lumo --level`, the replay);
// ReadContent reads only the JSON object's members and types, for a level the game plays from
// its content, whose id line the game takes as it comes. The rules a level's shape and
// geometry must follow are LevelRules.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/levels/CellPos.h"

namespace lumo {

struct LevelFile {
    std::string id;
    int rows = 0;
    int cols = 0;
    /// Cell kinds [row][col]: 0 open, 1 block, 2 blank (as read; LevelRules::CheckShape checks
    /// the shape).
    std::vector<std::vector<int>> cells;
    /// Per line: dot, solution path, dot.
    std::vector<std::vector<CellPos>> lines;

    /// Reads `text` strictly: a non-empty id line without white space or control characters,
    /// the JSON object (ReadContent) and its shape (LevelRules::CheckShape). nullopt with
    /// `reason` set otherwise. Geometry (positions, paths, coverage) is LevelRules::Check.
    static std::optional<LevelFile> Parse(std::string_view text, std::string& reason);

    /// Reads the JSON object after the id line: the four members present, "rows" and "cols"
    /// integers, "cells" arrays of integers, every line an array of integers with an even
    /// count. Shapes are not checked. nullopt with `reason` set otherwise.
    static std::optional<LevelFile> ReadContent(std::string_view content, std::string& reason);

    /// The text before the first line feed, when there is one and it is not empty.
    static std::optional<std::string> IdLine(std::string_view text);

    /// The file text: id, line feed, compact JSON, final line feed.
    std::string ToText() const;

    /// True when (r, c) lies on the board and is an open cell.
    bool IsOpen(int r, int c) const {
        return r >= 0 && c >= 0 && r < rows && c < cols && cells[r][c] == 0;
    }
};

/// "(r,c)" for messages.
std::string FormatPos(const CellPos& pos);

}  // namespace lumo
