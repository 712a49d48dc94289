/*
 * Builds one level by threading a random path through every cell and cutting it into lines. A
 * serpentine path is stirred by 40 * n random moves, each of which leaves it a single path over
 * the same cells. Then up to 2000 random sets of cut points are tried, and the first set whose
 * pieces all pass the length and end tests becomes the level. All random choices come from one
 * generator, so changing the order of draws changes the board a seed gives.
 */
#include "tools/lumo-levels/HardSet.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game/levels/solver/Rng.h"

namespace lumo::levels {

namespace {

bool Adjacent(int a, int b, int cols) {
    return std::abs(a / cols - b / cols) + std::abs(a % cols - b % cols) == 1;
}

}  // namespace

std::optional<LevelFile> HardSet::Plant(int rows, int cols, int lines, std::uint64_t seed) {
    const int n = rows * cols;
    // The pieces share n cells at 3 or more each, so 3 lines cannot fit a 2x4 board: 9 > 8.
    if (rows < 2 || cols < 2 || lines < 1 || 3 * lines > n) return std::nullopt;
    Rng rng(seed);
    // A serpentine through every cell, then many backbite moves: the end steps to a neighbour
    // inside the path and the part beyond that neighbour is reversed.
    std::vector<int> path;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) path.push_back(r * cols + (r % 2 ? cols - 1 - c : c));
    std::vector<int> at(n);
    for (int i = 0; i < n; ++i) at[path[i]] = i;
    for (int move = 0; move < 40 * n; ++move) {
        if (rng.Chance(0.5)) std::reverse(path.begin(), path.end());
        const int end = path.back(), r = end / cols, c = end % cols;
        const int dr[] = {-1, 1, 0, 0}, dc[] = {0, 0, -1, 1};
        const int d = rng.Below(4);
        const int nr = r + dr[d], nc = c + dc[d];
        if (nr < 0 || nc < 0 || nr >= rows || nc >= cols) continue;
        for (int i = 0; i < n; ++i) at[path[i]] = i;
        const int i = at[nr * cols + nc];
        // Position n - 2 is the end's own predecessor; reversing the single cell after it would
        // change nothing.
        if (i == n - 2) continue;
        // With n = 6 and i = 2, the order 0 1 2 3 4 5 becomes 0 1 2 5 4 3: the old end now follows
        // its neighbour and cell 3 is the new end.
        std::reverse(path.begin() + i + 1, path.end());
    }
    // Cut points: every piece at least 3 cells, its two ends not side by side.
    for (int attempt = 0; attempt < 2000; ++attempt) {
        std::vector<int> cuts{0, n};
        for (int k = 1; k < lines; ++k) cuts.push_back(1 + rng.Below(n - 1));
        // Neighbouring cuts bound half-open pieces; two equal cuts make an empty piece, which the
        // length test rejects.
        std::sort(cuts.begin(), cuts.end());
        bool good = true;
        for (int k = 0; k < lines && good; ++k) {
            const int from = cuts[k], to = cuts[k + 1];
            good = to - from >= 3 && !Adjacent(path[from], path[to - 1], cols);
        }
        if (!good) continue;
        LevelFile level;
        level.rows = rows;
        level.cols = cols;
        level.cells.assign(rows, std::vector<int>(cols, 0));
        for (int k = 0; k < lines; ++k) {
            std::vector<CellPos> line;
            for (int i = cuts[k]; i < cuts[k + 1]; ++i)
                line.emplace_back(path[i] / cols, path[i] % cols);
            level.lines.push_back(std::move(line));
        }
        return level;
    }
    return std::nullopt;
}

}  // namespace lumo::levels
