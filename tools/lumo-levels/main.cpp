// lumo-levels: generates, checks and solves level files.
//
//   lumo-levels generate --rows R --cols C --count N --seed S [--blocks] [--blanks]
//                        [--prefix b1p01] [--start 1] --out DIR
//   lumo-levels check FILE... [--content assets/levels/content.json]
//   lumo-levels solve FILE
//   lumo-levels grade FILE... [--content assets/levels/content.json]
//   lumo-levels hard-set --out DIR [--seed S] [--attempts N] [--max-conflicts N]
//   lumo-levels bench DIR... [--method M] [--from-dots] [--compare] [--seconds 60] [--megabytes
//   4096]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "game/levels/ContentConfig.h"
#include "game/levels/solver/ForcedSearch.h"
#include "game/levels/solver/LevelChecker.h"
#include "game/levels/solver/LevelGenerator.h"
#include "game/levels/solver/LevelGrader.h"
#include "game/levels/solver/LevelPuzzle.h"
#include "game/levels/solver/LevelSolver.h"
#include "game/levels/solver/Rng.h"
#include "tools/lumo-levels/HardSet.h"

namespace fs = std::filesystem;
using namespace lumo;
using namespace lumo::levels;

namespace {

// Gives the bytes as stored, since binary mode leaves line ends alone for the strict parser. An
// empty file comes back as an empty string; nullopt stands for a file that could not be opened,
// which the commands report as "cannot read".
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Puzzle identity for spotting repeats: the board and the dots, not the planted paths.
std::string Signature(const LevelFile& level) {
    // The size goes in front because the kinds follow without row breaks: a 2x3 and a 3x2 open
    // board would otherwise both start with "000000". Each kind is 0, 1 or 2, so one digit per
    // cell is enough.
    std::string sig = std::to_string(level.rows) + "x" + std::to_string(level.cols) + ":";
    for (const auto& row : level.cells)
        for (int kind : row) sig += static_cast<char>('0' + kind);
    // Each line becomes one pair of cell numbers, row * 64 + col. Two cells share a number only if
    // a column reaches 64, so the signature tells boards of up to 64 columns apart.
    std::vector<std::pair<int, int>> dots;
    for (const auto& line : level.lines) {
        // Needs at least one position in the line, as front() and back() are undefined on an empty
        // vector. The path between the two dots is left out on purpose: two plantings with the
        // same dots are the same puzzle.
        dots.emplace_back(line.front().row * 64 + line.front().col,
                          line.back().row * 64 + line.back().col);
        // Direction must not matter: a line planted from (1,0) to (0,1) gives 64 and 1, and is
        // stored as 1-64 just like its reverse.
        if (dots.back().first > dots.back().second)
            std::swap(dots.back().first, dots.back().second);
    }
    // The order of the lines must not matter either, so the pairs are sorted before they are
    // written. An open 2x2 board with the single line (0,1) to (1,0) ends up as "2x2:0000:1-64".
    std::sort(dots.begin(), dots.end());
    for (const auto& [a, b] : dots) sig += ":" + std::to_string(a) + "-" + std::to_string(b);
    return sig;
}

struct GenerateArgs {
    GeneratorOptions options;
    int count = 0;
    std::uint64_t seed = 1;
    std::string prefix;  // ids are then l001, l002, ...
    int start = 1;
    // 0 or less lets RunGenerate take the hardware's thread count, held between 1 and 8. The value
    // changes the running time and not which levels are kept.
    int jobs = 0;
    std::string out;
};

// Runs in three stages: worker threads fill `results` by attempt number, one thread then picks and
// orders the levels, and only after that are files written. Returns 2 for unusable arguments, 1
// when too few levels were found, the grades jump or a file cannot be written, and 0 otherwise.
int RunGenerate(const GenerateArgs& args) {
    if (args.options.rows < 2 || args.options.cols < 2 || args.count < 1) {
        std::cerr << "generate: need --rows and --cols of at least 2 and --count of at least 1\n";
        return 2;
    }
    // One generator serves all the workers, so what differs between attempts is the seed handed to
    // TryGenerate.
    const LevelGenerator generator(args.options);
    // Attempts are numbered and their seeds derived from the run's seed; the levels kept are the
    // first distinct successes in that order, so the result depends on the seed only, however
    // the threads share the attempts. The threads stop once a finished prefix of attempts holds
    // enough of them. A limit on attempts ends a run whose options no candidate meets.
    const int maxAttempts = 200 * args.count + 1000;
    // Indexed by attempt number, not by order of completion. An empty optional with its `finished`
    // flag set is an attempt that failed; with the flag clear it is one still running. The two
    // vectors grow together and are touched only under `lock` while the workers run.
    std::vector<std::optional<GeneratedLevel>> results;
    std::vector<char> finished;
    std::set<std::string> prefixSeen;
    // Attempts 0 to prefix - 1 are all finished, and `prefixDistinct` counts the different puzzles
    // among them. Both only grow, and like `prefixSeen` they belong to `lock`.
    int prefix = 0, prefixDistinct = 0;
    // Hands out each attempt number once. Numbers are taken without gaps, and every number taken
    // below the limit is run to its end, so once the threads have joined the prefix reaches over
    // all of them.
    std::atomic<int> nextIndex{0};
    std::atomic<bool> enough{false};
    std::mutex lock;
    // hardware_concurrency() may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    const int jobs =
        args.jobs > 0 ? args.jobs
                      : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    const bool interactive = isatty(2) != 0;  // progress only for a person watching
    auto worker = [&] {
        // `enough` is looked at between attempts only. A worker in the middle of one finishes and
        // stores it, which leaves no hole in the prefix.
        while (!enough) {
            const int i = nextIndex++;
            if (i >= maxAttempts) return;
            // The slow part runs before the lock is taken, so the threads generate side by side
            // and queue only to store their results. Mixing the run's seed with the attempt number
            // makes the candidate independent of the thread that builds it.
            auto result = generator.TryGenerate(Rng::Mix(args.seed, static_cast<std::uint64_t>(i)));
            std::lock_guard guard(lock);
            // Attempts finish out of order. If number 5 comes in first, both vectors grow to 6
            // entries, and 0 to 4 stay marked as unfinished until their own workers report.
            if (static_cast<int>(results.size()) <= i) {
                results.resize(i + 1);
                finished.resize(i + 1, 0);
            }
            results[i] = std::move(result);
            finished[i] = 1;
            // One result can move the prefix by several steps: with 0, 1 and 3 finished it stands
            // at 2, and when 2 arrives it goes on to 4. Stopping on this prefix, not on the total
            // number of successes, keeps a fast later attempt from displacing a slower earlier
            // one.
            while (prefix < static_cast<int>(finished.size()) && finished[prefix]) {
                // A failed attempt moves the prefix on but adds nothing to the count; so does a
                // puzzle whose signature an earlier attempt already holds.
                if (results[prefix] && prefixSeen.insert(Signature(results[prefix]->level)).second)
                    ++prefixDistinct;
                ++prefix;
            }
            if (prefixDistinct >= args.count) enough = true;
            if (interactive)
                std::cerr << "\rgenerated " << prefixDistinct << "/" << args.count << std::flush;
        }
    };
    std::vector<std::thread> threads;
    for (int j = 0; j < jobs; ++j) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    if (interactive) std::cerr << "\n";

    // Walks the same attempts in the same order as the counting above, with a fresh set, and so
    // meets the same distinct levels. The prefix may hold more than `count` of them, since other
    // workers were still busy when `enough` was set; the surplus is dropped here.
    std::vector<GeneratedLevel> chosen;
    std::set<std::string> seen;
    for (int i = 0; i < prefix && static_cast<int>(chosen.size()) < args.count; ++i) {
        if (!results[i] || !seen.insert(Signature(results[i]->level)).second) continue;
        // Moves the level out, so `results[i]` must not be read for its level after this point.
        chosen.push_back(std::move(*results[i]));
    }
    // Reached when the limit on attempts ran out first. No folder or file has been created yet, so
    // a failed run leaves nothing behind.
    if (static_cast<int>(chosen.size()) < args.count) {
        std::cerr << "generate: only " << chosen.size() << " distinct levels could be made\n";
        return 1;
    }
    // Easier levels first: by the grade when asked for, then by the difficulty measure.
    std::stable_sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) {
        // The sort is stable, so levels equal in depth and difficulty keep their attempt order and
        // the numbering of the files stays the same from run to run.
        return a.depth != b.depth ? a.depth < b.depth : a.difficulty < b.difficulty;
    });
    // A graded pack rises without skipping a rule depth from one level to the next.
    for (std::size_t k = 1; k < chosen.size(); ++k)
        if (chosen[k].depth > chosen[k - 1].depth + 1) {
            // Depths 1, 1, 2, 3 pass, while 1, 2, 4 stop here at the step from 2 to 4. The depth
            // of the first level is not tested, so a pack may start at any depth.
            std::cerr << "generate: the grade jumps from depth " << chosen[k - 1].depth << " to "
                      << chosen[k].depth << "; ask for more levels or fewer depths\n";
            return 1;
        }

    // The error code overload keeps a failure from throwing. `ec` is not looked at: a folder that
    // could not be made shows up below as a file that does not open.
    std::error_code ec;
    fs::create_directories(args.out, ec);
    for (int k = 0; k < args.count; ++k) {
        char number[16];
        // Pads to at least three digits, and the same number goes into the id and the file name.
        // With prefix b1p01, start 1 and k = 4 the id is b1p01l005 and the file level005.txt;
        // number 1000 simply takes four digits.
        std::snprintf(number, sizeof number, "%03d", args.start + k);
        auto& level = chosen[k].level;
        level.id = args.prefix + "l" + number;
        const fs::path file = fs::path(args.out) / (std::string("level") + number + ".txt");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << level.ToText();
        // Ends the run at the first file that fails. The files written before it stay in the
        // folder.
        if (!out) {
            std::cerr << "generate: cannot write " << file.string() << "\n";
            return 1;
        }
        // The list of levels goes to stdout and the progress and errors to stderr, so a redirected
        // stdout holds just one line per written file.
        std::printf("%s %s %dx%d lines=%zu difficulty=%.2f work=%zu depth=%d\n",
                    file.string().c_str(), level.id.c_str(), level.rows, level.cols,
                    level.lines.size(), chosen[k].difficulty, chosen[k].solverWork,
                    chosen[k].depth);
    }
    return 0;
}

