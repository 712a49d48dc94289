// Progress as a plain value, without a scene: statuses, the lock rules, the developer switches,
// the global level numbers, cutting stale progress and resetting.

#include <gtest/gtest.h>

#include <limits>

#include <functional>

#include "game/flow/Progress.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "support/MadeUpContent.h"

namespace lumo::test {
namespace {

// Checks the rules of Progress on made-up packs, with a new fixture for each test. Progress keeps
// a pointer to the fixture's bundles, so a test can change a pack through the pack() helper and
// the rules see it. Tests bring about a state through SetLevelComplete or by writing the public
// maps and counters, as a loaded save might, then query the locks and numbers or run a cleaning
// step. The environment name is the one piece of state shared beyond the fixture, so it is set
// before each test and put back after it.
class ProgressRules : public ::testing::Test {
  protected:
    void SetUp() override {
        // The function set below reads the environment on each call, so a test that changes it
        // midway sees the effect at once.
        LumoAppEnvironment::environment = "debug";
        // The flow asks the environment as the game's wiring does.
        progress.isDebugEnvironment = [] { return LumoAppEnvironment::environment == "debug"; };
    }
    // The environment is static and outlives the fixture; without this, "production" would leak
    // into later tests of the same process.
    void TearDown() override { LumoAppEnvironment::environment = "debug"; }

    // Returns the bundled pack itself, not a copy: numbering goes by the object, and one test
    // changes its unlock kind in place. An index out of range throws from at().
    PackInfo& pack(int bundle, int index) {
        return bundles.at(static_cast<size_t>(bundle)).PackInfos().at(static_cast<size_t>(index));
    }
    LevelData& level(int bundle, int packIndex, int index) {
        return pack(bundle, packIndex).LevelDatas().at(static_cast<size_t>(index));
    }
    void completeAll(PackInfo& p) {
        for (const LevelData& l : p.LevelDatas())
            progress.SetLevelComplete(l, Progress::STATUS_COMPLETED);
    }

