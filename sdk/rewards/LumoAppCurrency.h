#pragma once
// Conversion between the server's unit and money, by the user's country.
//
// Amount forms: ZED, the server's 32-bit unit (balances, granted rewards, reward requests);
// cash amount, hundredths of the local currency (ZED / rate, truncated toward zero); money text,
// the cash amount / 100 as a 32-bit float printed with at most seven significant digits, no
// trailing zeros, no grouping and a full stop as separator (1250 -> "12.5", 10000 -> "100").
// Rate, symbol and multiplier are looked up anew on every call.

#include <string>

namespace lumo {

class LumoAppCurrency {
  public:
    /// ZED per cash hundredth: 10 for "in", 200 for every other country.
    static int CreateExchangeRate();
    /// rate x cashAmount; held at the 32-bit limits rather than wrapping round to a wrong sign.
    static int convertCashAmountToZEDAmount(int cashAmount);
    /// zedAmount / rate, truncated toward zero; 0 if the rate is 0.
    static int convertZEDAmountToCashAmount(int zedAmount);
    /// "₹" for "in", "$" for "us", the full-width yen sign "￥" otherwise.
    static std::string GetSymbol();

    /// The money text of a cash amount (hundredths): 1 -> "0.01", 1250 -> "12.5", 0 -> "0".
    /// From ten million units up the seven significant digits are padded with zeros, never
    /// printed with an exponent.
    static std::string MoneyText(int cashAmount);
    /// The money text of a ZED amount at the current rate.
    static std::string MoneyTextOfZED(int zedAmount) {
        return MoneyText(convertZEDAmountToCashAmount(zedAmount));
    }
};

}  // namespace lumo
