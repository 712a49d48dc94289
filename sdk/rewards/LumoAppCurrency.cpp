/*
 * Converts between ZED and cash hundredths in whole numbers and prints hundredths as text. One
 * rate serves both directions, so a round trip loses the remainder: at rate 200, 1999 ZED give 9
 * hundredths, which give back 1800 ZED.
 */
#include "sdk/rewards/LumoAppCurrency.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "sdk/base/LumoAppEnvironment.h"

namespace lumo {

int LumoAppCurrency::CreateExchangeRate() {
    return LumoAppEnvironment::country == "in" ? 10 : 200;
}

int LumoAppCurrency::convertCashAmountToZEDAmount(int cashAmount) {
    // Widened before multiplying: 200 x 20,000,000 is 4,000,000,000, past the 32-bit limit, and is
    // held at 2,147,483,647.
    const int64_t zed = static_cast<int64_t>(CreateExchangeRate()) * cashAmount;
    if (zed > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (zed < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int>(zed);
}

int LumoAppCurrency::convertZEDAmountToCashAmount(int zedAmount) {
    const int rate = CreateExchangeRate();
    if (rate == 0) return 0;
    return zedAmount / rate;
}

std::string LumoAppCurrency::GetSymbol() {
    const std::string& country = LumoAppEnvironment::country;
    if (country == "in") return "₹";
    if (country == "us") return "$";
    return "￥";
}

std::string LumoAppCurrency::MoneyText(int cashAmount) {
    const float value = static_cast<float>(cashAmount) / 100.0f;
    char buffer[32];
    std::to_chars_result result;
    if (std::fabs(value) < 1e7f) {
        // General form with seven significant digits: fixed notation in this range, trailing
        // zeros dropped.
        result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    } else {
        // Seven significant digits, then zeros: a player reads 21474840, not 2.147484e+07.
        const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        // For 21474836 the exponent is 7 and the step 10, so the value rounds to 21474840. Zero
        // never gets here, where its logarithm would be infinite.
        const double step = std::pow(10.0, exponent - 6);
        const double rounded = std::nearbyint(static_cast<double>(value) / step) * step;
        result =
            std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 0);
    }
    // to_chars writes no terminating null, so the end pointer sets the length.
    return std::string(buffer, result.ptr);
}

}  // namespace lumo
