// The lucky draw's data rules: prize pairs by date, date keys, names, winners, countdown,
// participants, and the stored archive with its daily reset and its defence against bad text.

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "engine/storage/PrefsStore.h"
#include "luckydraw/LuckyDrawFixture.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityConstant.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityUtility.h"

namespace lumo::test {
namespace {

using Archive = LumoAppLuckyDrawActivityArchive;
using Constant = LumoAppLuckyDrawActivityConstant;
using Utility = LumoAppLuckyDrawActivityUtility;

TEST(LuckyDrawConstant, PrizeTableAndNameTablesHaveTheirFixedShape) {
    ASSERT_EQ(Constant::PRIZE_CONFIG.size(), 4u);
    const int limits[] = {3, 5, 2, 8};
    // Ids start at 1 while the table index starts at 0, so index 1 is prize 2. Tests that pick a
    // prize by index rely on this order.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Constant::PRIZE_CONFIG[i]["id"], i + 1);
        EXPECT_EQ(Constant::PRIZE_CONFIG[i]["limit"], limits[i]);
    }
    // The literal is split because a hex escape takes in every hex digit that follows. Joined up,
    // the digits of 6799 would become part of the last escape instead of text.
    EXPECT_EQ(Constant::PRIZE_CONFIG[0]["price_cn"],
              "\xEF\xBF\xA5"
              "6799");  // U+FFE5
    EXPECT_EQ(Constant::PRIZE_CONFIG[2]["price_in"],
              "\xE2\x82\xB9"
              "192700");  // U+20B9
    EXPECT_EQ(Constant::PRIZE_CONFIG[3]["name_cn"], "大疆无人机");

    std::set<std::string> chinese(Constant::CHINESE_FAMILY_NAMES.begin(),
                                  Constant::CHINESE_FAMILY_NAMES.end());
    // The set counts distinct names, so a repeated table entry would not raise this number.
    EXPECT_EQ(chinese.size(), 199u);
    int twoCharacters = 0;
    // A Chinese character here takes three bytes in UTF-8, so 3 bytes is a one-character name and
    // 6 bytes a two-character one. Any other length adds 100, which pushes the sum past the
    // expected 1 and fails the test.
    for (const std::string name : Constant::CHINESE_FAMILY_NAMES)
        twoCharacters += name.size() == 6 ? 1 : (name.size() == 3 ? 0 : 100);
    EXPECT_EQ(twoCharacters, 1);

    std::map<std::string, int> honorifics;
    for (const std::string entry : Constant::ENGLISH_FAMILY_NAMES) {
        // The honorific is the text before the first space. The assertion must come before substr,
        // because npos would make the whole entry count as the honorific.
        const auto space = entry.find(' ');
        ASSERT_NE(space, std::string::npos) << entry;
        ++honorifics[entry.substr(0, space)];
    }
    const std::set<std::string> allowed = {"Mr",       "Mrs",    "Ms",          "Miss",
                                           "Monsieur", "Madame", "Mademoiselle"};
    for (const auto& [honorific, count] : honorifics)
        EXPECT_TRUE(allowed.count(honorific)) << honorific;
    // Shares are taken of 500 entries, so the tolerance lets "Mr" occur about 215 to 235 times and
    // "Miss" about 50 to 70 times.
    EXPECT_NEAR(honorifics["Mr"] / 500.0, 0.45, 0.02);
    EXPECT_NEAR(honorifics["Miss"] / 500.0, 0.12, 0.02);
}

// Offer by day of the year, results by day of the month.
TEST(LuckyDrawUtility, PrizePairsFollowTheDate) {
    // The two expected indexes come from different inputs: offered from the day of the year,
    // results from the day of the month. 1 February is day 32 but day 1 of its month, so mixing up
    // the inputs shows. 2 March 2024 is 31 + 29 + 2 = 62; without the leap day it would be 61.
    struct Case {
        engine::LocalDateTime date;
        int dayOfYear, offered, results;
        const char* drawDate;
    };
    const Case cases[] = {
        {{2021, 1, 1}, 1, 2, 0, "2021-01-01 00:00:00"},
        {{2021, 2, 1}, 32, 0, 0, "2021-02-01 00:00:00"},
        {{2024, 3, 2}, 62, 0, 2, "2024-03-02 00:00:00"},  // leap year
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utility::DayOfYear(c.date), c.dayOfYear);
        EXPECT_EQ(Utility::CreatePrizeMinIndexByDay(c.dayOfYear), c.offered);
        EXPECT_EQ(Utility::ResultMinIndexByDayOfMonth(c.date.day), c.results);
        EXPECT_EQ(Utility::DrawDateText(c.date), c.drawDate);
    }
}

