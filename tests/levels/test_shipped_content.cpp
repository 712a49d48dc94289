// The shipped levels meet the content's targets: enough of them, big boards with few lines, no
// trivial lines, and packs that get harder from first level to last. (That each has exactly one
// solution is the shipped_levels_check test.)
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "game/levels/LevelFile.h"

namespace fs = std::filesystem;
using namespace lumo;

namespace {

const fs::path kAssets = fs::path(LUMO_SOURCE_DIR) / "assets";

struct Pack {
    std::string id;
    std::vector<LevelFile> levels;
};

std::vector<Pack> ReadShippedPacks() {
    std::ifstream in(kAssets / "levels" / "content.json");
    const auto content = nlohmann::json::parse(in);
    std::vector<Pack> packs;
    for (const auto& bundle : content.at("bundles"))
        for (const auto& pack : bundle.at("packs")) {
            Pack read{pack.at("packId").get<std::string>(), {}};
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
        // Harder towards the end: the last quarter's lines are clearly longer than the first's.
        const std::size_t quarter = pack.levels.size() / 4;
        double first = 0, last = 0;
        for (std::size_t k = 0; k < quarter; ++k) {
            first += OpenCellsPerLine(pack.levels[k]);
            last += OpenCellsPerLine(pack.levels[pack.levels.size() - 1 - k]);
        }
        EXPECT_GT(last / quarter, first / quarter + 1.0) << pack.id;
    }
    EXPECT_GE(total, 1000u);
    // The targets above were checked on real packs.
    EXPECT_EQ(packsOfSide[11], 1);
    EXPECT_EQ(packsOfSide[14], 1);
}

}  // namespace