// Prints only what fails, and sends the closing summary to stderr, so stdout is empty when every
// level passes. Listed files and the levels of the content file share the same two counters; the
// result is 0 only if no failure was counted.
int RunCheck(const std::vector<std::string>& files, const std::string& content,
             const std::string& assets) {
    const auto started = std::chrono::steady_clock::now();
    int failed = 0, checked = 0;
    for (const auto& file : files) {
        ++checked;
        const auto text = ReadFile(file);
        if (!text) {
            std::printf("%s: cannot read\n", file.c_str());
            ++failed;
            continue;
        }
        // CheckText gets the raw text, so a malformed file and a level that breaks a rule both
        // come back as a `reason` and are reported in the same way.
        const auto result = LevelChecker::CheckText(*text);
        if (!result.Ok()) {
            std::printf("%s: %s\n", file.c_str(), result.reason.c_str());
            ++failed;
        }
    }
    if (!content.empty()) {
        const fs::path contentFile(content);
        // The content file lives at levels/content.json under the assets folder.
        const fs::path root =
            assets.empty() ? contentFile.parent_path().parent_path() : fs::path(assets);
        int levels = 0;
        // `levels` is filled by the call, while the returned strings are the finished messages,
        // each counted as one failure.
        const auto failures = LevelChecker::CheckContent(contentFile, root, levels);
        for (const auto& line : failures) std::printf("%s\n", line.c_str());
        checked += levels;
        failed += static_cast<int>(failures.size());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "checked %d levels in %.2f s: %d failures\n", checked, seconds, failed);
    return failed == 0 ? 0 : 1;
}