    // Must stay declared before progress, which takes its address: members are built in order and
    // destroyed in reverse.
    std::vector<BundleInfo> bundles = MakeContent().bundles;
    Progress progress{&bundles};
};

TEST_F(ProgressRules, StatusesNeverDropAndTheLastCompletedIndexOnlyGrows) {
    // Both orders are tried: level 2 goes from star to completed and keeps its star, level 0 goes
    // from completed to star and rises.
    progress.SetLevelComplete(level(0, 0, 2), Progress::STATUS_STAR);
    progress.SetLevelComplete(level(0, 0, 2), Progress::STATUS_COMPLETED);
    progress.SetLevelComplete(level(0, 0, 0), Progress::STATUS_COMPLETED);
    progress.SetLevelComplete(level(0, 0, 0), Progress::STATUS_STAR);

    EXPECT_EQ(progress.packLevelStatuses["p0"], (std::map<int, int>{{0, 1}, {2, 1}}));
    // Level 0 was completed after level 2, yet the index stays at 2.
    EXPECT_EQ(progress.packLastCompletedLevel["p0"], 2);
    EXPECT_TRUE(progress.HasEarnedStar(level(0, 0, 0)));
    EXPECT_FALSE(progress.IsLevelCompleted(level(0, 0, 1)));
    // The count follows the last completed index, 2 + 1 = 3, although level 1 has no status of its
    // own. Of 6 levels that gives 0.5.
    EXPECT_EQ(progress.GetNumCompletedLevels(pack(0, 0)), 3);
    EXPECT_FLOAT_EQ(progress.GetPackProgress(pack(0, 0)), 0.5f);
}

TEST_F(ProgressRules, LevelsOpenOneByOne) {
    // With 1 as the last completed index, level 2 is open and is the furthest one, while level 3
    // waits for it.
    progress.SetLevelComplete(level(0, 0, 1), Progress::STATUS_COMPLETED);  // last completed: 1
    struct Case {
        int bundle, packIndex, index;
        bool locked;
        bool maxLevel;
    };
    const Case cases[] = {
        {0, 0, 0, false, false}, {0, 0, 2, false, true}, {0, 0, 3, true, false},
        {0, 1, 0, false, false},  // the first level of a pack without progress
        {0, 1, 1, true, false},
    };
    for (const Case& c : cases) {
        const LevelData& l = level(c.bundle, c.packIndex, c.index);
        EXPECT_EQ(progress.IsLevelLocked(l), c.locked) << l.PackId() << " " << c.index;
        EXPECT_EQ(progress.IsMaxLevel(l), c.maxLevel) << l.PackId() << " " << c.index;
    }
}

TEST_F(ProgressRules, DeveloperSwitchesApplyOnlyInDebug) {
    progress.unlockAllLevels = true;
    progress.unlockAllPacks = true;
    EXPECT_FALSE(progress.IsLevelLocked(level(0, 0, 4)));
    EXPECT_FALSE(progress.IsPackLocked(pack(0, 3)));
    // Both switches stay on; the environment alone brings the locks back.
    LumoAppEnvironment::environment = "production";
    EXPECT_TRUE(progress.IsLevelLocked(level(0, 0, 4)));
    EXPECT_TRUE(progress.IsPackLocked(pack(0, 3)));
}

TEST_F(ProgressRules, PackLocksFollowTheirKind) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        int bundle, index;
        bool locked;
    };
    // The star rows sit either side of the limit: 4 stars leave the pack locked, 5 open it.
    const Case cases[] = {
        {"None never locks", [] {}, 0, 2, false},
        {"Complete, first pack of the first bundle", [] {}, 0, 0, false},
        {"Complete, predecessor unfinished", [] {}, 0, 1, true},
        {"Complete, predecessor finished", [this] { completeAll(pack(0, 0)); }, 0, 1, false},
        {"Complete, first pack, last pack of the bundle before unfinished", [] {}, 1, 0, true},
        {"Complete, first pack, last pack of the bundle before finished",
         [this] { completeAll(pack(0, 3)); }, 1, 0, false},
        {"Stars, too few", [this] { progress.StarAmount = 4; }, 0, 3, true},
        {"Stars, enough", [this] { progress.StarAmount = 5; }, 0, 3, false},
        {"kind 2 is None", [this] { pack(0, 2).unlockType = static_cast<PackUnlockType>(2); }, 0, 2,
         false},
    };
    for (const Case& c : cases) {
        // Each row starts without progress, so prepare() has to run after this. Packs are not
        // restored, which is why the row that changes an unlock kind comes last.
        progress.packLastCompletedLevel.clear();
        progress.packLevelStatuses.clear();
        progress.StarAmount = 0;
        c.prepare();
        EXPECT_EQ(progress.IsPackLocked(pack(c.bundle, c.index)), c.locked) << c.what;
    }
}