TEST(LuckyDrawUtility, DateKeyHasNoLeadingZerosAndGainsTheHourInDebug) {
    // Single-digit month, day and hour show that nothing is padded. The minute, 7, appears in
    // neither key, so a debug key holds for a whole hour.
    const engine::LocalDateTime date{2021, 3, 5, 9, 7, 0};
    EXPECT_EQ(Utility::DateKey(date, false), "2021-3-5");
    EXPECT_EQ(Utility::DateKey(date, true), "2021-3-5-9");
}

TEST(LuckyDrawUtility, CountdownAndParticipants) {
    // The fields are 23 - hour, 59 - minute and 60 - second, with no carry. Seconds therefore run
    // from 60 down to 1, and midnight gives 23, 59, 60 rather than 24, 0, 0.
    EXPECT_EQ(Utility::CountdownFields(23, 59, 59), (std::array<int, 3>{0, 0, 1}));
    EXPECT_EQ(Utility::CountdownFields(0, 0, 0), (std::array<int, 3>{23, 59, 60}));
    // The count grows through the day at a rate that depends on the prize. Here 3782 is 3 * (120 *
    // 10 + 2 * 30) + 2, the last 2 coming from the seconds.
    EXPECT_EQ(Utility::ParticipantCount(1, 10, 30, 45), 3782);
    EXPECT_EQ(Utility::ParticipantCount(4, 0, 0, 59), 5);
    // One second before midnight prize 2 reaches 4 * 2878 + 3 = 11515. The integer division 59 /
    // 15 drops the remainder, so the seconds add whole steps.
    EXPECT_EQ(Utility::ParticipantCount(2, 23, 59, 59), 4 * (120 * 23 + 118) + 59 / 15);
}

TEST_F(LuckyDrawFixture, NamesComeFromTheTableOfTheRegion) {
    // A fixed seed makes the 50 draws the same on each run, so a failure can be repeated.
    engine::Random random(3);
    LumoAppEnvironment::isOversea = false;
    for (int i = 0; i < 50; ++i) {
        const std::string name = Utility::CreateUsername(random);
        const bool mr = name.ends_with("先生"), ms = name.ends_with("女士");
        ASSERT_TRUE(mr || ms) << name;
        // Both suffixes are two characters of three bytes, so cutting 6 bytes leaves the family
        // name. The assertion above guarantees that the name is at least that long.
        const std::string family = name.substr(0, name.size() - 6);
        EXPECT_NE(std::find(Constant::CHINESE_FAMILY_NAMES.begin(),
                            Constant::CHINESE_FAMILY_NAMES.end(), family),
                  Constant::CHINESE_FAMILY_NAMES.end())
            << name;
    }
    LumoAppEnvironment::isOversea = true;
    const std::string name = Utility::CreateUsername(random);
    // Overseas the whole name, honorific included, is one table entry, so nothing is cut off
    // before the search.
    EXPECT_NE(std::find(Constant::ENGLISH_FAMILY_NAMES.begin(),
                        Constant::ENGLISH_FAMILY_NAMES.end(), name),
              Constant::ENGLISH_FAMILY_NAMES.end());
}

TEST_F(LuckyDrawFixture, WinnersAreTheSameAllDayAndChangeWithTheDayOrTheDebugHour) {
    // This is prize 2, whose limit is 5. The tests ask for 8 names, so the length of the list
    // follows the count passed in, not the prize's limit.
    const engine::Json& prize = Constant::PRIZE_CONFIG[1];
    const engine::LocalDateTime morning{2021, 3, 5, 9, 0, 0}, evening{2021, 3, 5, 21, 0, 0},
        nextDay{2021, 3, 6, 9, 0, 0};
    const auto names = Utility::WinnerNames(prize, morning, 8);
    ASSERT_EQ(names.size(), 8u);
    EXPECT_EQ(Utility::WinnerNames(prize, evening, 8), names);
    EXPECT_NE(Utility::WinnerNames(prize, nextDay, 8), names);
    EXPECT_NE(Utility::WinnerNames(Constant::PRIZE_CONFIG[0], morning, 8), names);
    LumoAppEnvironment::environment = "debug";
    // In debug the hour counts as well, as it does in DateKey: 9:00 and 21:00 of one day must give
    // different lists.
    EXPECT_NE(Utility::WinnerNames(prize, morning, 8), Utility::WinnerNames(prize, evening, 8));
}