// Returns 0 only when the puzzle has exactly one solution. With several it still prints one of
// them, but returns 1, so a script can use the exit status as a uniqueness test.
int RunSolve(const std::string& file) {
    const auto text = ReadFile(file);
    if (!text) {
        std::printf("%s: cannot read\n", file.c_str());
        return 1;
    }
    std::string reason;
    const auto level = LevelFile::Parse(*text, reason);
    if (!level) {
        std::printf("%s: %s\n", file.c_str(), reason.c_str());
        return 1;
    }
    const auto result = LevelSolver::Solve(LevelPuzzle::FromLevel(*level));
    // Has to come before the tests on `solutions`: a search that was cut short has proven nothing
    // about the count, and a 0 there would be printed as "no solution".
    if (result.limitHit) {
        std::printf("solver gave up\n");
        return 1;
    }
    if (result.solutions == 0) {
        std::printf("no solution\n");
        return 1;
    }
    if (result.solutions > 1) std::printf("several solutions; one of them:\n");
    // One letter per line, '#' for blocks, ' ' for blanks.
    std::vector<std::string> board(level->rows, std::string(level->cols, '.'));
    for (int r = 0; r < level->rows; ++r)
        for (int c = 0; c < level->cols; ++c)
            if (level->cells[r][c] != 0) board[r][c] = level->cells[r][c] == 1 ? '#' : ' ';
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Overwrites the '.' of the open cells. `solution` is dereferenced without a test, which
    // relies on the solver filling it whenever it reports at least one solution.
    for (std::size_t i = 0; i < result.solution->size(); ++i)
        for (const auto& pos : (*result.solution)[i])
            board[pos.row][pos.col] = letters[i % letters.size()];
    for (const auto& row : board) std::printf("%s\n", row.c_str());
    for (std::size_t i = 0; i < result.solution->size(); ++i) {
        std::printf("line %zu:", i);
        for (const auto& pos : (*result.solution)[i]) std::printf(" %s", FormatPos(pos).c_str());
        std::printf("\n");
    }
    return result.solutions == 1 ? 0 : 1;
}

// Grades one level text; prints a line for it and adds its depth to `tally` (depth -> levels).
bool GradeOne(const std::string& where, const std::string& text, std::map<int, int>& tally) {
    std::string reason;
    const auto level = LevelFile::Parse(text, reason);
    if (!level) {
        std::printf("%s: %s\n", where.c_str(), reason.c_str());
        return false;
    }
    // A level that deduction cannot finish still counts as graded and is printed with solved=no;
    // only a contradiction is a failure.
    const auto grade = LevelGrader::Grade(LevelPuzzle::FromLevel(*level));
    if (grade.contradiction) {
        std::printf("%s: deduction finds no solution\n", where.c_str());
        return false;
    }
    std::printf("%s %s %dx%d lines=%zu depth=%d grade=%s steps=%d solved=%s\n", where.c_str(),
                level->id.c_str(), level->rows, level->cols, level->lines.size(), grade.Depth(),
                grade.Label().c_str(), grade.steps, grade.solved ? "yes" : "no");
    // Runs only for levels that were graded, so the counts in a tally add up to the number of
    // successful calls.
    ++tally[grade.Depth()];
    return true;
}

// Walks the depths and not the map, so every pack lists the same columns in the same order and a
// depth without levels prints as 0. The last depth, kExpertDepth, has no rule to name it and gets
// the word "expert" instead.
std::string Distribution(const std::map<int, int>& tally) {
    std::string text;
    for (int depth = 1; depth <= kExpertDepth; ++depth) {
        const auto it = tally.find(depth);
        const int count = it == tally.end() ? 0 : it->second;
        if (!text.empty()) text += " ";
        text += (depth == kExpertDepth ? std::string("expert")
                                       : GradeRuleName(static_cast<GradeRule>(depth))) +
                "=" + std::to_string(count);
    }
    return text;
}

