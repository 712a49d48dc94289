#include "sdk/luckydraw/LumoAppLuckyDrawActivityUtility.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityConstant.h"

namespace lumo {
namespace {

// Read afresh at each call, so a change of environment takes effect at once.
bool IsDebug() {
    return LumoAppEnvironment::environment == "debug";
}

// Yields "" when `prize` is not an object, the field is absent or its value is not a string; a
// price stored as a bare number therefore reads as "".
std::string TextField(const engine::Json& prize, const std::string& name) {
    if (!prize.is_object()) return {};
    auto it = prize.find(name);
    return it != prize.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Accepts only JSON integers: 2.5 or "2" reads as 0, just like a missing field.
int IntField(const engine::Json& prize, const char* name) {
    if (!prize.is_object()) return 0;
    auto it = prize.find(name);
    return it != prize.end() && it->is_number_integer() ? it->get<int>() : 0;
}

}  // namespace

int LumoAppLuckyDrawActivityUtility::CreatePrizeMinIndexByDay(int day) {
    // Adding 2 before the second remainder keeps negative days in range: day -1 gives -1, then 1,
    // then index 2. Day 5 gives 2 and day 4 gives 0.
    return (((day % 2) + 2) % 2) * 2;
}

std::string LumoAppLuckyDrawActivityUtility::CreateUsername(engine::Random& random) {
    using Names = LumoAppLuckyDrawActivityConstant;
    // Overseas takes one draw from `random`, the other branch two. Changing the number or order of
    // draws changes every later name from the same seed.
    if (LumoAppEnvironment::isOversea)
        return Names::ENGLISH_FAMILY_NAMES[random.range(0, Names::ENGLISH_FAMILY_NAMES.size())];
    std::string name =
        Names::CHINESE_FAMILY_NAMES[random.range(0, Names::CHINESE_FAMILY_NAMES.size())];
    name += random.range(0, 3) == 0 ? "女士" : "先生";
    return name;
}

std::string LumoAppLuckyDrawActivityUtility::CreateCurrentDate() {
    return DateKey(LocalNow(), IsDebug());
}

void LumoAppLuckyDrawActivityUtility::OnScaleShow(engine::GameObject& element) {
    // Starts from 0 even when the element is already at full size, so reopening a window replays
    // the animation. Without an engine there is no tween to grow it back, hence the direct jump to
    // full scale below.
    element.rect().scale = {0.0f, 0.0f};
    if (engine::Engine* engine = engine::Engine::current())
        engine->tweens().scale(element, 1.0f, 0.35f)->setEase(engine::Ease::OutBack);
    else
        element.rect().scale = {1.0f, 1.0f};
}

// Month and day are not padded, so keys suit equality tests but not sorting: as text, "2024-10-1"
// comes before "2024-9-1".
std::string LumoAppLuckyDrawActivityUtility::DateKey(const engine::LocalDateTime& local,
                                                     bool debug) {
    if (debug)
        return fmt::format("{0}-{1}-{2}-{3}", local.year, local.month, local.day, local.hour);
    return fmt::format("{0}-{1}-{2}", local.year, local.month, local.day);
}

engine::LocalDateTime LumoAppLuckyDrawActivityUtility::LocalNow() {
    if (engine::Engine* engine = engine::Engine::current()) return engine->clock().localNow();
    return engine::Clock::toLocal(std::chrono::system_clock::now());
}

engine::Random& LumoAppLuckyDrawActivityUtility::GameRandom() {
    if (engine::Engine* engine = engine::Engine::current()) return engine->random();
    static engine::Random fallback = engine::Random::fromClock();
    return fallback;
}

int LumoAppLuckyDrawActivityUtility::DayOfYear(const engine::LocalDateTime& local) {
    static constexpr int kBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const int y = local.year;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // Keeps the table index within 0 to 11 for a month out of range; the day is not clamped.
    const int month = std::clamp(local.month, 1, 12);
    // The leap day counts only after February: 1 March 2024 is 59 + 1 + 1 = 61, and 1 March 2023
    // is 60.
    return kBefore[month - 1] + local.day + (leap && month > 2 ? 1 : 0);
}

int LumoAppLuckyDrawActivityUtility::ResultMinIndexByDayOfMonth(int dayOfMonth) {
    // The parity is opposite to CreatePrizeMinIndexByDay for the same number: day 5 gives 0 and
    // day 4 gives 2.
    return (((dayOfMonth + 1) % 2 + 2) % 2) * 2;
}

std::string LumoAppLuckyDrawActivityUtility::DrawDateText(const engine::LocalDateTime& local) {
    return fmt::format("{:04}-{:02}-{:02} 00:00:00", local.year, local.month, local.day);
}

std::array<int, 3> LumoAppLuckyDrawActivityUtility::CountdownFields(int hour, int minute,
                                                                    int second) {
    // The seconds count from 60, so the minutes and hours each stop one short: 10:20:30 gives 13,
    // 39, 30.
    return {23 - hour, 59 - minute, 60 - second};
}

// Grows through the day by 2a per minute, plus one for every `divisor` seconds. For prize id 1 at
// 10:30:45, a is 3 and the divisor 20, so the result is 3 * (1200 + 60) + 2 = 3782. The guards
// avoid dividing by zero when a is not positive or is above 60.
int LumoAppLuckyDrawActivityUtility::ParticipantCount(int prizeId, int hour, int minute,
                                                      int second) {
    const int a = prizeId + 2;
    const int divisor = a > 0 ? 60 / a : 0;
    return a * (120 * hour + 2 * minute) + (divisor > 0 ? second / divisor : 0);
}

std::vector<std::string> LumoAppLuckyDrawActivityUtility::WinnerNames(
    const engine::Json& prize, const engine::LocalDateTime& local, int count) {
    int seed = DayOfYear(local) + PrizeId(prize);
    if (IsDebug()) seed += local.hour;
    engine::Random random(static_cast<uint64_t>(seed));
    std::vector<std::string> names;
    // Without repeats within one list: a name drawn already is drawn again. The tables hold
    // far more names than a list, so a few draws always do; the bound only guards the loop.
    constexpr int kDrawsPerName = 64;
    for (int i = 0; i < count; ++i) {
        std::string name = CreateUsername(random);
        for (int draw = 1;
             draw < kDrawsPerName && std::find(names.begin(), names.end(), name) != names.end();
             ++draw)
            name = CreateUsername(random);
        names.push_back(std::move(name));
    }
    return names;
}

std::string LumoAppLuckyDrawActivityUtility::PrizeName(const engine::Json& prize) {
    // The field name is built from the setting: language "en" reads "name_en".
    return TextField(prize, "name_" + LumoAppEnvironment::language);
}

std::string LumoAppLuckyDrawActivityUtility::PrizePrice(const engine::Json& prize) {
    return TextField(prize, "price_" + LumoAppEnvironment::country);
}

int LumoAppLuckyDrawActivityUtility::PrizeId(const engine::Json& prize) {
    return IntField(prize, "id");
}

int LumoAppLuckyDrawActivityUtility::PrizeLimit(const engine::Json& prize) {
    return IntField(prize, "limit");
}

}  // namespace lumo
