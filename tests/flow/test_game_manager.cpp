// The level flow without a scene: the global number of the active level and the "game" section.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/formats/Json.h"
#include "game/flow/GameManager.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "support/MadeUpContent.h"

namespace lumo::test {
namespace {

// Drives a GameManager directly, without a scene, on the bundles of MakeContent. The tests set
// progress by hand or feed JSON to LoadSection, then compare the text that Save gives or read the
// progress fields. Each test has its own gm, but the environment name is static and shared, so it
// is set before and put back after each test. The pack and level helpers return references into
// gm.bundleInfos, which stay good only while that list is left alone.
class GameManagerRules : public ::testing::Test {
  protected:
    void SetUp() override {
        LumoAppEnvironment::environment = "debug";
        gm.bundleInfos = MakeContent().bundles;
    }
    void TearDown() override { LumoAppEnvironment::environment = "debug"; }

    // at() throws on a bad index, and a negative int turns into a huge size_t and throws too, so a
    // wrong number fails the test instead of reading past the vector.
    PackInfo& pack(int bundle, int index) {
        return gm.bundleInfos.at(static_cast<size_t>(bundle))
            .PackInfos()
            .at(static_cast<size_t>(index));
    }
    LevelData& level(int bundle, int packIndex, int index) {
        return pack(bundle, packIndex).LevelDatas().at(static_cast<size_t>(index));
    }