TEST_F(ProgressRules, GlobalLevelNumbersCountTheLevelsOfEveryPackBefore) {
    // Alpha holds 6, 3, 2 and 2 levels; a pack outside the bundles is numbered 0.
    PackInfo outside = MakePack("guide", PackUnlockType::None, 0, 1, 0);
    PackInfo copyOfP0 = pack(0, 0);  // same id, but not the bundled pack
    struct Case {
        const PackInfo* pack;
        int index;
        int expected;
    };
    // Numbers start at 1. Index 1 of Alpha's fourth pack is 6 + 3 + 2 levels before it, plus 2, so
    // 13; index 1 of the next bundle's first pack is 13 + 2 = 15.
    const Case cases[] = {
        {&pack(0, 0), 0, 1},  {&pack(0, 0), 5, 6}, {&pack(0, 1), 0, 7}, {&pack(0, 3), 1, 13},
        {&pack(1, 0), 1, 15}, {&outside, 0, 0},    {&copyOfP0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(progress.GlobalLevelNumber(*c.pack, c.index), c.expected)
            << c.pack->packId << " " << c.index;
    EXPECT_EQ(Progress().GlobalLevelNumber(pack(0, 0), 0), 0);  // no content
}

TEST_F(ProgressRules, StaleProgressIsCutToThePackAndReported) {
    // p1 has 3 levels, so 40 is cut to its last index, 2, and status 39 goes. p2 stands exactly on
    // its last index and "gone" matches no pack, so both stay and neither is reported.
    progress.packLastCompletedLevel = {{"p1", 40}, {"p2", 1}, {"gone", 9}};
    progress.packLevelStatuses["p1"] = {{0, 1}, {2, 0}, {39, 1}};
    const auto cut = progress.DropStaleProgress();
    EXPECT_EQ(cut, (std::vector<std::pair<std::string, int>>{{"p1", 3}}));
    EXPECT_EQ(progress.packLastCompletedLevel,
              (std::map<std::string, int>{{"p1", 2}, {"p2", 1}, {"gone", 9}}));
    EXPECT_EQ(progress.packLevelStatuses["p1"], (std::map<int, int>{{0, 1}, {2, 0}}));
}

// Counts from the save file beyond what the content allows are brought within it and told.
TEST_F(ProgressRules, CountsAreClampedToTheContent) {
    int levels = 0;
    for (const BundleInfo& b : bundles)
        for (const PackInfo& p : b.PackInfos()) levels += static_cast<int>(p.levelFiles.size());
    // Taken from pack(0, 0), the pack whose star count the rows set.
    const int inP1 = static_cast<int>(pack(0, 0).levelFiles.size());
    struct Case {
        int stars, hints, packStars;
        int expectedStars, expectedHints, expectedPackStars;
        std::size_t lines;
    };
    // The last column counts the messages, one for each value corrected: the third row has all
    // three wrong. Hints have a lower bound of 0 but no upper one here, so 5 stays.
    const Case cases[] = {
        {-1'000'000, 2, 1, 0, 2, 1, 1},
        {levels, 0, inP1, levels, 0, inP1, 0},
        {levels + 1, -3, inP1 + 1, levels, 0, inP1, 3},
        {std::numeric_limits<int>::max(), 5, -1, levels, 5, 0, 2},
    };
    for (const Case& c : cases) {
        progress.StarAmount = c.stars;
        progress.HintAmount = c.hints;
        progress.packNumStarsEarned = {{pack(0, 0).packId, c.packStars}, {"gone", -5}};
        const auto lines = progress.ClampCounts();
        EXPECT_EQ(progress.StarAmount, c.expectedStars) << c.stars;
        EXPECT_EQ(progress.HintAmount, c.expectedHints) << c.hints;
        EXPECT_EQ(progress.packNumStarsEarned[pack(0, 0).packId], c.expectedPackStars);
        EXPECT_EQ(progress.packNumStarsEarned["gone"], -5);  // no pack of the content: kept
        EXPECT_EQ(lines.size(), c.lines) << c.stars;
    }
    // The loop left the other counts in range, so exactly one message is expected.
    progress.StarAmount = -1'000'000;
    EXPECT_EQ(progress.ClampCounts(),
              std::vector<std::string>{"\"star_amount\" -1000000 is out of range; 0 is used"});
    // Without content only a negative count is wrong.
    Progress bare;
    // With no bundles there is no level total to cap the stars at.
    bare.StarAmount = 5'000;
    EXPECT_TRUE(bare.ClampCounts().empty());
    EXPECT_EQ(bare.StarAmount, 5'000);
}

TEST_F(ProgressRules, ResetForgetsTheProgressButKeepsTheBoardRecords) {
    progress.SetLevelComplete(level(0, 0, 0), Progress::STATUS_STAR);
    progress.packNumStarsEarned["p0"] = 1;
    progress.levelSaveDatas["p0l1"] = std::make_shared<LevelSaveData>();
    // These values differ from what Reset() sets, 0 stars, 1 hint and 3 levels till the ad, so a
    // counter it left alone would show.
    progress.StarAmount = 5;
    progress.HintAmount = 0;
    progress.NumLevelsTillAd = -2;
    progress.Reset();
    EXPECT_EQ(progress.StarAmount, 0);
    EXPECT_EQ(progress.HintAmount, 1);
    EXPECT_EQ(progress.NumLevelsTillAd, 3);
    EXPECT_TRUE(progress.packNumStarsEarned.empty());
    EXPECT_TRUE(progress.packLastCompletedLevel.empty());
    EXPECT_TRUE(progress.packLevelStatuses.empty());
    EXPECT_EQ(progress.levelSaveDatas.count("p0l1"), 1u);
    EXPECT_FALSE(progress.IsLevelCompleted(level(0, 0, 0)));
}

}  // namespace
}  // namespace lumo::test
