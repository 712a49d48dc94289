/*
 * Keeps the in-memory balance copy and the source of the playing level, and works out rewards and
 * texts from them. A refresh notes the balance version, sends the request and hands the answer to
 * ApplyBalanceResponse, which assigns it through CashBalance(int) unless a newer balance came
 * first. Each assignment raises the version and redraws the header and the wallet through their
 * slots. Amounts pass through GetRealReward for the country multiplier before LumoAppCurrency
 * converts or prints them.
 */
#include "sdk/rewards/LumoGameUtils.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "sdk/api/LumoAppApi.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoGameArchive.h"
#include "sdk/rewards/LumoAppCurrency.h"
#include "sdk/rewards/LumoGameConfig.h"

namespace lumo {
namespace {

// The override wins over the source while it is set. The default source returns 0, so the level
// can be read before the level flow has registered its own.
struct LevelSource {
    std::function<int()> currentLevel = [] { return 0; };
    std::optional<int> override;
};

LevelSource& source() {
    static LevelSource s;
    return s;
}

int& balance() {
    static int zed = 0;
    return zed;
}

// Counts the balances assigned, so a refresh overtaken by a newer one does not undo it.
unsigned& balanceVersion() {
    static unsigned version = 0;
    return version;
}

}  // namespace

unsigned LumoGameUtils::BalanceVersion() {
    return balanceVersion();
}

int LumoGameUtils::CashBalance() {
    return balance();
}

void LumoGameUtils::CashBalance(int balanceZED) {
    // Value and version change before the redraws run, because the header's slot ignores its
    // argument and reads the balance back through CashBalance().
    balance() = balanceZED;
    ++balanceVersion();
    // Copied: a redraw may replace its own slot.
    auto header = redrawHeaderBalance;
    if (header) header(balanceZED);
    auto wallet = redrawWalletBalance;
    if (wallet) wallet(balanceZED);
}

bool LumoGameUtils::ApplyBalanceResponse(const ApiResponse& response,
                                         std::optional<unsigned> sentAt) {
    std::string why;
    const auto object = response.Success(&why);
    if (!object) {
        // The copy keeps its value: a failure is not a balance of 0.
        engine::log().warn("UpdateCashBalanceFromServer: refused, the balance stays: {}", why);
        return false;
    }
    const auto value = ApiResponse::RequiredInt32(*object, "balance");
    if (!value || *value < 0) {
        engine::log().error("UpdateCashBalanceFromServer: \"balance\" is not a whole amount");
        return false;
    }
    // Example: the request leaves at version 4, a credit assigns a balance and makes it 5, and the
    // older answer is dropped because 4 is not 5. Without `sentAt` the answer is applied whatever
    // was assigned meanwhile.
    if (sentAt && *sentAt != balanceVersion()) {
        engine::log().info("UpdateCashBalanceFromServer: overtaken by a newer balance; ignored");
        return false;
    }
    CashBalance(*value);
    return true;
}

void LumoGameUtils::UpdateCashBalanceFromServer() {
    // Read before the request leaves and captured by value; read inside the callback it would
    // match every time and the check would have no effect.
    const unsigned sentAt = balanceVersion();
    LumoAppApi::GetCashBalance(
        [sentAt](const ApiResponse& response) { ApplyBalanceResponse(response, sentAt); });
}

int LumoGameUtils::GetRealReward(int rewardAmount) {
    if (LumoAppEnvironment::country != "in") return rewardAmount;
    // Multiplied in 64 bits and then clamped: 500,000,000 x 5 would overflow an int and is held at
    // 2,147,483,647.
    const int64_t real = static_cast<int64_t>(rewardAmount) * 5;
    return static_cast<int>(std::clamp<int64_t>(real, INT32_MIN, INT32_MAX));
}

void LumoGameUtils::SetCashBalance(engine::Text& text, bool withSymbol) {
    const std::string money = LumoAppCurrency::MoneyTextOfZED(CashBalance());
    text.text = withSymbol ? LumoAppCurrency::GetSymbol() + money : money;
}

// Works in cash hundredths. In India the limit is 10000 x 5 = 50000; a balance of 120000 ZED is
// 12000 at rate 10, so 38000 are missing and the tip reads "₹380 short to withdraw ₹500".
std::string LumoGameUtils::GetShortTip() {
    const int limit = GetRealReward(LumoGameConfig::WithdrawLimit);
    const int have = LumoAppCurrency::convertZEDAmountToCashAmount(CashBalance());
    const int64_t missing = static_cast<int64_t>(limit) - have;
    if (missing <= 0) return {};
    const std::string symbol = LumoAppCurrency::GetSymbol();
    return fmt::format("{0} short to withdraw {1}",
                       symbol + LumoAppCurrency::MoneyText(static_cast<int>(missing)),
                       symbol + LumoAppCurrency::MoneyText(limit));
}

int LumoGameUtils::GetFloatPackRewardAmount() {
    const int times = LumoGameArchive::GetFloatPackObtainTimes();
    // Each call counts as a grant, so call this once per reward and not to preview an amount.
    LumoGameArchive::SetFloatPackObtainTimes(times + 1);
    int cash = 1;
    if (times < 20) {
        engine::Engine* e = engine::Engine::current();
        const int r = e ? e->random().range(10, 16) : 10;
        // `times` is the count before this grant: 0 and 1 pay three times the roll, 2 to 19 the
        // roll itself. A first roll of 12 gives 36 hundredths, which is 7200 ZED at rate 200, or
        // 36 x 5 x 10 = 1800 ZED in India.
        cash = times < 2 ? 3 * r : r;
    }
    return LumoAppCurrency::convertCashAmountToZEDAmount(GetRealReward(cash));
}

// The ranges only swap places within 51..950, so no two levels share a number: 51..650 become
// 151..750, 651..700 become 51..100, 701..900 become 751..950 and 901..950 become 101..150.
// Changing one range means changing the others to keep this one-to-one.
int LumoGameUtils::RenumberLevel(int level) {
    if (level >= 51 && level <= 650) return level + 100;
    if (level >= 651 && level <= 700) return level - 600;
    if (level >= 701 && level <= 900) return level + 50;
    if (level >= 901 && level <= 950) return level - 800;
    return level;
}

int LumoGameUtils::GetLevelPlaying() {
    // The override is already a playing level and is returned without renumbering.
    if (source().override) return *source().override;
    return RenumberLevel(source().currentLevel ? source().currentLevel() : 0);
}

void LumoGameUtils::SetCurrentLevelSource(std::function<int()> currentLevel) {
    source().currentLevel = std::move(currentLevel);
}

void LumoGameUtils::SetLevelPlayingOverride(std::optional<int> playingLevel) {
    source().override = playingLevel;
}

int LumoGameUtils::GetTimeSpanSub(DateTime last, DateTime next) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(next - last).count());
}

LumoGameUtils::DateTime LumoGameUtils::Now() {
    if (engine::Engine* e = engine::Engine::current()) return e->clock().utcNow();
    return std::chrono::system_clock::now();
}

}  // namespace lumo