TEST_F(LuckyDrawFixture, AWinnersListNeverNamesTheSameWinnerTwice) {
    // Every day of a year, every prize, both name tables: with repeats allowed some lists of 8
    // would name a winner twice.
    for (bool oversea : {true, false}) {
        LumoAppEnvironment::isOversea = oversea;
        for (const engine::Json& prize : Constant::PRIZE_CONFIG)
            for (int day = 0; day < 365; ++day) {
                // Maps the counter to a valid date: months run from 1 to 12 and days from 1 to 28,
                // so February needs no special case. Counter 40 gives month 2, day 13.
                const engine::LocalDateTime date{2021, 1 + day / 31 % 12, 1 + day % 28, 9, 0, 0};
                const auto names = Utility::WinnerNames(prize, date, 8);
                const std::set<std::string> distinct(names.begin(), names.end());
                ASSERT_EQ(distinct.size(), names.size())
                    << oversea << " " << Utility::PrizeId(prize) << " day " << day;
            }
    }
}

TEST_F(LuckyDrawFixture, AFreshArchiveHasNoTicketsAndTheConsolationOpen) {
    EXPECT_EQ(Archive::TicketCount(1), 0);
    EXPECT_EQ(Archive::TicketCount(2), 0);
    EXPECT_TRUE(Archive::CanObtainToday());
    // The comparison is on exact text, so the order of the keys matters too. The default dates lie
    // before the fixture's clock, which leaves the consolation open on a new archive.
    EXPECT_EQ(Archive::DefaultText(),
              R"({"prize_1":{"date":"2020-01-01","ticket_count":0},"prize_2":{"date":"2020-01-01",)"
              R"("ticket_count":0},"obtain_date":"2020-01-01"})");
}

TEST_F(LuckyDrawFixture, TicketsSurviveARestartAndResetLazilyOnANewDay) {
    // AddTickets returns the slot's new total, not the amount added. The two slots count
    // separately.
    EXPECT_EQ(Archive::AddTickets(1, 1), 1);
    EXPECT_EQ(Archive::AddTickets(1, 1), 2);
    EXPECT_EQ(Archive::AddTickets(2, 1), 1);
    Archive::MarkObtainedToday();
    // Start drops the cached archive, so the changes have to be saved before the restart below can
    // read them back.
    Archive::SaveArchive();

    Start("2021-03-05T23:00:00");
    EXPECT_EQ(Archive::TicketCount(1), 2);
    EXPECT_FALSE(Archive::CanObtainToday());

    // Only the clock moves here. The loaded archive stays in memory and has to notice the new day
    // by itself when it is read.
    SetNow("2021-03-06T00:00:01");
    EXPECT_EQ(Archive::TicketCount(1), 0);
    // Slot 2 keeps yesterday's values until it is read.
    EXPECT_EQ(Archive::GetArchive()["prize_2"]["ticket_count"], 1);
    EXPECT_EQ(Archive::GetArchive()["prize_2"]["date"], "2021-3-5");
    // Reading slot 1 did more than return 0: it also stamped the slot with the new day, so tickets
    // added from now on count for 6 March.
    EXPECT_EQ(Archive::GetArchive()["prize_1"]["date"], "2021-3-6");
    EXPECT_TRUE(Archive::CanObtainToday());
    EXPECT_EQ(Archive::TicketCount(2), 0);
}

TEST_F(LuckyDrawFixture, InDebugEverythingResetsEachHour) {
    LumoAppEnvironment::environment = "debug";
    Archive::AddTickets(1, 1);
    Archive::MarkObtainedToday();
    // The fixture starts at 10:30:45, so this is the same date in the next hour. Outside debug
    // neither the tickets nor the consolation would reset here.
    SetNow("2021-03-05T11:00:00");
    EXPECT_EQ(Archive::TicketCount(1), 0);
    EXPECT_TRUE(Archive::CanObtainToday());
}

TEST_F(LuckyDrawFixture, TicketCountsNeverOverflowOrGoNegative) {
    EXPECT_EQ(Archive::AddTickets(1, -5), 0);
    // The count is filled to the largest int so that the next add has no room. It must stay at
    // that limit, since signed overflow is undefined behaviour in C++.
    EXPECT_EQ(Archive::AddTickets(1, std::numeric_limits<int>::max()),
              std::numeric_limits<int>::max());
    EXPECT_EQ(Archive::AddTickets(1, 1), std::numeric_limits<int>::max());
}

