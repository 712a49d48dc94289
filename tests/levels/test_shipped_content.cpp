// The shipped levels meet the content's targets: enough of them, big boards with few lines, no
// trivial lines, and packs that get harder from first level to last: the first bundles by the
// open cells per line, the later ones by their grade, the deduction rules a person needs. (That
// each has exactly one solution is the shipped_levels_check test.)
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "game/levels/LevelFile.h"
#include "game/levels/solver/LevelGrader.h"
#include "game/levels/solver/LevelPuzzle.h"

namespace fs = std::filesystem;
using namespace lumo;

namespace {

const fs::path kAssets = fs::path(LUMO_SOURCE_DIR) / "assets";

// Bundles from this one on came with the grader; the ones before keep their levels and order.
constexpr std::size_t kFirstGradedBundle = 3;

struct Pack {
    std::string id;
    std::vector<LevelFile> levels;
    std::vector<int> grades;
    std::size_t bundle = 0;
    bool firstOfBundle = false;
};

std::vector<Pack> ReadShippedPacks() {
    std::ifstream in(kAssets / "levels" / "content.json");
    const auto content = nlohmann::json::parse(in);
    std::vector<Pack> packs;
    std::size_t bundleIndex = 0;
    for (const auto& bundle : content.at("bundles")) {
        bool first = true;
        for (const auto& pack : bundle.at("packs")) {
            Pack read{pack.at("packId").get<std::string>(), {}, {}, bundleIndex, first};
            first = false;
            if (pack.contains("levelGrades"))
                read.grades = pack.at("levelGrades").get<std::vector<int>>();
            for (const auto& file : pack.at("levelFiles")) {
                std::ifstream level(kAssets / file.get<std::string>(), std::ios::binary);
                std::stringstream text;
                text << level.rdbuf();
                std::string reason;
                auto parsed = LevelFile::Parse(text.str(), reason);
                EXPECT_TRUE(parsed) << file << ": " << reason;
                if (parsed) read.levels.push_back(std::move(*parsed));
            }
            packs.push_back(std::move(read));
        }
        ++bundleIndex;
    }
    return packs;
}

double OpenCellsPerLine(const LevelFile& level) {
    int open = 0;
    for (const auto& row : level.cells)
        open += static_cast<int>(std::count(row.begin(), row.end(), 0));
    return static_cast<double>(open) /
           static_cast<double>(std::max<std::size_t>(1, level.lines.size()));
}

TEST(ShippedContentTest, MeetsTheContentTargets) {
    const auto packs = ReadShippedPacks();
    std::size_t total = 0;
    // Per board side: the most lines a level may have and the most its pack's median may have.
    const std::map<int, std::pair<std::size_t, std::size_t>> lineLimits = {{11, {12, 12}},
                                                                           {14, {16, 14}}};
    std::map<int, int> packsOfSide;
    for (const auto& pack : packs) {
        ASSERT_GE(pack.levels.size(), 8u) << pack.id;
        total += pack.levels.size();
        std::vector<std::size_t> lines;
        for (const auto& level : pack.levels) {
            lines.push_back(level.lines.size());
            for (const auto& line : level.lines) {
                EXPECT_GE(line.size(), 3u) << level.id << ": a line shorter than three cells";
                const int apart = std::abs(line.front().row - line.back().row) +
                                  std::abs(line.front().col - line.back().col);
                EXPECT_GT(apart, 1) << level.id << ": a line's dots side by side";
            }
        }
        const int side = std::max(pack.levels.front().rows, pack.levels.front().cols);
        if (const auto limit = lineLimits.find(side); limit != lineLimits.end()) {
            ++packsOfSide[side];
            std::sort(lines.begin(), lines.end());
            EXPECT_LE(lines.back(), limit->second.first) << pack.id;
            EXPECT_LE(lines[lines.size() / 2], limit->second.second) << pack.id << " median";
        }
        EXPECT_EQ(pack.grades.size(), pack.levels.size()) << pack.id << ": every level graded";
        if (pack.bundle >= kFirstGradedBundle) continue;  // ordered by the grade instead
        // Harder towards the end: the last quarter's lines are clearly longer than the first's.
        const std::size_t quarter = pack.levels.size() / 4;
        double first = 0, last = 0;
        for (std::size_t k = 0; k < quarter; ++k) {
            first += OpenCellsPerLine(pack.levels[k]);
            last += OpenCellsPerLine(pack.levels[pack.levels.size() - 1 - k]);
        }
        EXPECT_GT(last / quarter, first / quarter + 1.0) << pack.id;
    }
    EXPECT_GT(total, 2500u);
    // The targets above were checked on real packs.
    EXPECT_EQ(packsOfSide[11], 1);
    EXPECT_EQ(packsOfSide[14], 1);
}

// Today's first bundles keep their levels, order and so global level numbers; saves and the
// reward server's progress index depend on them.
TEST(ShippedContentTest, TheFirstBundlesKeepTheirLevels) {
    const auto packs = ReadShippedPacks();
    const std::vector<std::pair<std::string, std::size_t>> kept = {
        {"b1p01", 75}, {"b1p02", 75}, {"b1p03", 75}, {"b1p04", 75}, {"b2p01", 90}, {"b2p02", 90},
        {"b2p03", 90}, {"b2p04", 90}, {"b3p01", 90}, {"b3p02", 90}, {"b3p03", 90}, {"b3p04", 90}};
    ASSERT_GT(packs.size(), kept.size());
    for (std::size_t k = 0; k < kept.size(); ++k) {
        EXPECT_EQ(packs[k].id, kept[k].first);
        ASSERT_EQ(packs[k].levels.size(), kept[k].second) << packs[k].id;
        char id[16];
        std::snprintf(id, sizeof id, "%sl%03zu", kept[k].first.c_str(), kept[k].second);
        EXPECT_EQ(packs[k].levels.back().id, id);
    }
}

// In every graded pack the grade rises from first level to last without skipping a rule depth,
// the first pack of each graded bundle needs only the first rule, and 15x15 boards are among them.
TEST(ShippedContentTest, GradedPacksRiseByOneRuleAtMost) {
    const auto packs = ReadShippedPacks();
    int gradedPacks = 0, widest = 0;
    for (const auto& pack : packs) {
        if (pack.bundle < kFirstGradedBundle) continue;
        ++gradedPacks;
        widest = std::max(widest, pack.levels.front().cols);
        ASSERT_EQ(pack.grades.size(), pack.levels.size()) << pack.id;
        for (std::size_t k = 1; k < pack.grades.size(); ++k) {
            EXPECT_GE(pack.grades[k], pack.grades[k - 1]) << pack.id << " level " << k + 1;
            EXPECT_LE(pack.grades[k], pack.grades[k - 1] + 1) << pack.id << " level " << k + 1;
        }
        if (pack.firstOfBundle) {
            for (int grade : pack.grades) EXPECT_EQ(grade, 1) << pack.id;
        }
    }
    EXPECT_GE(gradedPacks, 8);
    EXPECT_EQ(widest, 15);
}

// The grades in the content file are the grader's: a sample of every pack graded afresh.
TEST(ShippedContentTest, TheListedGradesAreTheGradersOwn) {
    for (const auto& pack : ReadShippedPacks())
        for (std::size_t k = 0; k < pack.levels.size() && k < pack.grades.size(); k += 15) {
            const auto grade =
                levels::LevelGrader::Grade(levels::LevelPuzzle::FromLevel(pack.levels[k]));
            EXPECT_EQ(grade.Depth(), pack.grades[k]) << pack.levels[k].id;
        }
}

}  // namespace