// Grades level files, and with a content file every level of it, with one distribution line
// per pack.
int RunGrade(const std::vector<std::string>& files, const std::string& content) {
    const auto started = std::chrono::steady_clock::now();
    int failed = 0, graded = 0;
    std::map<int, int> all;
    for (const auto& file : files) {
        const auto text = ReadFile(file);
        ++graded;
        // `text` is tested first, so GradeOne never sees an unreadable file. GradeOne prints its
        // own reason when it fails, which is why only the unreadable case prints one here.
        if (!text || !GradeOne(file, *text, all)) {
            if (!text) std::printf("%s: cannot read\n", file.c_str());
            ++failed;
        }
    }
    // Pack lines are collected and printed at the end; printed at once they would be scattered
    // among the lines of the single levels.
    std::vector<std::string> summary;
    if (!content.empty()) {
        const fs::path contentFile(content);
        const auto text = ReadFile(contentFile);
        // The folder two levels up becomes the root of the resources: for
        // assets/levels/content.json that is assets.
        auto resources =
            std::make_shared<const engine::Resources>(contentFile.parent_path().parent_path());
        std::string error;
        // Parsing is skipped when the file could not be read; `error` then stays empty, so the
        // message below picks its text by the same test.
        const auto config =
            text ? ContentConfig::Parse(*text, resources, error) : std::optional<ContentConfig>{};
        if (!config) {
            std::printf("%s: %s\n", content.c_str(), text ? error.c_str() : "cannot read");
            return 1;
        }
        for (const auto& bundle : config->bundles)
            for (const auto& pack : bundle.PackInfos()) {
                // Each pack gets its own tally for its summary line, which is then added to `all`.
                // Files named on the command line go into `all` directly, and a level that is both
                // listed and in a pack is counted twice.
                std::map<int, int> tally;
                for (const auto& file : pack.levelFiles) {
                    ++graded;
                    if (!GradeOne(file.path(), file.read(), tally)) ++failed;
                }
                for (const auto& [depth, count] : tally) all[depth] += count;
                summary.push_back(pack.packId + " (" + std::to_string(pack.levelFiles.size()) +
                                  "): " + Distribution(tally));
            }
    }
    for (const auto& line : summary) std::printf("pack %s\n", line.c_str());
    // Every level either reached a tally or was counted as failed, so graded - failed is the sum
    // of the columns that feed this line.
    std::printf("all (%d): %s\n", graded - failed, Distribution(all).c_str());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "graded %d levels in %.2f s: %d failures\n", graded, seconds, failed);
    return failed == 0 ? 0 : 1;
}

// The project's hard boards, each proven to have exactly one solution: open 11x11 to 14x14 boards
// of 6 to 12 long, winding lines ("open"), and 11x11 and 12x12 boards of 6 lines where one line
// winds through over half of the board ("extreme"). Boards are planted on worker threads, each
// from its own seed, so the set is the same whatever the thread count; the time is bounded by the
// candidates per board and the conflicts per proof.
int RunHardSet(const std::string& out, std::uint64_t seed, int attempts, std::size_t conflicts,
               int jobs) {
    // One board to make, with room for its outcome. A worker fills `level` and `tried` in place;
    // an empty `level` after the run means that no candidate was proven unique.
    struct Slot {
        std::string folder, name;
        HardBoardShape shape;
        std::optional<LevelFile> level;
        int tried = 0;
    };
    std::vector<Slot> slots;
    // Four sizes with three copies each give 12 open boards. The number of lines is a whole-number
    // division, size * size / 9: 13 lines at 11x11, 16 at 12x12, 18 at 13x13 and 21 at 14x14, or
    // about nine cells a line.
    for (int size = 11; size <= 14; ++size)
        for (char copy : {'a', 'b', 'c'}) {
            char name[32];
            std::snprintf(name, sizeof name, "hard-%dx%d-%c", size, size, copy);
            slots.push_back({"open", name, {size, size, size * size / 9, 0}, std::nullopt, 0});
        }
    // The extreme kind: one line covers a quarter of an 11x11 board, a fifth of a 12x12 one.
    for (int size = 11; size <= 12; ++size)
        for (char copy : {'a', 'b', 'c', 'd'}) {
            char name[32];
            std::snprintf(name, sizeof name, "extreme-%dx%d-%c", size, size, copy);
            slots.push_back({"extreme",
                             name,
                             {size, size, size * size / 9, size == 11 ? 0.25 : 0.2},
                             std::nullopt,
                             0});
        }
    // Gives each slot to exactly one worker. `slots` is complete before the threads start and does
    // not grow afterwards, so the workers write to separate elements and need no lock.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < slots.size();) {
            auto& slot = slots[i];
            const auto& shape = slot.shape;
            // A number of its own for each board, built from rows, lines and the copy letter at
            // the end of the name. hard-11x11-b gives 11000 + 130 + 1 = 11131. The parts do not
            // run into each other while there are fewer than 100 lines and 10 copies.
            const std::uint64_t key = static_cast<std::uint64_t>(shape.rows) * 1000 +
                                      static_cast<std::uint64_t>(shape.lines) * 10 +
                                      static_cast<std::uint64_t>(slot.name.back() - 'a');
            // The extra 500000 separates the kinds, which would otherwise share keys:
            // extreme-11x11-b becomes 511131 where hard-11x11-b is 11131. Changing the key or a
            // name's last letter changes the boards that a given seed produces.
            slot.level = HardSet::PlantUnique(
                shape, Rng::Mix(seed, key + (shape.longestShare > 0 ? 500'000 : 0)), attempts,
                conflicts, slot.tried);
        }
    };
    const int threads =
        jobs > 0 ? jobs
                 : std::max(1, std::min(8, static_cast<int>(std::thread::hardware_concurrency())));
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work);
    for (auto& thread : pool) thread.join();
    // A slot none of whose candidates was proven unique is left out (the same ones every run).
    for (auto& slot : slots) {
        // Leaving a board out is not an error: the run goes on and can still return 0, so the
        // number of files may be smaller than the number of slots.
        if (!slot.level) {
            std::cerr << "hard-set: no unique " << slot.name << " in " << slot.tried
                      << " candidates, left out\n";
            continue;
        }
        std::fprintf(stderr, "hard-set: %s unique (candidate %d)\n", slot.name.c_str(), slot.tried);
        slot.level->id = slot.name;
        // Gives paths such as DIR/open/hard-11x11-a.txt and DIR/extreme/extreme-11x11-a.txt.
        // RunCompare finds its extreme boards by that word in the path.
        const fs::path folder = fs::path(out) / slot.folder;
        std::error_code ec;
        fs::create_directories(folder, ec);
        std::ofstream file(folder / (slot.name + ".txt"), std::ios::binary | std::ios::trunc);
        file << slot.level->ToText();
        if (!file) {
            std::cerr << "hard-set: cannot write into " << folder.string() << "\n";
            return 1;
        }
    }
    return 0;
}