    GameManager gm;
};

TEST_F(GameManagerRules, GlobalLevelNumberCountsEveryLevelBeforeTheActiveOne) {
    // Bundle 0 holds 30, 20 and 10 levels; bundle 1 holds 15 and then the active pack.
    auto sized = [](const std::string& id, int levels, int index) {
        return MakePack(id, PackUnlockType::None, 0, levels, index);
    };
    // The bundles from SetUp must go first, or pack(1, 1) below would pick from them instead of
    // from bundle B.
    gm.bundleInfos.clear();
    gm.bundleInfos.emplace_back(
        "A", "PackListItem",
        std::vector<PackInfo>{sized("a", 30, 0), sized("b", 20, 1), sized("c", 10, 2)});
    gm.bundleInfos.emplace_back("B", "PackListItem",
                                std::vector<PackInfo>{sized("d", 15, 0), sized("e", 8, 1)});
    PackInfo guide = sized("guide", 1, 0);

    struct Case {
        PackInfo* pack;
        int index;
        int expected;
    };
    // The number counts from one: the last level of pack c gives 30 + 20 + 9 + 1 = 60. A pack that
    // is in no bundle gives 0.
    const Case cases[] = {
        {&pack(1, 1), 4, 80},  // 30 + 20 + 10 + 15 + 5
        {&pack(0, 0), 0, 1},
        {&pack(0, 2), 9, 60},
        {&guide, 0, 0},  // outside the bundles
    };
    for (const Case& c : cases) {
        gm.ActivePackInfo = c.pack;
        gm.ActiveLevelData = &c.pack->LevelDatas()[static_cast<size_t>(c.index)];
        EXPECT_EQ(gm.GetCurrentLevel(), c.expected) << c.pack->packId << " " << c.index;
    }
}

TEST_F(GameManagerRules, SectionIsWrittenInTheSaveFileFormat) {
    // Three is saved although just two levels get a star below, so the written count comes from
    // this map and is not worked out from the statuses.
    gm.progress.packNumStarsEarned["p0"] = 3;
    gm.progress.SetLevelComplete(level(0, 0, 0), Progress::STATUS_STAR);
    gm.progress.SetLevelComplete(level(0, 0, 1), Progress::STATUS_COMPLETED);
    gm.progress.SetLevelComplete(level(0, 0, 2), Progress::STATUS_STAR);
    // Each line is saved as one flat list of row and column pairs: (1,0) (1,2) becomes [1,0,1,2].
    auto record = std::make_shared<LevelSaveData>();
    record->placedLineSegments =
        std::vector<std::vector<CellPos>>{{{0, 0}, {0, 1}, {0, 2}}, {{1, 0}, {1, 2}}};
    record->hintLineIndices = {1};
    record->numMoves = 2;
    gm.progress.levelSaveDatas["p1l0"] = record;
    gm.progress.StarAmount = 2;
    gm.progress.HintAmount = 1;
    gm.progress.NumLevelsTillAd = -1;

    // A status string is a run of level_status pairs, with 1 for a star and 0 for completed:
    // 0_1_1_0_2_1 says that levels 0 and 2 have stars and level 1 is completed without one. The
    // compare is on text, so key order matters too.
    EXPECT_EQ(
        engine::toCompactJson(gm.Save()),
        R"({"num_stars_earned":[{"pack_id":"p0","num_stars_earned":3}],)"
        R"("last_completed":[{"pack_id":"p0","last_completed_level":2}],)"
        R"("level_statuses":[{"pack_id":"p0","level_statuses":"0_1_1_0_2_1"}],)"
        R"("level_save_datas":[{"placed_line_segments":[[0,0,0,1,0,2],[1,0,1,2]],"num_moves":2,)"
        R"("hints":[1],"id":"p1l0"}],"star_amount":2,"hint_amount":1,"num_levels_till_ad":-1})");

    // ... and read back to the same section.
    const engine::Json saved = gm.Save();
    GameManager again;
    again.LoadSection(&saved);
    EXPECT_EQ(engine::toCompactJson(again.Save()), engine::toCompactJson(saved));
    // Two equal saves would not reveal a field that Save leaves out, so one value is also read
    // straight from the loaded progress.
    EXPECT_EQ(again.progress.levelSaveDatas.at("p1l0")->numMoves, 2);
}

TEST_F(GameManagerRules, DamagedSectionsLoadWhatTheyCan) {
    struct Case {
        const char* section;
        const char* expected;  // the section as written back
    };
    // Bad parts are dropped one by one and the rest is kept. In the second case the pair 1_x and
    // the lone 7 go while 2_0 stays, and the text "9" and the fraction 2.5 load as 0. In the
    // fourth a negative level and a record without an id are dropped, but the unknown pack "gone"
    // is kept.
    const Case cases[] = {
        {R"({"level_statuses":[{"pack_id":"p0","level_statuses":"3_1_5_0"}]})",
         R"({"num_stars_earned":[],"last_completed":[],"level_statuses":[{"pack_id":"p0","level_statuses":"3_1_5_0"}],"level_save_datas":[],"star_amount":0,"hint_amount":0,"num_levels_till_ad":0})"},
        {R"({"level_statuses":[{"pack_id":"p0","level_statuses":"1_x_2_0_7"},{"pack_id":5}],"star_amount":"9","hint_amount":2.5,"num_levels_till_ad":4})",
         R"({"num_stars_earned":[],"last_completed":[],"level_statuses":[{"pack_id":"p0","level_statuses":"2_0"}],"level_save_datas":[],"star_amount":0,"hint_amount":0,"num_levels_till_ad":4})"},
        {R"({"last_completed":{"pack_id":"p0"},"num_stars_earned":[1,null,{"pack_id":"p0","num_stars_earned":99999999999}],"star_amount":3})",
         R"({"num_stars_earned":[],"last_completed":[],"level_statuses":[],"level_save_datas":[],"star_amount":3,"hint_amount":0,"num_levels_till_ad":0})"},
        {R"({"last_completed":[{"pack_id":"gone","last_completed_level":7},{"pack_id":"p0","last_completed_level":-2}],"level_save_datas":[{"id":"x","num_moves":"a"},{"num_moves":1}]})",
         R"({"num_stars_earned":[],"last_completed":[{"pack_id":"gone","last_completed_level":7}],"level_statuses":[],"level_save_datas":[{"placed_line_segments":[],"num_moves":0,"hints":[],"id":"x"}],"star_amount":0,"hint_amount":0,"num_levels_till_ad":0})"},
        {R"([1,2,3])",
         R"({"num_stars_earned":[],"last_completed":[],"level_statuses":[],"level_save_datas":[],"star_amount":0,"hint_amount":0,"num_levels_till_ad":0})"},
    };
    for (const Case& c : cases) {
        const engine::Json section = engine::Json::parse(c.section);
        // One gm loads each case in turn, so the empty lists expected here also show that
        // LoadSection clears what the case before left behind.
        gm.LoadSection(&section);
        EXPECT_EQ(engine::toCompactJson(gm.Save()), c.expected) << c.section;
    }
    // Level 3 with a star and level 5 without.
    const engine::Json first = engine::Json::parse(cases[0].section);
    // The loop ended on a section that loads as empty, so the first one has to be loaded again
    // before its levels can be asked about.
    gm.LoadSection(&first);
    EXPECT_TRUE(gm.progress.HasEarnedStar(level(0, 0, 3)));
    EXPECT_TRUE(gm.progress.IsLevelCompleted(level(0, 0, 5)));
    EXPECT_FALSE(gm.progress.HasEarnedStar(level(0, 0, 5)));
}

TEST_F(GameManagerRules, NoSectionGivesTheConfiguredDefaultsAndStartingStarsWin) {
    gm.startingHints = 4;
    gm.numLevelsBetweenAds = 2;
    // This value must be gone after the load: a null section resets the progress instead of
    // leaving it as it was.
    gm.progress.StarAmount = 7;
    gm.LoadSection(nullptr);
    EXPECT_EQ(gm.progress.StarAmount, 0);
    EXPECT_EQ(gm.progress.HintAmount, 4);
    EXPECT_EQ(gm.progress.NumLevelsTillAd, 2);

    // With starting stars configured, the saved 3 is ignored and 12 is used.
    gm.startingStars = 12;
    const engine::Json section = engine::Json::parse(R"({"star_amount":3})");
    gm.LoadSection(&section);
    EXPECT_EQ(gm.progress.StarAmount, 12);
}

TEST_F(GameManagerRules, ProgressBeyondAShrunkPackIsCut) {
    const engine::Json section = engine::Json::parse(
        R"({"last_completed":[{"pack_id":"p1","last_completed_level":40}],)"
        R"("level_statuses":[{"pack_id":"p1","level_statuses":"0_1_2_0_39_1"}]})");
    gm.LoadSection(&section);
    // Pack p1 has three levels, so the saved level 40 is cut back until three count as completed,
    // and the status of level 39 is removed. The pack after it must still open, as p1 remains
    // finished.
    gm.DropStaleProgress();
    EXPECT_EQ(gm.progress.GetNumCompletedLevels(pack(0, 1)), 3);  // all three levels
    EXPECT_EQ(gm.progress.packLevelStatuses["p1"], (std::map<int, int>{{0, 1}, {2, 0}}));
    EXPECT_FALSE(gm.progress.IsPackLocked(pack(0, 2)));
}

TEST_F(GameManagerRules, DeleteGameArchiveForgetsTheProgress) {
    gm.progress.SetLevelComplete(level(0, 0, 0), Progress::STATUS_STAR);
    gm.progress.packNumStarsEarned["p0"] = 1;
    gm.progress.StarAmount = 5;
    // Zero differs from the expected 1, so the check below proves that the hints were reset and
    // not merely left alone.
    gm.progress.HintAmount = 0;
    gm.DeleteGameArchive();
    EXPECT_EQ(gm.progress.StarAmount, 0);
    EXPECT_EQ(gm.progress.HintAmount, 1);
    EXPECT_EQ(gm.progress.NumLevelsTillAd, 3);
    EXPECT_TRUE(gm.progress.packNumStarsEarned.empty());
    EXPECT_TRUE(gm.progress.packLastCompletedLevel.empty());
    EXPECT_TRUE(gm.progress.packLevelStatuses.empty());
}

}  // namespace
}  // namespace lumo::test