// Whatever the store holds, the archive starts from the defaults, says so, and leaves the
// stored text alone until the next save.
TEST_F(LuckyDrawFixture, BrokenStoredArchivesStartFromTheDefaults) {
    const std::string good =
        R"({"prize_1":{"date":"2021-3-5","ticket_count":4},)"
        R"("prize_2":{"date":"2021-3-5","ticket_count":1},"obtain_date":"2021-3-5"})";
    // Each text breaks one rule: complete JSON, an object at the top, whole ticket counts that are
    // not negative and fit an int, both prizes present as objects, and a date that is text. The
    // last one nests 10000 arrays, to try the parser with extreme depth.
    const std::string cases[] = {
        good.substr(0, good.size() / 2),  // truncated
        "[1,2,3]",
        R"({"prize_1":{"date":"2021-3-5","ticket_count":"4"},"prize_2":{"date":"2021-3-5","ticket_count":1},"obtain_date":"x"})",
        R"({"prize_1":{"date":"2021-3-5","ticket_count":-3},"prize_2":{"date":"2021-3-5","ticket_count":1},"obtain_date":"x"})",
        R"({"prize_1":{"date":"2021-3-5","ticket_count":99999999999},"prize_2":{"date":"2021-3-5","ticket_count":1},"obtain_date":"x"})",
        R"({"prize_1":{"date":"2021-3-5","ticket_count":4},"obtain_date":"2021-3-5"})",
        R"({"prize_1":7,"prize_2":{"date":"2021-3-5","ticket_count":1},"obtain_date":"2021-3-5"})",
        R"({"prize_1":{"date":"2021-3-5","ticket_count":4},"prize_2":{"date":"2021-3-5","ticket_count":1},"obtain_date":5})",
        std::string(10000, '[') + std::string(10000, ']'),
    };
    for (const std::string& stored : cases) {
        SCOPED_TRACE(stored.substr(0, 80));
        // The cached archive must go first, or the reads below would answer from the case before.
        // The log is cleared for the same reason: an earlier "unreadable" line would satisfy the
        // check.
        Archive::Unload();
        engine::clearCapturedLog();
        engine().prefs().setString(Archive::CreateArchiveKey(), stored);
        EXPECT_EQ(Archive::TicketCount(1), 0);
        // A readable "obtain_date" of today survives the damage: that day stays taken.
        const bool takenToday = stored.find(R"("obtain_date":"2021-3-5")") != std::string::npos;
        // The cases with a missing prize_2 and with prize_1 as a number still carry today's date,
        // so the consolation stays closed there. The truncated text ends before that field, so it
        // is open.
        EXPECT_EQ(Archive::CanObtainToday(), !takenToday);
        const auto log = engine::capturedLog();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
            return line.find("unreadable") != std::string::npos;
        }));
        // Checked after both reads, so neither loading nor asking may have written the defaults
        // over the stored text.
        EXPECT_EQ(engine().prefs().getString(Archive::CreateArchiveKey(), ""), stored);
    }
    Archive::Unload();
    // The undamaged text goes through the same steps and yields its 4 tickets, which shows that
    // the defaults above came from the damage.
    engine().prefs().setString(Archive::CreateArchiveKey(), good);
    EXPECT_EQ(Archive::TicketCount(1), 4);
    EXPECT_FALSE(Archive::CanObtainToday());
}

TEST_F(LuckyDrawFixture, ADamagedArchiveDoesNotReopenTodaysConsolation) {
    Archive::AddTickets(1, 3);
    Archive::MarkObtainedToday();
    Archive::SaveArchive();
    // Neither text contains an obtain date, unlike some of the broken archives above, so the
    // refusal must rest on something other than the archive text.
    for (const char* damaged : {"{\"prize_1\":", "[]"}) {
        // The restart comes before the damage is written: it drops the cache and opens the store
        // again, so the next read meets the damaged text.
        Start("2021-03-05T18:00:00");
        engine().prefs().setString(Archive::CreateArchiveKey(), damaged);
        EXPECT_EQ(Archive::TicketCount(1), 0) << damaged;  // the tickets are lost
        EXPECT_FALSE(Archive::CanObtainToday()) << damaged;
    }
    Start("2021-03-06T08:00:00");
    EXPECT_TRUE(Archive::CanObtainToday());
}

