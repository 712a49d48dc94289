// The programme's shipped tables and their loading: shape, India rows, reload, and a points
// design that an everyday player completes on the seventh day and nobody before the fifth.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "sdk/newbwithdraw/NewbWithdraw.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsConstants.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsManager.h"
#include "tests/newbie/NewbieFixture.h"

using namespace lumo;
using Tables = NewbWithdrawLocalization;
using Rules = NewbWithdrawTaskRules;

namespace {

// Checks the shipped tables twice: as raw text, where the number of rows and fields is counted,
// and after loading, where the lists and numbers the game reads are compared. ReadDesInfo fills
// the static tables according to the deployment and country set beforehand, so those two settings
// come first in a test that varies them. The points design is then played through day by day with
// the real rules. The parser tests at the end use literal text and need no engine.
class NewbieTablesTest : public test::NewbieFixture {
  protected:
    // A missing resource is reported with its path and read as empty text.
    std::string raw(const std::string& path) {
        auto text = engine().resources().loadText(path);
        EXPECT_TRUE(text) << path;
        return text.value_or("");
    }
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    // getline yields no extra empty line after a final newline, so the row count alone would not
    // notice one. The tests check the last character for that reason.
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Counts separators plus one, so an empty line still counts as one field.
size_t fields(const std::string& line) {
    return static_cast<size_t>(std::count(line.begin(), line.end(), ',')) + 1;
}

TEST_F(NewbieTablesTest, TextTablesHaveEveryEntryTheWindowsRead) {
    // Entries per row, label included. A comma inside a text would add a field and fail here.
    const size_t expected[] = {8, 5, 2, 4, 5, 5, 3, 5, 5};
    for (const char* folder : {"en", "cn"}) {
        const std::string text = raw(std::string(folder) + "/NewbWithdrawDes");
        EXPECT_NE(text.back(), '\n') << folder;
        const auto rows = lines(text);
        ASSERT_EQ(rows.size(), 9u) << folder;
        for (size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(fields(rows[r]), expected[r]) << folder << " row " << r;
            // Each row is parsed alone, which puts it at index 0 with its label already dropped. A
            // row of 8 fields gives 7 entries to check.
            const auto parsed = Tables::ParseTextTable(rows[r]);
            for (const auto& entry : parsed.at(0))
                EXPECT_FALSE(entry.empty()) << folder << " row " << r;
        }
    }
}

TEST_F(NewbieTablesTest, FormatsCarryTheirPlaceholders) {
    for (const char* folder : {"en", "cn"}) {
        // The overseas flag decides which folder ReadDesInfo loads: "en" when it is set, "cn" when
        // it is not.
        LumoAppEnvironment::isOversea = std::string(folder) == "en";
        Tables::ReadDesInfo();
        for (const auto& description : Tables::TaskDesList) {
            // {1} and {2} carry the count and the target, as in "Win levels (0/3)". {0} is not
            // required, since a text like that one does without it.
            EXPECT_NE(description.find("{1}"), std::string::npos) << description;
            EXPECT_NE(description.find("{2}"), std::string::npos) << description;
        }
        EXPECT_NE(Tables::RewardDesList.at(0).find("{0}"), std::string::npos);
        // Rows 5 and 8 are the popup texts, the default ones and those for India. Both have to
        // take a number in the same two entries, because the same popup fills them.
        for (size_t row : {5u, 8u}) {
            EXPECT_NE(Tables::TotalDesList.at(row).at(1).find("{0}"), std::string::npos);
            EXPECT_NE(Tables::TotalDesList.at(row).at(2).find("{0}"), std::string::npos);
        }
    }
}

TEST_F(NewbieTablesTest, IntegerTablesHoldSevenDaysOfFourTasks) {
    for (const char* path :
         {"NewbWithdrawTaskValue", "NewbWithdrawRewardValue", "NewbWithdrawTaskType"}) {
        const std::string text = raw(path);
        EXPECT_NE(text.back(), '\n') << path;
        const auto rows = lines(text);
        ASSERT_EQ(rows.size(), 7u) << path;
        for (const auto& row : rows) EXPECT_EQ(fields(row), 4u) << path;
    }
    Tables::ReadDesInfo();
    engine::clearCapturedLog();
    for (int day = 0; day < 7; ++day)
        for (int task = 0; task < 4; ++task) {
            // A field that cannot be read becomes 0, so asking for more than 0 also catches a
            // misread table.
            EXPECT_GT(Tables::TaskValue(day, task), 0);
            EXPECT_GT(Tables::RewardValue(day, task), 0);
        }
    EXPECT_FALSE(engine::logContains("no integer"));
}

// A player who does each day's tasks on that day and claims them reaches 100 on the seventh
// day; a player who does far more than asked still cannot claim 100 before the fifth day.
TEST_F(NewbieTablesTest, PointsReachOneHundredOnTheSeventhDay) {
    Tables::ReadDesInfo();
    const int tasks = Tables::TaskCount();
    ASSERT_EQ(tasks, 4);
    ASSERT_EQ(Tables::DayCount(), 7);
    int reachedOn = -1;
    // Each counter is set to exactly what the day asks, and all four tasks are claimed the same
    // day. This is the slowest player who misses nothing.
    for (int day = 0; day < 7; ++day) {
        for (int t = 0; t < tasks; ++t)
            NewbWithdraw::IncrTaskProgress(t, Rules::RunningTarget(day, t), false);
        for (int t = 0; t < tasks; ++t) {
            ASSERT_EQ(Rules::Evaluate(day, t).status, Rules::STATUS_CLAIMABLE) << day << t;
            // A refused claim gives -1, so this check also proves that the claim went through.
            ASSERT_GT(Rules::Claim(day, t), 0);
        }
        // Only the first day at 100 is kept. Progress stays full afterwards, and without the first
        // condition the last day would overwrite it.
        if (reachedOn < 0 && Rules::ProgressFull()) reachedOn = day;
    }
    // Days count from 0, so 6 is the seventh day.
    EXPECT_EQ(reachedOn, 6);

    // Adds up all the points of the first four days. However far the counters run ahead, nobody
    // can have claimed more than this sum before the fifth day.
    int earlyPoints = 0;
    for (int day = 0; day <= 3; ++day)
        for (int t = 0; t < tasks; ++t) earlyPoints += Tables::RewardValue(day, t);
    EXPECT_LT(earlyPoints, 100);
}

TEST_F(NewbieTablesTest, IndiaUsesRowsSevenAndEightOnlyOverseas) {
    struct Case {
        bool oversea;
        const char* country;
        const char* folder;
        size_t windowRow;
        size_t popupRow;
    };
    // The third case is the telling one: the country is "in" but the deployment is not overseas,
    // so the default rows of the "cn" folder are used.
    const Case cases[] = {{true, "us", "en", 4, 5},
                          {true, "in", "en", 7, 8},
                          {false, "in", "cn", 4, 5},
                          {false, "cn", "cn", 4, 5}};
    for (const auto& c : cases) {
        LumoAppEnvironment::isOversea = c.oversea;
        LumoAppEnvironment::country = c.country;
        Tables::ReadDesInfo();
        // The expected rows are parsed from the file itself, so a changed wording does not break
        // this test, only a wrong choice of folder or row.
        const auto expected =
            Tables::ParseTextTable(raw(std::string(c.folder) + "/NewbWithdrawDes"));
        EXPECT_EQ(Tables::NewbWithdrawUIWindowTextList, expected.at(c.windowRow)) << c.country;
        EXPECT_EQ(Tables::NewbWithdrawRewardUIWindowTextList, expected.at(c.popupRow)) << c.country;
        EXPECT_EQ(Tables::DaysInfoList, expected.at(0));
    }
}

TEST_F(NewbieTablesTest, LoadingAgainEqualsOneLoad) {
    Tables::ReadDesInfo();
    const auto rows = Tables::TotalDesList;
    const auto points = Tables::newbWithDrawRewardValueDictionary;
    // Loading has to replace the static tables. If it appended, the second call would leave 18
    // text rows instead of 9.
    Tables::ReadDesInfo();
    EXPECT_EQ(Tables::TotalDesList, rows);
    EXPECT_EQ(Tables::newbWithDrawRewardValueDictionary, points);
    EXPECT_EQ(Tables::TotalDesList.size(), 9u);
}

TEST(NewbieTableParsingTest, SplitsAtEveryCommaAndDropsTheLabel) {
    // The first line ends in a carriage return and a newline, and neither may end up in "B". The
    // final newline must not produce a third row.
    const auto rows = Tables::ParseTextTable("Days,A,B\r\nTasks,x {0}\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"x {0}"}));
}

TEST(NewbieTableParsingTest, IntegerFieldsAllowBlanksAndReadBadOnesAsZero) {
    // There is no fixture here to capture the log, so the test turns capture on itself and off
    // again at the end.
    engine::setLogCapture(true);
    engine::clearCapturedLog();
    const auto table = Tables::ParseValueTable(" 3, -2 ,7\n4,x,5\n", "T");
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at(0), (std::map<int, int>{{0, 3}, {1, -2}, {2, 7}}));
    EXPECT_EQ(table.at(1), (std::map<int, int>{{0, 4}, {1, 0}, {2, 5}}));
    EXPECT_TRUE(engine::logContains("T line 1 field 1 is no integer"));
    EXPECT_EQ(Tables::Value(table, 9, 0), 0);  // outside the table
    engine::setLogCapture(false);
}

TEST(NewbieTableParsingTest, FormatReplacesNumberedPlaceholdersOnly) {
    EXPECT_EQ(Tables::Format("Win {0} ({1}/{2})", {"3", "1", "3"}), "Win 3 (1/3)");
    EXPECT_EQ(Tables::Format("{0} left", -5), "-5 left");
    // Names, empty braces, an index without an argument and an unclosed brace all stay as written,
    // since only {0} has a value here.
    EXPECT_EQ(Tables::Format("{x} {} {3} {", {"a"}), "{x} {} {3} {");
}

}  // namespace
