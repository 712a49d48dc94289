#pragma once
// What a solver sees of a level: which cells lines may use and the two dots of every line.

#include <array>
#include <vector>

#include "game/levels/CellPos.h"
#include "game/levels/LevelFile.h"

namespace lumo::levels {

struct LevelPuzzle {
    int rows = 0;
    int cols = 0;
    /// Row-major; true for open cells (blocks and blanks are both closed to lines).
    std::vector<bool> open;
    /// Per line its two dots.
    std::vector<std::array<CellPos, 2>> dots;

    /// True when (r, c) lies on the board and lines may use it.
    bool IsOpen(int r, int c) const {
        return r >= 0 && c >= 0 && r < rows && c < cols && open[r * cols + c];
    }

    /// True when a dot lies off the board, on a closed cell or on another dot's cell: such a
    /// puzzle has no solution.
    bool DotsMisplaced() const {
        std::vector<char> dot(static_cast<std::size_t>(rows) * cols, 0);
        for (const auto& pair : dots)
            for (const auto& p : pair) {
                if (!IsOpen(p.row, p.col)) return true;
                char& here = dot[p.row * cols + p.col];
                if (here) return true;
                here = 1;
            }
        return false;
    }

    /// The puzzle of a parsed level: its cells and the first and last position of every line.
    static LevelPuzzle FromLevel(const LevelFile& level) {
        LevelPuzzle puzzle;
        puzzle.rows = level.rows;
        puzzle.cols = level.cols;
        puzzle.open.assign(static_cast<std::size_t>(level.rows) * level.cols, false);
        for (int r = 0; r < level.rows; ++r)
            for (int c = 0; c < level.cols; ++c)
                puzzle.open[r * level.cols + c] = level.cells[r][c] == 0;
        for (const auto& line : level.lines) puzzle.dots.push_back({line.front(), line.back()});
        return puzzle;
    }
};

}  // namespace lumo::levels
