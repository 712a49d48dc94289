/*
 * Forwards the country reward rule and writes the wallet's withdraw tip, turning both ZED amounts
 * into cash amounts before comparing them and wording the tip from their difference.
 */
#include "sdk/rewards/LumoUtils.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/common/LanguageController.h"
#include "sdk/rewards/LumoAppCurrency.h"
#include "sdk/rewards/LumoGameUtils.h"

namespace lumo {

int LumoUtils::GetRealCashAmount(int cashAmount) {
    return LumoGameUtils::GetRealReward(cashAmount);
}

void LumoUtils::SetCashShortTip(int cashBalance, int withdrawLimit, engine::Text& shortTip) {
    if (!LumoAppEnvironment::isOversea) {
        shortTip.text.clear();
        return;
    }
    const int balance = LumoAppCurrency::convertZEDAmountToCashAmount(cashBalance);
    const int limit = LumoAppCurrency::convertZEDAmountToCashAmount(withdrawLimit);
    // Subtracted in 64 bits, so the sign test below holds even for a large negative balance.
    const int64_t missing = static_cast<int64_t>(limit) - balance;
    if (missing <= 0) {
        shortTip.text.clear();
        return;
    }
    const std::string format = LanguageController::GetString(2);
    // The format is table text read at run time, so a bad placeholder shows up only here, as an
    // exception.
    try {
        shortTip.text =
            fmt::format(fmt::runtime(format), LumoAppCurrency::MoneyText(static_cast<int>(missing)),
                        LumoAppCurrency::MoneyText(limit));
    } catch (const fmt::format_error& error) {
        // A broken table text shows as it stands rather than ending the wallet's redraw.
        engine::log().error("SetCashShortTip: text 2 is not a format: {}", error.what());
        shortTip.text = format;
    }
}

}  // namespace lumo
