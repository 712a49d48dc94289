/*
 * Runs the programme countdown from a start time stored once in the local prefs. Each frame the
 * time left is worked out afresh from the clock, the stored start and allTime, so time spent with
 * the game closed counts too. When the programme ends, a stop flag is set and the end callback
 * runs; the day index is computed on demand from the same start and length.
 */
#include "sdk/newbwithdraw/Timing.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsConstants.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsManager.h"

namespace lumo {
namespace {

using K = NewbWithdrawLocalPrefsConstants;
using Prefs = NewbWithdrawLocalPrefsManager;

std::string twoDigits(long long value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

void Timing::SetTimingUpdateStatusCallback(std::function<void()> callback) {
    timingUpdateStatusCallback = callback ? std::move(callback) : std::function<void()>([] {});
}

// Hours are neither padded nor split into days: 604799 seconds give 167, 59 and 59, while 3661
// give 1, 01 and 01.
std::string Timing::FormatTimeLeft(long long secondsLeft, bool oversea) {
    const long long left = std::max<long long>(0, secondsLeft);
    const long long hours = left / 3600;
    const long long minutes = left % 3600 / 60;
    const long long seconds = left % 60;
    const char* h = oversea ? "h" : "时";
    const char* m = oversea ? "m" : "分";
    const char* s = oversea ? "s" : "秒";
    return std::to_string(hours) + h + twoDigits(minutes) + m + twoDigits(seconds) + s;
}

void Timing::onEnable() {
    Instance = this;
    TimingTxt = gameObject().getComponent<engine::Text>();
    // The start is written only while the key is absent, so later enables resume the same
    // countdown.
    if (!Prefs::ISHaveKey(K::FIRST_LOGIN_TIME)) {
        const int now = Prefs::GetNowTime();
        Prefs::SetIntData(K::FIRST_LOGIN_TIME, now);
        engine::log().info("newbie withdraw: programme starts at {}", now);
    }
    firstRecordTime = Prefs::GetIntData(K::FIRST_LOGIN_TIME, 0);
}

void Timing::update(float /*deltaTime*/) {
    if (isStopTiming_) return;
    // A clock set before the start counts as the start: the time left never exceeds the
    // programme (168 h), whatever the clock says.
    const long long elapsed =
        std::max<long long>(0, static_cast<long long>(Prefs::GetNowTime()) - firstRecordTime);
    if (elapsed >= allTime || Prefs::ISHaveKey(K::IS_WITHDRAWED)) {
        // Set before the callback runs, so the next frames return early and the signal is not
        // repeated.
        isStopTiming_ = true;
        engine::log().info("newbie withdraw: the programme is over");
        timingUpdateStatusCallback();
        return;
    }
    if (TimingTxt)
        TimingTxt->text = FormatTimeLeft(allTime - elapsed, LumoAppEnvironment::isOversea);
}

void Timing::onDestroy() {
    // A countdown enabled later may have taken Instance over; it must stay registered.
    if (Instance == this) Instance = nullptr;
}

int Timing::GetCurrentDayIndex() const {
    const long long left = static_cast<long long>(firstRecordTime) + allTime - Prefs::GetNowTime();
    // With the full length, the first second has 7 whole days left, and 6 - 7 = -1 is clamped to
    // day 0. At 86401 seconds elapsed 5 whole days are left, which gives day 1.
    const long long wholeDaysLeft = left / ONE_DAY;  // toward zero
    return static_cast<int>(std::clamp<long long>(6 - wholeDaysLeft, 0, 6));
}

void Timing::ShortenTheCountdown(int /*value*/) {
    // At 0 the next running update ends the programme.
    allTime = std::max(0, allTime - ONE_DAY);
}

void Timing::IncreaseTheCountdown(int /*value*/) {
    allTime = std::min(FULL_TIME, allTime + ONE_DAY);
}

}  // namespace lumo
