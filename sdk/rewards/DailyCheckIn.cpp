/*
 * Moves a cycle of reward days forward by the calendar and pays its days. The check compares today
 * with the stored date, changes the cycle inside one archive transaction, and opens the daily page
 * only after a new day was stored. A clamp flag and a list of days already checked keep a moved
 * clock from counting days twice. Paying is a separate path: the server's answer is settled
 * through PendingCredit, and a refused day stays pending. In the debug environment a timer moves
 * the same cycle without looking at dates.
 */
#include "sdk/rewards/DailyCheckIn.h"

#include <cstdio>

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/api/LumoAppApi.h"
#include "sdk/base/ArchiveStore.h"
#include "sdk/base/CommonTimer.h"
#include "sdk/base/LumoAppConstant.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoArchiveController.h"
#include "sdk/base/LumoSystem.h"
#include "sdk/base/RecentDays.h"
#include "sdk/rewards/DailyPageController.h"
#include "sdk/rewards/DailySystem.h"
#include "sdk/rewards/LumoAppCurrency.h"
#include "sdk/rewards/LumoUtils.h"
#include "sdk/rewards/PendingCredit.h"

namespace lumo {
namespace {

using Archive = LumoArchiveController;

// Set when the stored date was clamped to today: the next new day then counts as one day, as
// the days since the clamped date are not known to have passed (the clock may have been moved
// back from the real date), and a clock moved to and fro must not count days twice.
constexpr const char* kDateClampedKey = "LastLoginDateClamped";
// The dates on which the cycle advanced lately: a date comes back only with a clock moved to
// and fro, and advances nothing again.
constexpr const char* kCheckedDaysKey = "CheckInDays";

// One step of the test aid, which schedules the next one itself.
void AddOneDay() {
    // Reads and writes both counters in one transaction, so that they change together. The stored
    // date is not touched.
    ArchiveStore::Transaction([] {
        const DailyCheckIn::Cycle next =
            DailyCheckIn::Advance({Archive::GetLoginTimes(), Archive::GetDailyRewardGetTimes()}, 1);
        Archive::SetLoginTimes(next.loginTimes);
        Archive::SetDailyRewardGetTimes(next.dailyRewardGetTimes);
        engine::log().info("daily check-in (debug): day {} reached", next.loginTimes);
    });
    DailyCheckIn::AutoAddDay(DailyCheckIn::kAutoAddSeconds);
}

}  // namespace

std::optional<std::chrono::sys_days> DailyCheckIn::ParseDateText(const std::string& text) {
    // The length, the dashes and the digits are checked first, so the stoi calls below cannot
    // throw or accept a sign or a blank.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    const int y = std::stoi(text.substr(0, 4));
    const unsigned m = static_cast<unsigned>(std::stoi(text.substr(5, 2)));
    const unsigned d = static_cast<unsigned>(std::stoi(text.substr(8, 2)));
    const std::chrono::year_month_day date{std::chrono::year(y), std::chrono::month(m),
                                           std::chrono::day(d)};
    // Refuses dates that have the right form but do not exist, such as the 30th of February.
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days(date);
}

// Counts days from 1, with 0 for a cycle not yet started; candidate is the new day counted from 0.
// From 0 with one day it is 0, giving day 1. From day 2 with three days it is 4, giving day 5 if
// the cycle is that long. Past the last day the cycle starts over at day 1 with nothing collected.
DailyCheckIn::Cycle DailyCheckIn::Advance(Cycle current, int days) {
    const int candidate = current.loginTimes + days - 1;
    if (candidate >= 0 && candidate <= DailySystem::kDays - 1)
        return {current.loginTimes + days, current.dailyRewardGetTimes};
    return {1, 0};
}

DailyCheckIn::CheckResult DailyCheckIn::DailyCheck() {
    engine::Engine* engine = engine::Engine::current();
    if (!engine) {
        engine::log().error("daily check-in: no engine, no clock; not checked");
        return CheckResult::NoClock;
    }
    const std::string today = engine->clock().localDateText();
    CheckResult result = CheckResult::SameDay;
    const bool stored = ArchiveStore::Transaction([&] {
        result = CheckResult::SameDay;
        const std::string last = Archive::GetLastLoginDate();
        if (last == today) return;
        RecentDays checked(kCheckedDaysKey);
        // Tested before the difference in days. After check-ins on the 10th and the 12th, a clock
        // set back to the 10th ends here: the cycle stays as it is and the result remains SameDay.
        // The stored date becomes today, a day that was really checked, so the clamp flag is
        // dropped.
        if (checked.Contains(today)) {
            engine::log().warn(
                "daily check-in: checked in on {} already (the clock was moved); nothing is paid",
                today);
            Archive::SetLastLoginData(today);
            ArchiveStore::SetFlag(kDateClampedKey, false);
            return;
        }
        // Stays 1 for a first run and for a stored date that cannot be read, so neither blocks the
        // check-in.
        int days = 1;
        if (!last.empty()) {
            const auto lastDay = ParseDateText(last);
            const auto todayDay = ParseDateText(today);
            if (!lastDay || !todayDay) {
                engine::log().warn(
                    "daily check-in: the stored date \"{}\" cannot be read; counted as a first run",
                    last);
            } else {
                // Whole calendar days, so missed days count too: from the 10th to the 12th the
                // cycle moves by 2.
                days = static_cast<int>((*todayDay - *lastDay).count());
                if (days <= 0) {
                    // A date in the future (one launch with the clock ahead) is clamped to
                    // today: nothing is paid for the days between, and the check-in resumes on
                    // the next real day instead of waiting for that date.
                    engine::log().warn(
                        "daily check-in: the clock reads {}, before the last check-in on {}; "
                        "nothing is paid, the last check-in is taken as today",
                        today, last);
                    Archive::SetLastLoginData(today);
                    ArchiveStore::SetFlag(kDateClampedKey, true);
                    result = CheckResult::ClockBack;
                    return;
                }
                // If the clock went back from the 20th to the 10th, the 10th was stored with the
                // flag set. A check on the 13th finds 3 days but counts only 1, and the flag is
                // cleared below.
                if (ArchiveStore::GetFlag(kDateClampedKey, false)) days = 1;
            }
        }
        ArchiveStore::SetFlag(kDateClampedKey, false);
        const Cycle next =
            Advance({Archive::GetLoginTimes(), Archive::GetDailyRewardGetTimes()}, days);
        Archive::SetLoginTimes(next.loginTimes);
        Archive::SetDailyRewardGetTimes(next.dailyRewardGetTimes);
        Archive::SetLastLoginData(today);
        // Written in the same transaction as the counters, so a day is on the list exactly when
        // its advance was stored.
        checked.Add(today);
        engine::log().info("daily check-in: {} is day {} of the cycle ({} collected)", today,
                           next.loginTimes, next.dailyRewardGetTimes);
        result = CheckResult::NewDay;
    });
    // When the transaction did not go through, the result set inside it does not count and no page
    // opens.
    if (!stored) return CheckResult::SameDay;
    if (result == CheckResult::NewDay) OnShow();
    return result;
}

void DailyCheckIn::OnShow() {
    if (LumoAppEnvironment::isFake) return;
    engine::Engine* engine = engine::Engine::current();
    if (!engine) return;
    if (!DailyPageController::instance) {
        // The deployment matters only when the page is made; an existing page is shown again as it
        // is.
        const std::string& resource =
            LumoAppEnvironment::isOversea ? kResourceOversea : kResourceDomestic;
        RewardWindow::Instantiate(*engine, resource);
    }
    if (DailyPageController* page = DailyPageController::instance) page->Show();
}

int DailyCheckIn::DayRewardZED(int day) {
    return LumoAppCurrency::convertCashAmountToZEDAmount(
        LumoUtils::GetRealCashAmount(DailySystem::RewardCashAmount(day)));
}

void DailyCheckIn::InstallPendingCredit() {
    PendingCredit::SetGiveBack(PendingCredit::Kind::CheckInDay, [](const std::string& undo) {
        // The undo text is two numbers with a colon: "3:2" takes back day 3 with 2 as the previous
        // value. A text that does not yield both numbers changes nothing.
        int day = 0, previous = 0;
        if (std::sscanf(undo.c_str(), "%d:%d", &day, &previous) != 2) return;
        DailySystem::Uncollect(day, previous);
        if (DailyPageController* page = DailyPageController::instance) page->SetContent();
    });
}

void DailyCheckIn::PayDay(int day) {
    // Worked out once and captured, so the log and showReward name the amount that was requested,
    // even if the reward table is replaced before the answer.
    const int rewardZED = DayRewardZED(day);
    LumoAppApi::obtainCashReward(rewardZED, [day, rewardZED](const ApiResponse& response) {
        std::string why;
        if (!PendingCredit::Settle(PendingCredit::Kind::CheckInDay, response)) {
            // Called only to get the reason for the log; Settle has already decided the outcome.
            response.Success(&why);
            engine::log().warn(
                "daily check-in: the credit of day {} ({} ZED) was refused: {}; the day stays "
                "pending",
                day, rewardZED, why);
            return;
        }
        engine::log().info("daily check-in: day {} credited ({} ZED)", day, rewardZED);
        if (showReward) showReward(rewardZED);
    });
}

void DailyCheckIn::AutoAddDay(float duration) {
    // AddOneDay comes back here after each step, so the chain also ends once the environment is no
    // longer the debug one.
    if (LumoAppEnvironment::environment != LumoAppConstant::ENVIRONMENT_DEBUG) return;
    LumoSystem* system = LumoSystem::instance;
    if (!system) {
        engine::log().warn("daily check-in (debug): no LumoSystem object to run the day timer");
        return;
    }
    CommonTimer::Schedule(system->gameObject(), duration, AddOneDay);
}

void DailyCheckIn::DailySetRewardData(const std::vector<int>& data) {
    // A table of the wrong length is refused as a whole, so the one in use always keeps an entry
    // for each day it had.
    if (data.size() != static_cast<size_t>(DailySystem::kDays)) {
        engine::log().error("daily check-in: a reward table needs {} days, not {}; kept",
                            DailySystem::kDays, data.size());
        return;
    }
    DailySystem::dailyRewardAmount = data;
}

}  // namespace lumo
