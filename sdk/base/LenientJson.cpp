/*
 * Converts loosely typed JSON values to a flag, a text or a 32-bit integer. Each reader tests the
 * value's type case by case and returns nullopt when no reading fits, so the caller chooses the
 * fallback.
 */
#include "sdk/base/LenientJson.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace lumo {
namespace {

// The limits are 64-bit so that kMax + 1 below doesn't overflow.
constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::optional<int32_t> parseDecimal(const std::string& s) {
    auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    size_t begin = 0, end = s.size();
    while (begin < end && isBlank(s[begin])) ++begin;
    while (end > begin && isBlank(s[end - 1])) --end;
    bool negative = false;
    // At most one sign is taken; in "+-5" the second sign fails the digit test.
    if (begin < end && (s[begin] == '+' || s[begin] == '-')) negative = s[begin++] == '-';
    // Empty text, blanks alone and a lone sign end here.
    if (begin == end) return std::nullopt;
    int64_t value = 0;
    for (size_t i = begin; i < end; ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        value = value * 10 + (s[i] - '0');
        // One above kMax must pass, because the sign is applied later: "-2147483648" is valid,
        // while "2147483648" is refused by the final range check. Stopping here also keeps long
        // digit strings from overflowing `value`.
        if (value > kMax + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < kMin || value > kMax) return std::nullopt;
    return static_cast<int32_t>(value);
}

}  // namespace

std::optional<bool> LenientJson::ToFlag(const engine::Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_integer()) return value.get<int64_t>() != 0;
    if (value.is_number_unsigned()) return value.get<uint64_t>() != 0;
    if (value.is_number_float()) return value.get<double>() != 0.0;
    // Numeric texts are not flags: "1" gives nullopt, although the number 1 is true.
    if (value.is_string()) {
        const std::string text = lower(value.get<std::string>());
        if (text == "true") return true;
        if (text == "false") return false;
    }
    return std::nullopt;
}

std::optional<std::string> LenientJson::ToText(const engine::Json& value) {
    // Texts and null come before the primitive test, which would accept them as well and return a
    // quoted text or the word null.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return std::string();
    if (value.is_primitive()) return engine::toCompactJson(value);
    return std::nullopt;
}

std::optional<int32_t> LenientJson::ToInt32(const engine::Json& value) {
    if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        if (v < kMin || v > kMax) return std::nullopt;
        return static_cast<int32_t>(v);
    }
    if (value.is_number_unsigned()) {
        const uint64_t v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(kMax)) return std::nullopt;
        return static_cast<int32_t>(v);
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // 3.0 is accepted and 3.5 refused. The range test must come before the cast, since casting
        // an out-of-range double is undefined.
        if (!std::isfinite(v) || std::floor(v) != v || v < kMin || v > kMax) return std::nullopt;
        return static_cast<int32_t>(v);
    }
    if (value.is_string()) return parseDecimal(value.get<std::string>());
    return std::nullopt;
}

}  // namespace lumo