// Options of one bench run, handed unchanged to every child process. The two budgets start from
// the solver's own defaults, so a run without flags measures the solver as it is normally set up.
struct BenchArgs {
    std::vector<std::string> paths;
    std::string method = "portfolio";
    std::size_t budget = SolveOptions{}.frontierBudget;
    std::size_t searchBudget = SolveOptions{}.searchBudget;
    int seconds = 60;
    int megabytes = 4096;
    /// Prove from the dots alone, as a solver that is given no solution does.
    bool fromDots = false;
    /// Also time our single-solution search on each board and print the ratios.
    bool compare = false;
};

// One measured run: its time, effort and verdict; `capped` when the child hit a limit.
struct BenchRun {
    // Elapsed time as the child measured it; for a capped run, the processor time the child spent
    // in user mode.
    double ms = 0;
    double peakMb = 0;
    // States for the proofs and nodes for the searches, so the numbers can be compared only
    // between runs of the same kind of method. It stays 0 for a capped run.
    std::size_t effort = 0;
    std::string verdict;
    bool capped = false;
};

// The work of one run on one level text, in the child process.
BenchRun Measure(const std::string& text, const std::string& method, const BenchArgs& args) {
    // The clock starts before parsing, so reading the level's text into a puzzle is part of the
    // time, while opening the file and starting the process are not.
    BenchRun run;
    const auto started = std::chrono::steady_clock::now();
    if (method == "solve-only" || method == "search") {
        // The stand-in for a solver that only solves: one solution of the dots, no proof.
        std::string reason;
        const auto level = LevelFile::Parse(text, reason);
        if (!level) {
            run.verdict = reason;
        } else {
            // Decides what the search can claim. Stopping at the first solution shows only that
            // the board is solvable, hence "solved"; looking for a second one is what allows the
            // verdict "one solution".
            const int upTo = method == "search" ? 2 : 1;
            const auto found = ForcedSearch::Count(LevelPuzzle::FromLevel(*level), upTo);
            run.verdict = found.solutions == 2   ? "several solutions"
                          : found.solutions == 0 ? "no solution"
                          : upTo == 2            ? "one solution"
                                                 : "solved";
            run.effort = found.nodes;
        }
    } else {
        SolveOptions options;
        // Any other name falls through to the portfolio. The IsMember check on --method keeps a
        // misspelt name from ending up here.
        options.method = method == "frontier" ? SolverMethod::Frontier
                         : method == "sat"    ? SolverMethod::Sat
                                              : SolverMethod::Portfolio;
        options.frontierBudget = args.budget;
        options.searchBudget = args.searchBudget;
        // Two ways to the same verdict. From the dots, the solver gets only the puzzle and has to
        // find the first solution itself; otherwise CheckText also has the lines stored in the
        // level.
        if (args.fromDots) {
            std::string reason;
            const auto level = LevelFile::Parse(text, reason);
            if (!level) {
                run.verdict = reason;
            } else {
                const auto result = LevelSolver::Solve(LevelPuzzle::FromLevel(*level), options);
                run.verdict = result.limitHit         ? "limit reached"
                              : result.solutions == 1 ? "one solution"
                              : result.solutions == 0 ? "no solution"
                                                      : "several solutions";
                // Conflicts are mentioned only when there were some, so a verdict without the
                // suffix is one that was reached without any SAT conflict.
                if (result.conflicts != 0)
                    run.verdict += " (sat, " + std::to_string(result.conflicts) + " conflicts)";
                run.effort = result.states;
            }
        } else {
            const auto result = LevelChecker::CheckText(text, options);
            run.verdict = result.Ok() ? "one solution" : result.reason;
            if (result.solverConflicts != 0)
                run.verdict += " (sat, " + std::to_string(result.solverConflicts) + " conflicts)";
            run.effort = result.solverStates;
        }
    }
    run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                 .count();
    return run;
}

