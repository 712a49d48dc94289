/*
 * Parses response bodies and reads 32-bit integers from their members, reporting bad input as
 * nullopt. Both integer readers find the member and share fromNumeric for numbers and digit texts.
 * They differ only in what they accept before that: the lenient one gives absent, null and boolean
 * members a value, while the strict one lets them fail.
 */
#include "sdk/api/ApiJson.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace lumo {
namespace {

// A double holds both 32-bit limits exactly, so comparisons against them lose nothing.
constexpr double kMin = std::numeric_limits<std::int32_t>::min();
constexpr double kMax = std::numeric_limits<std::int32_t>::max();

std::optional<std::int32_t> fromDouble(double value) {
    // NaN would pass the range test below, since its comparisons are all false.
    if (!std::isfinite(value)) return std::nullopt;
    // Halves go to the even neighbour, whatever the floating-point rounding mode is.
    double rounded = std::floor(value);
    const double rest = value - rounded;
    // 2.5 has floor 2, which is even, and stays 2; 3.5 has floor 3 and becomes 4; -2.5 has floor
    // -3 and becomes -2.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(rounded, 2.0) != 0.0)) rounded += 1.0;
    // Tested after rounding and before the cast, which is undefined for values out of range:
    // 2147483647.4 passes as 2147483647, but 2147483647.5 rounds up to 2147483648 and is refused.
    if (rounded < kMin || rounded > kMax) return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

std::optional<std::int32_t> fromText(const std::string& text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes an optional "-" and digits only: no spaces, "+", or fraction.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // An empty text or an overflow sets ec; "12a" parses as 12 but stops before the end, so it is
    // refused too.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// The number or digit text of `value`; nullopt for any other kind.
std::optional<std::int32_t> fromNumeric(const engine::Json& value) {
    // Must come before the signed test, which also accepts unsigned values: 18446744073709551615
    // read as a signed 64-bit number would turn into -1 and pass.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(kMax)) return std::nullopt;
        return static_cast<std::int32_t>(n);
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n < static_cast<std::int64_t>(kMin) || n > static_cast<std::int64_t>(kMax))
            return std::nullopt;
        return static_cast<std::int32_t>(n);
    }
    if (value.is_number_float()) return fromDouble(value.get<double>());
    if (value.is_string()) return fromText(value.get_ref<const std::string&>());
    return std::nullopt;
}

const engine::Json* member(const engine::Json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

std::optional<engine::Json> ParseResponseObject(const std::string& body, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<engine::Json> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Checked first so that a missing answer is reported as such and not as a syntax error.
    if (body.empty()) return fail("empty body");
    engine::Json value;
    try {
        value = engine::Json::parse(body);
    } catch (const engine::Json::parse_error& e) {
        // The parser's own message quotes the text it read.
        return fail("not valid JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const engine::Json::exception&) {
        return fail("not valid JSON");
    }
    if (!value.is_object()) return fail("not a JSON object");
    return value;
}

std::optional<std::int32_t> ReadLenientInt(const engine::Json& object, std::string_view name) {
    const engine::Json* value = member(object, name);
    if (!value || value->is_null()) return 0;
    // fromNumeric refuses booleans, so they have to be handled before it.
    if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
    return fromNumeric(*value);
}

std::optional<std::int32_t> ReadStrictInt(const engine::Json& object, std::string_view name) {
    const engine::Json* value = member(object, name);
    // Only absence needs a test here; null and booleans fall through fromNumeric to nullopt.
    if (!value) return std::nullopt;
    return fromNumeric(*value);
}

}  // namespace lumo
