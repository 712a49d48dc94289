/*
 * Checks a level in two stages and reports the first broken rule as a message. CheckShape proves
 * that the cell table matches the stated size, which Check relies on when it indexes cells without
 * testing the table's dimensions, so the shape must come first; CheckAll keeps that order. Check
 * walks every line once, recording which line owns each cell, and then uses the same record to
 * find uncovered cells when the scope is WellFormed.
 */
#include "game/levels/LevelRules.h"

#include <cstdlib>
#include <vector>

namespace lumo {
namespace {

// Larger sizes are refused before any cell is looked at.
constexpr int kMaxSide = 1'000'000;

}  // namespace

std::optional<std::string> LevelRules::CheckShape(const LevelFile& level) {
    if (level.rows <= 0 || level.rows > kMaxSide) return "\"rows\" must be a positive integer";
    if (level.cols <= 0 || level.cols > kMaxSide) return "\"cols\" must be a positive integer";
    // The row count has to match before the loop below may index cells by r.
    if (static_cast<int>(level.cells.size()) != level.rows)
        return "\"cells\" must be an array of " + std::to_string(level.rows) +
               " rows, one row per board row";
    for (int r = 0; r < level.rows; ++r) {
        const auto& row = level.cells[static_cast<std::size_t>(r)];
        if (static_cast<int>(row.size()) != level.cols)
            return "\"cells\" row " + std::to_string(r) + " must have " +
                   std::to_string(level.cols) + " cells";
        for (int c = 0; c < level.cols; ++c) {
            const int kind = row[static_cast<std::size_t>(c)];
            if (kind < 0 || kind > 2)
                return "cell " + FormatPos({r, c}) + " must be 0, 1 or 2, not cell kind " +
                       std::to_string(kind);
        }
    }
    // Two positions guarantee separate entries for the first and last dot. A level with no lines
    // passes here and is refused by Check.
    for (std::size_t i = 0; i < level.lines.size(); ++i)
        if (level.lines[i].size() < 2)
            return "line " + std::to_string(i) + ": fewer than 2 positions (fewer than two dots)";
    return std::nullopt;
}

std::optional<std::string> LevelRules::Check(const LevelFile& level, Scope scope) {
    if (level.lines.empty()) return "the level has no lines";
    // Holds the index of the line using each cell, row by row, or -1 while free: on a board 5
    // columns wide, (2,3) is entry 13. The cast comes before the multiplication so the product is
    // not formed in int, which two large sides would overflow.
    std::vector<int> owner(static_cast<std::size_t>(level.rows) * level.cols, -1);
    for (std::size_t i = 0; i < level.lines.size(); ++i) {
        const auto& line = level.lines[i];
        const std::string where = "line " + std::to_string(i);
        for (std::size_t k = 0; k < line.size(); ++k) {
            const CellPos& p = line[k];
            const bool dot = k == 0 || k + 1 == line.size();
            // Must stay ahead of the lookups in cells and owner, which use the position as an
            // index.
            if (p.row < 0 || p.col < 0 || p.row >= level.rows || p.col >= level.cols)
                return where + ": position " + FormatPos(p) +
                       " outside the board (the line leaves the board)";
            if (level.cells[p.row][p.col] != 0)
                return where + ": " + (dot ? "dot " : "path cell ") + FormatPos(p) +
                       " not on an open cell (a closed cell)";
            if (k > 0) {
                const CellPos& q = line[k - 1];
                // Row and column distance must add up to exactly 1: (1,1) to (1,2) gives 1, the
                // diagonal to (2,2) gives 2. Repeating a position gives 0, so it is reported as a
                // jump and not as a second visit.
                if (std::abs(p.row - q.row) + std::abs(p.col - q.col) != 1)
                    return where + ": step " + FormatPos(q) + " to " + FormatPos(p) +
                           " is not orthogonally adjacent (the line jumps)";
            }
            int& cellOwner = owner[static_cast<std::size_t>(p.row) * level.cols + p.col];
            // The line's own index is tested first so that crossing itself and crossing another
            // line get different messages; a free cell (-1) passes both tests.
            if (cellOwner == static_cast<int>(i))
                return where + ": visits " + FormatPos(p) + " twice, a second time";
            if (cellOwner >= 0)
                return "cell " + FormatPos(p) + " in two lines (" + std::to_string(cellOwner) +
                       " and " + std::to_string(i) + "), used a second time";
            cellOwner = static_cast<int>(i);
        }
    }
    if (scope == Scope::Playable) return std::nullopt;
    for (int r = 0; r < level.rows; ++r)
        for (int c = 0; c < level.cols; ++c)
            if (level.cells[r][c] == 0 && owner[static_cast<std::size_t>(r) * level.cols + c] < 0)
                return "open cell " + FormatPos({r, c}) + " not covered";
    for (std::size_t i = 0; i < level.lines.size(); ++i) {
        const auto& line = level.lines[i];
        const std::string where = "line " + std::to_string(i);
        if (line.size() < 3) return where + ": no drawn cells";
        const CellPos &a = line.front(), &b = line.back();
        // A path can be valid and still end beside its start: (0,0), (1,0), (1,1), (0,1) has dots
        // at distance 1 and is refused.
        if (std::abs(a.row - b.row) + std::abs(a.col - b.col) == 1)
            return where + ": dots " + FormatPos(a) + " and " + FormatPos(b) + " are adjacent";
    }
    return std::nullopt;
}

std::optional<std::string> LevelRules::CheckAll(const LevelFile& level, Scope scope) {
    if (auto broken = CheckShape(level)) return broken;
    return Check(level, scope);
}

}  // namespace lumo