// One run in a child process, so that each board's peak memory is its own and a board that
// blows up is stopped at the time or memory limit without taking the run down.
std::optional<BenchRun> RunChild(const std::string& text, const std::string& method,
                                 const BenchArgs& args) {
    // The child writes its result into pipeFd[1] as one line of text, and the parent reads it from
    // pipeFd[0]. Nullopt means that no child could be started, which is different from a run that
    // hit a limit.
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return std::nullopt;
    // fork() copies unwritten stdio buffers too. Flushing first leaves the child no pending table
    // rows that could be printed a second time.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        close(pipeFd[0]);
        rlimit memory{};
        // The cast comes before the shift, so 4096 << 20 = 4294967296 bytes is computed in the
        // wide type and does not overflow an int. The limit is on address space, so a large
        // reservation counts even if its pages are never touched.
        memory.rlim_cur = memory.rlim_max = static_cast<rlim_t>(args.megabytes) << 20;
        setrlimit(RLIMIT_AS, &memory);
        // Counts elapsed seconds, not processor time. No handler is installed, so SIGALRM ends the
        // child, and the parent recognises the time limit by that signal. With 0 seconds no alarm
        // is set at all.
        alarm(static_cast<unsigned>(args.seconds));
        BenchRun run;
        try {
            run = Measure(text, method, args);
        } catch (const std::bad_alloc&) {
            // Under the address space limit a failed allocation shows up as bad_alloc. _exit
            // leaves at once, without running the exit handlers or flushing the streams copied
            // from the parent.
            _exit(3);
        }
        // The verdict goes last because it contains spaces, as in "12.500000 340 one solution";
        // the two numbers before it do not.
        const std::string line =
            std::to_string(run.ms) + " " + std::to_string(run.effort) + " " + run.verdict;
        [[maybe_unused]] const auto written = write(pipeFd[1], line.data(), line.size());
        _exit(0);
    }
    // Must happen before reading. While the parent holds its own copy of the write end, the pipe
    // never reports its end and the loop below would wait for ever.
    close(pipeFd[1]);
    std::string reply;
    char buffer[256];
    // Reads until the child has closed its end, by finishing or by being killed. Waiting for the
    // child first could hang both sides if a reply ever filled the pipe.
    for (ssize_t got; (got = read(pipeFd[0], buffer, sizeof buffer)) > 0;)
        reply.append(buffer, static_cast<std::size_t>(got));
    close(pipeFd[0]);
    int status = 0;
    rusage usage{};
    // wait4 returns the resource usage of this one child, which is what keeps the peak memory of
    // one board apart from the next.
    wait4(child, &status, 0, &usage);
    BenchRun run;
    // Linux reports ru_maxrss in kilobytes: 204800 becomes 200.0 MB.
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        std::istringstream in(reply);
        in >> run.ms >> run.effort;
        // Skips the space after the second number, then takes the rest of the line whole, spaces
        // included.
        std::getline(in >> std::ws, run.verdict);
        return run;
    }
    // Exit status 3 from the bad_alloc handler arrives here too and gets the second text, while a
    // death by SIGALRM gets the first.
    run.capped = true;
    run.verdict = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM
                      ? "stopped at the time limit"
                      : "stopped at the memory limit";
    // The child was stopped before it could send its own time, so its user time stands in: 59 s
    // and 500000 us give 59500.0 ms.
    run.ms = static_cast<double>(usage.ru_utime.tv_sec) * 1000.0 +
             static_cast<double>(usage.ru_utime.tv_usec) / 1000.0;
    return run;
}

// Folders are searched through all their levels for .txt files; a path that is not a folder is
// taken as it is, whatever its extension. The arguments keep their order, and a file reached twice
// is measured twice.
std::vector<fs::path> LevelFiles(const std::vector<std::string>& paths) {
    std::vector<fs::path> files;
    for (const auto& path : paths) {
        if (fs::is_directory(path)) {
            std::vector<fs::path> inDir;
            for (const auto& entry : fs::recursive_directory_iterator(path))
                if (entry.is_regular_file() && entry.path().extension() == ".txt")
                    inDir.push_back(entry.path());
            // Directory iterators give no fixed order, so each folder's files are sorted to make
            // the tables of two runs line up.
            std::sort(inDir.begin(), inDir.end());
            files.insert(files.end(), inDir.begin(), inDir.end());
        } else {
            files.emplace_back(path);
        }
    }
    return files;
}

