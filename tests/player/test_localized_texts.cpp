// The puzzle's texts in the player's language: a best, the daily entry and a bound label follow
// the table of the user's country, also when the country changes after the label was made.

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/flow/PlayerStats.h"
#include "game/screens/DailyPuzzleEntry.h"
#include "game/ui/LocalFormats.h"
#include "game/ui/LocalizedText.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/common/LanguageController.h"
#include "support/EngineFixture.h"

namespace lumo::test {
namespace {

class LocalizedTextsTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LanguageController::Unload();
    }
    void TearDown() override {
        LumoAppEnvironment::country = "cn";
        LanguageController::Unload();
        EngineFixture::TearDown();
    }
};

TEST_F(LocalizedTextsTest, BestsAndTheDailyEntryReadAsEachLanguageWritesThem) {
    struct Case {
        const char* country;
        const char* best12;
        const char* best1;
        const char* today;
    } cases[] = {
        {"us", "Best 12 moves, 0:41", "Best 1 move, 0:05", "Today 12x10"},
        {"in", "सबसे अच्छा 12 चालें, 0:41", "सबसे अच्छा 1 चाल, 0:05", "आज 12×10"},
        {"cn", "最佳 12 步,0:41", "最佳 1 步,0:05", "今天 12×10"},
    };
    for (const auto& c : cases) {
        LumoAppEnvironment::country = c.country;
        EXPECT_EQ(PlayerStats::BestText({12, 41}), c.best12) << c.country;
        EXPECT_EQ(PlayerStats::BestText({1, 5}), c.best1) << c.country;
        EXPECT_EQ(DailyPuzzleEntry::DetailText(0, false, 12, 10), c.today) << c.country;
    }
}

TEST_F(LocalizedTextsTest, ABoundLabelIsRedrawnWhenTheCountryChanges) {
    // Built before the user info: the initial country's table.
    engine::GameObject* object = engine().sceneRoot().addChild("label");
    auto* text = object->addComponent<engine::Text>();
    Localize(1025, text);
    EXPECT_EQ(text->text, "过关!");
    LumoAppEnvironment::country = "in";  // the host's user info arrives
    engine().step();
    EXPECT_EQ(text->text, "लेवल पूरा हुआ!");
    // A format keeps its arguments across the change.
    LocalizedText::Bind(text, [] { return FormatString(1020, 7); });
    EXPECT_EQ(text->text, "लेवल 7");
    LumoAppEnvironment::country = "us";
    engine().step();
    EXPECT_EQ(text->text, "Level 7");
}

TEST_F(LocalizedTextsTest, ATableTextThatIsNoFormatIsShownAsItIs) {
    LumoAppEnvironment::country = "us";
    // 1025 has no placeholder: extra arguments are ignored, not an error.
    EXPECT_EQ(FormatString(1025, 3), "Level complete!");
    // A missing number shows the missing-number text.
    EXPECT_EQ(FormatString(1999, 3), "没有这个值 1999");
}

TEST_F(LocalizedTextsTest, DatesAndCountsAreWrittenAsEachLanguageWritesThem) {
    struct Case {
        const char* country;
        const char* date;
        const char* big;
        const char* small;
        const char* dayOfPuzzle;  // a Thursday and a Sunday, as the daily puzzle names its day
        const char* sunday;
    } cases[] = {
        {"us", "December 24, 2026", "12,345,678", "999", "Thu, May 7", "Sun, January 3"},
        {"in", "24 दिसंबर 2026", "1,23,45,678", "999", "गुरु, 7 मई", "रवि, 3 जनवरी"},
        {"cn", "2026年12月24日", "12,345,678", "999", "5月7日 周四", "1月3日 周日"},
    };
    for (const auto& c : cases) {
        LumoAppEnvironment::country = c.country;
        EXPECT_EQ(LocalFormats::Date(2026, 12, 24), c.date) << c.country;
        EXPECT_EQ(LocalFormats::Count(12345678), c.big) << c.country;
        EXPECT_EQ(LocalFormats::Count(999), c.small) << c.country;
        EXPECT_EQ(LocalFormats::Count(-1234), "-1,234") << c.country;
        EXPECT_EQ(LocalFormats::WeekdayDate(2026, 5, 7), c.dayOfPuzzle) << c.country;
        EXPECT_EQ(LocalFormats::WeekdayDate(2027, 1, 3), c.sunday) << c.country;
    }
    LumoAppEnvironment::country = "us";
    EXPECT_EQ(LocalFormats::Date(2027, 1, 2), "January 2, 2027");
    EXPECT_EQ(LocalFormats::Date(2027, 13, 2), "January 2, 2027");  // out of range: no crash
    EXPECT_EQ(LocalFormats::WeekdayDate(2027, 2, 30), "Mon, February 30");  // no such day: no crash
}

}  // namespace
}  // namespace lumo::test
