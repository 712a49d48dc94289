#include "tools/lumo-levels/HardSet.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "game/levels/solver/LevelPuzzle.h"
#include "game/levels/solver/LevelSolver.h"
#include "game/levels/solver/Rng.h"

namespace lumo::levels {

namespace {

bool Adjacent(int a, int b, int cols) {
    return std::abs(a / cols - b / cols) + std::abs(a % cols - b % cols) == 1;
}

// Squares of four cells where the path runs twice side by side in the same direction. Every one
// of them is a second solution for any line that holds both runs: swapping the two steps for the
// two across the square and reversing the part between them covers the same cells.
int SameWayRuns(const std::vector<int>& at, int rows, int cols) {
    auto step = [&](int a, int b) {
        const int d = at[b] - at[a];
        return d == 1 || d == -1 ? d : 0;
    };
    int count = 0;
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < cols; ++c) {
            const int a = r * cols + c, b = a + 1, x = a + cols, y = x + 1;
            const int top = step(a, b), bottom = step(x, y), left = step(a, x), right = step(b, y);
            count += top != 0 && top == bottom;
            count += left != 0 && left == right;
        }
    return count;
}

}  // namespace

std::optional<LevelFile> HardSet::Plant(int rows, int cols, int lines, std::uint64_t seed,
                                        double longestShare) {
    const int n = rows * cols;
    if (rows < 2 || cols < 2 || lines < 1 || 3 * lines > n) return std::nullopt;
    Rng rng(seed);
    // A serpentine through every cell, then many backbite moves: the end steps to a neighbour
    // inside the path and the part beyond that neighbour is reversed.
    std::vector<int> path;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) path.push_back(r * cols + (r % 2 ? cols - 1 - c : c));
    // A move that adds runs side by side in the same direction is mostly refused (each is a
    // second solution once both runs fall in one line), so the path winds in hairpins.
    std::vector<int> at(n);
    for (int i = 0; i < n; ++i) at[path[i]] = i;
    int runs = SameWayRuns(at, rows, cols);
    std::vector<int> before;
    for (int move = 0; move < 40 * n; ++move) {
        if (rng.Chance(0.5)) std::reverse(path.begin(), path.end());
        const int end = path.back(), r = end / cols, c = end % cols;
        const int dr[] = {-1, 1, 0, 0}, dc[] = {0, 0, -1, 1};
        const int d = rng.Below(4);
        const int nr = r + dr[d], nc = c + dc[d];
        if (nr < 0 || nc < 0 || nr >= rows || nc >= cols) continue;
        for (int i = 0; i < n; ++i) at[path[i]] = i;
        const int i = at[nr * cols + nc];
        if (i == n - 2) continue;
        before = path;
        std::reverse(path.begin() + i + 1, path.end());
        for (int k = 0; k < n; ++k) at[path[k]] = k;
        const int after = SameWayRuns(at, rows, cols);
        if (after > runs && !rng.Chance(0.1)) {
            path.swap(before);
            continue;
        }
        runs = after;
    }
    for (int i = 0; i < n; ++i) at[path[i]] = i;
    // Cut points: every piece at least 3 cells, its two ends not side by side.
    for (int attempt = 0; attempt < 2000; ++attempt) {
        std::vector<int> cuts{0, n};
        if (longestShare > 0) {
            // One long piece somewhere, the others cut from what is left.
            const int longest = static_cast<int>(longestShare * n + 0.999);
            if (longest + 3 * (lines - 1) > n) return std::nullopt;
            const int start = rng.Below(n - longest + 1);
            cuts.push_back(start);
            cuts.push_back(start + longest);
            for (int k = 3; k < lines; ++k) {
                int at = 1 + rng.Below(n - 1);
                if (at > start && at < start + longest)
                    at = rng.Chance(0.5) ? start : start + longest;
                cuts.push_back(at);
            }
        } else {
            for (int k = 1; k < lines; ++k) cuts.push_back(1 + rng.Below(n - 1));
        }
        std::sort(cuts.begin(), cuts.end());
        bool good = true;
        int longest = 0;
        for (int k = 0; k < lines && good; ++k) {
            const int from = cuts[k], to = cuts[k + 1];
            good = to - from >= 3 && !Adjacent(path[from], path[to - 1], cols);
            longest = std::max(longest, to - from);
        }
        if (good && longestShare > 0) good = longest >= longestShare * n;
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

std::optional<LevelFile> HardSet::PlantUnique(const HardBoardShape& shape, std::uint64_t seed,
                                              int attempts, std::size_t conflictLimit, int& tried) {
    tried = 0;
    const int n = shape.rows * shape.cols;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        Rng rng(Rng::Mix(seed, static_cast<std::uint64_t>(attempt)));
        // Fewer lines than wanted at first: the cuts that follow go where a second solution
        // differs from the planted one, which is what makes a board unique.
        const int first = std::max(1, shape.lines - 1 - rng.Below(3));
        auto level = Plant(shape.rows, shape.cols, first, rng.Next(), shape.longestShare);
        if (!level) continue;
        ++tried;
        // The planted path and where its pieces begin.
        std::vector<int> path;
        std::vector<int> cuts{0};
        for (const auto& line : level->lines) {
            for (const auto& p : line) path.push_back(p.row * shape.cols + p.col);
            cuts.push_back(static_cast<int>(path.size()));
        }
        auto toLevel = [&] {
            LevelFile out;
            out.rows = shape.rows;
            out.cols = shape.cols;
            out.cells.assign(shape.rows, std::vector<int>(shape.cols, 0));
            for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
                std::vector<CellPos> line;
                for (int i = cuts[k]; i < cuts[k + 1]; ++i)
                    line.emplace_back(path[i] / shape.cols, path[i] % shape.cols);
                out.lines.push_back(std::move(line));
            }
            return out;
        };
        std::vector<int> at(n);
        for (int i = 0; i < n; ++i) at[path[i]] = i;
        // Unique (proven) or not, for the current cuts.
        auto unique = [&](std::optional<Solution>* other) {
            auto candidate = toLevel();
            SolveOptions options;
            options.differentFrom = &candidate.lines;
            options.maxConflicts = conflictLimit;
            auto proof = LevelSolver::Solve(LevelPuzzle::FromLevel(candidate), options);
            if (other) *other = std::move(proof.otherSolution);
            return !proof.limitHit && proof.solutions == 1;
        };
        // Cut until unique, at steps a second solution does not take.
        bool done = false;
        for (int guard = 0; guard < n; ++guard) {
            std::optional<Solution> other;
            if (unique(&other)) {
                done = true;
                break;
            }
            if (!other) break;
            // Cut the path at a step the other solution does not take, where both pieces keep
            // three cells and their dots apart.
            std::vector<std::pair<int, int>> taken;
            for (const auto& line : *other)
                for (std::size_t i = 0; i + 1 < line.size(); ++i) {
                    const int a = line[i].row * shape.cols + line[i].col;
                    const int b = line[i + 1].row * shape.cols + line[i + 1].col;
                    taken.emplace_back(std::min(a, b), std::max(a, b));
                }
            std::sort(taken.begin(), taken.end());
            std::vector<int> choices;
            for (std::size_t k = 0; k + 1 < cuts.size(); ++k)
                for (int i = cuts[k] + 3; i + 3 <= cuts[k + 1]; ++i) {
                    const int a = path[i - 1], b = path[i];
                    if (std::binary_search(taken.begin(), taken.end(),
                                           std::pair{std::min(a, b), std::max(a, b)}))
                        continue;
                    if (Adjacent(path[cuts[k]], path[i - 1], shape.cols) ||
                        Adjacent(path[i], path[cuts[k + 1] - 1], shape.cols))
                        continue;
                    choices.push_back(i);
                }
            if (choices.empty()) break;
            cuts.push_back(choices[rng.Below(static_cast<int>(choices.size()))]);
            std::sort(cuts.begin(), cuts.end());
        }
        if (!done) continue;
        // Then join lines whose dots lie side by side while the board stays unique (fewer,
        // longer lines), the long piece of the extreme kind included.
        auto level2 = toLevel();
        auto& lines = level2.lines;
        auto provenUnique = [&] {
            SolveOptions options;
            options.differentFrom = &lines;
            options.maxConflicts = conflictLimit;
            const auto proof = LevelSolver::Solve(LevelPuzzle::FromLevel(level2), options);
            return !proof.limitHit && proof.solutions == 1;
        };
        auto touch = [&](const CellPos& p, const CellPos& q) {
            return std::abs(p.row - q.row) + std::abs(p.col - q.col) == 1;
        };
        for (bool joined = true; joined;) {
            joined = false;
            std::vector<std::array<int, 4>>
                pairs;  // line a, its end (0 front, 1 back), line b, end
            for (int x = 0; x < static_cast<int>(lines.size()); ++x)
                for (int y = x + 1; y < static_cast<int>(lines.size()); ++y)
                    for (int ex = 0; ex < 2; ++ex)
                        for (int ey = 0; ey < 2; ++ey) {
                            const auto& p = ex ? lines[x].back() : lines[x].front();
                            const auto& q = ey ? lines[y].back() : lines[y].front();
                            if (touch(p, q)) pairs.push_back({x, ex, y, ey});
                        }
            rng.Shuffle(pairs);
            for (const auto& [x, ex, y, ey] : pairs) {
                auto first = lines[x], second = lines[y];
                if (!ex) std::reverse(first.begin(), first.end());
                if (ey) std::reverse(second.begin(), second.end());
                std::vector<CellPos> merged = first;
                merged.insert(merged.end(), second.begin(), second.end());
                if (touch(merged.front(), merged.back())) continue;
                const auto saved = lines;
                lines.erase(lines.begin() + y);
                lines[x] = std::move(merged);
                if (provenUnique()) {
                    joined = true;
                    break;
                }
                lines = saved;
            }
        }
        std::size_t longest = 0;
        for (const auto& line : lines) longest = std::max(longest, line.size());
        if (static_cast<int>(lines.size()) <= shape.lines &&
            static_cast<double>(longest) >= shape.longestShare * n)
            return level2;
    }
    return std::nullopt;
}

}  // namespace lumo::levels