TEST_F(LuckyDrawFixture, TheConsolationPaysOnlyOnALaterDayWhereverTheClockGoes) {
    struct Step {
        const char* now;
        bool open;  // may it be taken now (it is taken whenever it may)
    };
    // The steps share one store, so each result depends on the ones before. After 5 March is
    // taken, going back to the 4th and on to the 5th again pays nothing. After the jump to the
    // 9th, the 6th is refused but the 7th pays, so a clock once set ahead does not block the days
    // up to that date.
    const Step steps[] = {
        {"2021-03-05T10:00:00", true},  {"2021-03-04T10:00:00", false},  // a day back
        {"2021-03-05T11:00:00", false}, {"2021-03-06T00:00:01", true},   // the next real day
        {"2021-03-09T10:00:00", true},                                   // the clock ahead
        {"2021-03-06T12:00:00", false}, {"2021-03-07T09:00:00", true},   // back, then on
        {"2021-03-07T23:00:00", false},
    };
    for (const Step& step : steps) {
        Start(step.now);
        EXPECT_EQ(Archive::CanObtainToday(), step.open) << step.now;
        if (Archive::CanObtainToday()) {
            Archive::MarkObtainedToday();
            // The next step's Start discards what is only in memory, so each taken day must be
            // saved here.
            Archive::SaveArchive();
        }
    }
}

TEST_F(LuckyDrawFixture, AGivenBackConsolationIsOpenAgain) {
    // Marking returns the obtain date it replaced. The caller keeps it so that RestoreObtainDate
    // can put it back if the consolation is not paid after all.
    const std::string previous = Archive::MarkObtainedToday();
    EXPECT_FALSE(Archive::CanObtainToday());
    Archive::RestoreObtainDate(previous);
    EXPECT_TRUE(Archive::CanObtainToday());
    // The restart drops the cached archive, so a mark for today left behind in the store would
    // show up in the check after it.
    Start("2021-03-05T12:00:00");
    EXPECT_TRUE(Archive::CanObtainToday());
}

TEST(LuckyDrawDateKey, PartsReadBackInOrder) {
    EXPECT_EQ(Archive::DateKeyParts("2021-3-5"), (std::vector<int>{2021, 3, 5}));
    EXPECT_EQ(Archive::DateKeyParts("2021-12-31-23"), (std::vector<int>{2021, 12, 31, 23}));
    // A malformed key gives an empty list instead of an error. Valid keys have three or four
    // numeric parts; empty parts, a sign, a trailing space and a five-digit year are refused.
    for (const char* bad :
         {"", "x", "2021-3", "2021--5", "2021-3-5-1-2", "2021-3-5 ", "-1-2-3", "99999-1-1"})
        EXPECT_TRUE(Archive::DateKeyParts(bad).empty()) << bad;
    // Vectors compare number by number, so month 10 comes after month 9. As plain text "2021-10-1"
    // would sort before "2021-9-30".
    EXPECT_GT(Archive::DateKeyParts("2021-10-1"), Archive::DateKeyParts("2021-9-30"));
}

// Every key the activity's code names (texts, layouts) is in both tables.
TEST_F(LuckyDrawFixture, TextTablesHoldEveryKeyTheCodeUses) {
    const std::filesystem::path sources =
        std::filesystem::path(LUMO_TEST_FIXTURES) / "../../sdk/luckydraw";
    // Matches quoted keys of lowercase letters and hyphens. The group leaves out the quotes, so
    // match 1 is the bare key; a key with a digit or an underscore would not be found.
    const std::regex keyPattern("\"(activity-[a-z-]+)\"");
    std::set<std::string> keys;
    for (const auto& entry : std::filesystem::directory_iterator(sources)) {
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        for (std::sregex_iterator it(text.begin(), text.end(), keyPattern), end; it != end; ++it)
            keys.insert((*it)[1]);
    }
    // Guards against an empty pass: if the pattern stopped matching the sources, the loops below
    // would check nothing and still succeed.
    EXPECT_GE(keys.size(), 12u);
    for (bool oversea : {true, false}) {
        // The loaded table belongs to one region, so it is dropped before each switch; otherwise
        // the second pass could look at the first region's texts again.
        LumoAppLuckyDrawActivityLocalization::Unload();
        LumoAppEnvironment::isOversea = oversea;
        for (const std::string& key : keys)
            EXPECT_FALSE(LumoAppLuckyDrawActivityLocalization::T(key).empty())
                << key << " in " << LumoAppLuckyDrawActivityLocalization::TablePath();
    }
    // The loop ended on the domestic table, and the expected texts below are English.
    LumoAppEnvironment::isOversea = true;
    LumoAppLuckyDrawActivityLocalization::Unload();
    // The countdown text pads each number to two digits, while the winner limit below is printed
    // as it is.
    EXPECT_EQ(LumoAppLuckyDrawActivityLocalization::Format("activity-prize-count-down", 0, 0, 1),
              "Draw in 00:00:01");
    EXPECT_EQ(LumoAppLuckyDrawActivityLocalization::Format("activity-prize-limit", 8), "8 winners");
}

}  // namespace
}  // namespace lumo::test
