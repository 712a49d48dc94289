/*
 * Turns one parsed JSON value into an integer, a flag or a text, giving nullopt where the value
 * does not fit. toInt sorts by the stored JSON type and hands fractions to fromDouble and texts to
 * parseInt; successful integer paths end in inRange, which applies the limits of the rules.
 * lenientInt32 and strictInt32 add the member lookup and differ in what an absent or null member
 * means.
 */
#include "engine/formats/JsonReaders.h"

#include <cmath>

namespace engine::json {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::optional<std::int64_t> inRange(std::int64_t value, const IntRules& rules) {
    if (value < rules.min || value > rules.max) return std::nullopt;
    return value;
}

// Works from the floor, so negatives follow the same path: -2.5 has floor -3 and rest 0.5, and as
// -3 is odd it becomes -2. The range is tested after rounding.
std::optional<std::int64_t> fromDouble(double value, const IntRules& rules) {
    if (!std::isfinite(value) || rules.fraction == Fraction::Refuse) return std::nullopt;
    double whole = std::floor(value);
    const double rest = value - whole;
    // Halves go to the even neighbour, whatever the floating-point rounding mode is.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    // Checked as a double first: a cast of a double outside the int64 range is undefined.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    // The limits are uneven because -2^63 fits an int64 while 2^63 does not.
    if (whole < -kTwoTo63 || whole >= kTwoTo63) return std::nullopt;
    return inRange(static_cast<std::int64_t>(whole), rules);
}

}  // namespace

const Json* member(const Json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

std::optional<std::int64_t> parseInt(std::string_view text, const IntRules& rules) {
    if (!rules.digitText) return std::nullopt;
    std::size_t begin = 0, end = text.size();
    if (rules.paddedText) {
        while (begin < end && isBlank(text[begin])) ++begin;
        while (end > begin && isBlank(text[end - 1])) --end;
    }
    bool negative = false;
    // A sign alone or an empty text leaves no digits and fails at the next check. A blank between
    // sign and digits fails in the loop.
    if (begin < end && (text[begin] == '-' || (rules.paddedText && text[begin] == '+')))
        negative = text[begin++] == '-';
    if (begin == end) return std::nullopt;
    // Accumulated as a negative number, so that the int64 minimum fits.
    std::int64_t value = 0;
    constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
    for (std::size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        // Tested before multiplying, as signed overflow is undefined. The division truncates
        // towards zero: after 922337203685477580 a digit 8 still fits as the minimum, but a 9 is
        // refused.
        if (value < (kLowest + (c - '0')) / 10) return std::nullopt;
        value = value * 10 - (c - '0');
    }
    if (!negative) {
        // The minimum has no positive counterpart, so 9223372036854775808 without a minus is
        // refused here.
        if (value == kLowest) return std::nullopt;
        value = -value;
    }
    return inRange(value, rules);
}

std::optional<std::int64_t> toInt(const Json& value, const IntRules& rules) {
    // Must come first: is_number_integer is also true for unsigned values, and reading one above
    // the int64 maximum as signed would turn it negative.
    if (value.is_number_unsigned()) {
        const std::uint64_t n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return inRange(static_cast<std::int64_t>(n), rules);
    }
    if (value.is_number_integer()) return inRange(value.get<std::int64_t>(), rules);
    if (value.is_number_float()) return fromDouble(value.get<double>(), rules);
    if (value.is_string()) return parseInt(value.get_ref<const std::string&>(), rules);
    if (value.is_boolean() && rules.flags) return inRange(value.get<bool>() ? 1 : 0, rules);
    return std::nullopt;
}

std::optional<std::int32_t> toInt32(const Json& value, const IntRules& rules) {
    const auto wide = toInt(value, rules);
    if (!wide || *wide < std::numeric_limits<std::int32_t>::min() ||
        *wide > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*wide);
}

std::optional<bool> toFlag(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() != 0;
    if (value.is_number_integer()) return value.get<std::int64_t>() != 0;
    if (value.is_number_float()) return value.get<double>() != 0.0;
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (text == "true") return true;
        if (text == "false") return false;
    }
    return std::nullopt;
}

std::optional<std::string> toText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    // Null counts as primitive in the JSON library, so without this line it would come out as the
    // text "null".
    if (value.is_null()) return std::string();
    if (value.is_primitive()) return toCompactJson(value);
    return std::nullopt;
}

std::optional<std::int32_t> lenientInt32(const Json& object, std::string_view name) {
    const Json* value = member(object, name);
    if (!value || value->is_null()) return 0;
    return toInt32(*value, IntRules::Lenient());
}

std::optional<std::int32_t> strictInt32(const Json& object, std::string_view name) {
    const Json* value = member(object, name);
    if (!value) return std::nullopt;
    return toInt32(*value, IntRules::Strict());
}

}  // namespace engine::json