// With --compare: per board the proof and the single solve, and the ratio solve / proof (above 1:
// the proof is faster) in all, over the "extreme" boards and at the worst board.
int RunCompare(const BenchArgs& args, const std::vector<fs::path>& files) {
    // `worst` is the smallest ratio, the board where the proof does worst against the single
    // solve. It starts far above any real ratio so that the first measured board replaces it.
    double proofMs = 0, solveMs = 0, extremeProof = 0, extremeSolve = 0, worst = 1e300;
    std::string worstName;
    int capped = 0;
    std::printf("%-44s %9s %9s %7s  %s\n", "board", "proof ms", "solve ms", "ratio", "verdict");
    for (const auto& file : files) {
        const auto text = ReadFile(file);
        if (!text) {
            std::printf("%s: cannot read\n", file.string().c_str());
            continue;
        }
        // Two separate children, one after the other, so neither run shares memory or processor
        // time with the other. Each has the full time and memory limit to itself.
        const auto proof = RunChild(*text, args.method, args);
        const auto solve = RunChild(*text, "solve-only", args);
        if (!proof || !solve) return 1;
        const std::string name = file.string();
        // Counts boards, not runs: a board where both children were stopped adds one. Its times
        // still go into the sums below, unlike in RunBench, which leaves capped boards out.
        if (proof->capped || solve->capped) ++capped;
        // 20 ms for the proof and 50 ms for the solve give 2.50. The floor of 0.001 ms keeps a
        // proof too short to measure from dividing by zero.
        const double ratio = solve->ms / std::max(proof->ms, 1e-3);
        std::printf("%-44s %9.1f %9.1f %7.2f  %s; %s\n", name.c_str(), proof->ms, solve->ms, ratio,
                    proof->verdict.c_str(), solve->verdict.c_str());
        proofMs += proof->ms;
        solveMs += solve->ms;
        // Looks at the whole path, so a folder named "extreme" is enough to count a board in.
        if (name.find("extreme") != std::string::npos) {
            extremeProof += proof->ms;
            extremeSolve += solve->ms;
        }
        if (ratio < worst) {
            worst = ratio;
            worstName = name;
        }
    }
    std::printf(
        "%zu boards: proofs %.1f ms, single solves %.1f ms, ratio %.2f in all, %.2f on the "
        "extreme boards, worst %.2f (%s), %d capped\n",
        files.size(), proofMs, solveMs, solveMs / std::max(proofMs, 1e-3),
        extremeProof > 0 ? extremeSolve / extremeProof : 0.0, files.empty() ? 0.0 : worst,
        worstName.c_str(), capped);
    return capped == 0 ? 0 : 1;
}

// Measures the boards one at a time, so they do not compete for the processor. The exit status
// tells whether a board hit a limit; a verdict such as "several solutions" does not change it.
int RunBench(const BenchArgs& args) {
    const auto files = LevelFiles(args.paths);
    if (args.compare) return RunCompare(args, files);
    double totalMs = 0, worstMs = 0, worstMb = 0;
    int capped = 0;
    std::printf("%-44s %9s %8s %10s  %s\n", "board", "ms", "peak MB",
                args.method == "solve-only" ? "nodes" : "states", "verdict");
    for (const auto& file : files) {
        const auto text = ReadFile(file);
        if (!text) {
            std::printf("%s: cannot read\n", file.string().c_str());
            continue;
        }
        const auto run = RunChild(*text, args.method, args);
        if (!run) return 1;
        const std::string name = file.string();
        // A capped board has no finished time or effort, so it prints "-" and stays out of the
        // total, the slowest time and the largest peak.
        if (run->capped) {
            ++capped;
            std::printf("%-44s %9.1f %8.1f %10s  %s\n", name.c_str(), run->ms, run->peakMb, "-",
                        run->verdict.c_str());
            continue;
        }
        totalMs += run->ms;
        worstMs = std::max(worstMs, run->ms);
        worstMb = std::max(worstMb, run->peakMb);
        std::printf("%-44s %9.1f %8.1f %10zu  %s\n", name.c_str(), run->ms, run->peakMb,
                    run->effort, run->verdict.c_str());
    }
    std::printf(
        "%zu boards: %.1f ms in all, slowest %.1f ms, largest peak %.1f MB, %d capped "
        "(%d s, %d MB)\n",
        files.size(), totalMs, worstMs, worstMb, capped, args.seconds, args.megabytes);
    return capped == 0 ? 0 : 1;
}

}  // namespace

// Options are bound to local variables by reference, parsed once, and then the chosen command runs
// and its result becomes the exit status. Status 2 marks arguments that parse but cannot be used,
// such as `check` without any input.
int main(int argc, char** argv) {
    CLI::App app{"Generates, checks and solves the puzzle's level files"};
    // Demands exactly one subcommand, so the chain of parsed() tests at the end finds a single
    // match whatever its order.
    app.require_subcommand(1);

    GenerateArgs gen;
    auto* generate = app.add_subcommand("generate", "Write N levels with exactly one solution");
    generate->add_option("--rows", gen.options.rows, "Board rows")->required();
    generate->add_option("--cols", gen.options.cols, "Board columns")->required();
    generate->add_option("--count", gen.count, "Number of levels")->required();
    generate->add_option("--seed", gen.seed, "Seed; the same seed gives the same levels")
        ->required();
    generate->add_flag("--blocks", gen.options.blocks, "Scatter block cells");
    generate->add_flag("--blanks", gen.options.blanks, "Cut blank cells from the border");
    generate->add_option("--prefix", gen.prefix,
                         "Id prefix; ids are PREFIX l NNN (e.g. b1p03l017; l017 without one)");
    generate->add_option("--start", gen.start, "Number of the first level file")
        ->capture_default_str();
    generate
        ->add_option("--merge-tries", gen.options.mergeTries,
                     "Solver runs spent making lines longer")
        ->capture_default_str();
    generate
        ->add_option("--rewire-tries", gen.options.rewireTries,
                     "Solver runs spent moving dots when no merge keeps the level unique")
        ->capture_default_str();
    generate
        ->add_option("--fill-lines", gen.options.fillLines,
                     "Lengthen the planted lines until there are this few (0: not at all)")
        ->capture_default_str();
    generate
        ->add_option("--max-conflicts", gen.options.maxConflicts,
                     "SAT conflicts a candidate may spend in all (0: no limit)")
        ->capture_default_str();
    generate
        ->add_option("--max-proof-conflicts", gen.options.maxProofConflicts,
                     "Drop candidates whose fresh proof takes more SAT conflicts (0: no limit)")
        ->capture_default_str();
    generate
        ->add_option("--window", gen.options.window,
                     "Side of the windows searched for a second solution first (0: none)")
        ->capture_default_str();
    generate->add_option("--max-lines", gen.options.maxLines, "Drop candidates with more lines")
        ->capture_default_str();
    generate->add_flag("--grade", gen.options.grade,
                       "Grade the levels by deduction and order the pack by the grade");
    generate
        ->add_option("--max-depth", gen.options.maxDepth,
                     "Drop candidates graded deeper (1 ends ... 4 look-ahead, 5 expert; 0: any)")
        ->capture_default_str();
    generate->add_option("--min-depth", gen.options.minDepth, "Drop candidates graded shallower")
        ->capture_default_str();
    generate->add_option("--jobs", gen.jobs, "Worker threads (default: up to 8)");
    generate->add_option("--out", gen.out, "Output folder")->required();

    std::vector<std::string> files;
    std::string content, assets;
    // Neither the files nor --content is marked as required, because either one is enough; the
    // test after parsing catches the case where both are missing.
    auto* check = app.add_subcommand("check", "Check level files; one line per failing file");
    check->add_option("files", files, "Level files");
    check->add_option("--content", content, "Also check every level listed in this content file");
    check->add_option("--assets", assets, "Assets folder of --content (default: two levels up)");

    std::string solveFile;
    auto* solve = app.add_subcommand("solve", "Print the solution of a level");
    solve->add_option("file", solveFile, "Level file")->required();

    std::vector<std::string> gradeFiles;
    std::string gradeContent;
    auto* grade = app.add_subcommand(
        "grade", "Grade levels by the deduction rules a person needs: depth, steps, solved");
    grade->add_option("files", gradeFiles, "Level files");
    grade->add_option("--content", gradeContent, "Also grade every level of this content file");

    std::string hardOut;
    std::uint64_t hardSeed = 17;
    auto* hardSet = app.add_subcommand("hard-set", "Write the project's hard boards");
    hardSet->add_option("--out", hardOut, "Output folder")->required();
    hardSet->add_option("--seed", hardSeed, "Seed")->capture_default_str();
    // Initialised before the options are added, because capture_default_str copies the value a
    // variable holds at that moment into the help text.
    int hardAttempts = 400, hardJobs = 0;
    std::size_t hardConflicts = 200'000;
    hardSet->add_option("--attempts", hardAttempts, "Candidates planted per board at most")
        ->capture_default_str();
    hardSet->add_option("--max-conflicts", hardConflicts, "SAT conflicts per proof at most")
        ->capture_default_str();
    hardSet->add_option("--jobs", hardJobs, "Worker threads (default: up to 8)");

    BenchArgs benchArgs;
    auto* bench = app.add_subcommand(
        "bench", "Prove level files one by one: per board time, peak memory and verdict");
    bench->add_option("paths", benchArgs.paths, "Level files or folders")->required();
    bench
        ->add_option("--method", benchArgs.method,
                     "portfolio, frontier or sat (proofs), solve-only (our single-solution "
                     "search, a stand-in for a solver that only solves)")
        ->check(CLI::IsMember({"portfolio", "frontier", "sat", "solve-only", "search"}))
        ->capture_default_str();
    bench->add_flag("--from-dots", benchArgs.fromDots,
                    "Prove from the dots alone, without the level's own lines as a first solution");
    bench->add_flag("--compare", benchArgs.compare,
                    "Prove from the dots and also solve once with solve-only; print the ratios");
    bench->add_option("--budget", benchArgs.budget, "Frontiers before the portfolio asks SAT")
        ->capture_default_str();
    bench
        ->add_option("--search-budget", benchArgs.searchBudget,
                     "Nodes of the forced-move search before the frontier programme (0: none)")
        ->capture_default_str();
    bench->add_option("--seconds", benchArgs.seconds, "Time limit per board")
        ->capture_default_str();
    bench->add_option("--megabytes", benchArgs.megabytes, "Memory limit per board")
        ->capture_default_str();

    // Returns from main by itself on --help or on an argument error, with the status CLI11
    // chooses. The code below runs only with options that passed their checks.
    CLI11_PARSE(app, argc, argv);
    if (hardSet->parsed())
        return RunHardSet(hardOut, hardSeed, hardAttempts, hardConflicts, hardJobs);
    if (bench->parsed()) {
        // The single solve is given the dots only, so the proof it is set beside is too.
        if (benchArgs.compare) benchArgs.fromDots = true;
        return RunBench(benchArgs);
    }
    if (generate->parsed()) return RunGenerate(gen);
    if (check->parsed()) {
        if (files.empty() && content.empty()) {
            std::cerr << "check: give level files or --content\n";
            return 2;
        }
        return RunCheck(files, content, assets);
    }
    if (solve->parsed()) return RunSolve(solveFile);
    if (grade->parsed()) {
        if (gradeFiles.empty() && gradeContent.empty()) {
            std::cerr << "grade: give level files or --content\n";
            return 2;
        }
        return RunGrade(gradeFiles, gradeContent);
    }
    return 2;
}
