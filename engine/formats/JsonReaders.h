#pragma once
// Typed readings of single JSON values, with explicit ranges. Nothing here throws, whatever the
// value holds. The readings that outside input gets:
//
//   flags    toFlag:  a boolean; a number (non-zero is true); "true"/"false" in any letter case
//   texts    toText:  a text; any other scalar as its JSON text; null as the empty text
//   integers toInt:   by IntRules, which say what may stand for an integer and its range:
//     IntRules::Exact    JSON integers only (our own files: save file, levels, content)
//     IntRules::Host     numbers (fractions rounded to nearest, halves to even) and decimal texts
//                        with sign and blanks (the host's messages)
//     IntRules::Lenient  numbers (rounded the same), decimal digit texts with an optional "-",
//                        and true/false as 1/0 (reward-server bodies)
//     IntRules::Strict   numbers (rounded the same) and decimal digit texts (reward-server
//                        members that must be there)

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/formats/Json.h"

namespace engine::json {

/// What a number written with a fraction or an exponent (12.5, 3.0, 1e3) becomes.
enum class Fraction {
    Refuse,         ///< not an integer: the reading fails
    RoundHalfEven,  ///< the nearest integer; halves go to the even neighbour (12.5 -> 12)
};

/// What may stand for an integer, and the range it must lie in (after rounding).
struct IntRules {
    std::int64_t min = std::numeric_limits<std::int32_t>::min();
    std::int64_t max = std::numeric_limits<std::int32_t>::max();
    /// Numbers written with a fraction or an exponent.
    Fraction fraction = Fraction::Refuse;
    /// Texts of decimal digits with an optional leading "-" ("250", "-7").
    bool digitText = false;
    /// Also a leading "+" and white space around the digits (" +12 "); needs digitText.
    bool paddedText = false;
    /// true and false as 1 and 0.
    bool flags = false;

    /// JSON integers in [min, max] only.
    static constexpr IntRules Exact(std::int64_t min = std::numeric_limits<std::int32_t>::min(),
                                    std::int64_t max = std::numeric_limits<std::int32_t>::max()) {
        return IntRules{min, max, Fraction::Refuse, false, false, false};
    }
    /// A 32-bit integer from a host message: a number, rounded, or a padded decimal text.
    static constexpr IntRules Host() {
        return IntRules{std::numeric_limits<std::int32_t>::min(),
                        std::numeric_limits<std::int32_t>::max(),
                        Fraction::RoundHalfEven,
                        true,
                        true,
                        false};
    }
    /// A 32-bit integer read leniently from a server body: a number, rounded, a digit text or a
    /// flag.
    static constexpr IntRules Lenient() {
        return IntRules{std::numeric_limits<std::int32_t>::min(),
                        std::numeric_limits<std::int32_t>::max(),
                        Fraction::RoundHalfEven,
                        true,
                        false,
                        true};
    }
    /// A 32-bit integer read strictly from a server body: a number, rounded, or a digit text.
    static constexpr IntRules Strict() {
        return IntRules{std::numeric_limits<std::int32_t>::min(),
                        std::numeric_limits<std::int32_t>::max(),
                        Fraction::RoundHalfEven,
                        true,
                        false,
                        false};
    }
};

/// Member `name` of `object`; null when it is absent or `object` is not an object.
const Json* member(const Json& object, std::string_view name);

/// The integer `value` stands for under `rules`; nullopt for anything else or out of range.
std::optional<std::int64_t> toInt(const Json& value, const IntRules& rules);
/// toInt narrowed to 32 bits (the rules' range must lie within it).
std::optional<std::int32_t> toInt32(const Json& value, const IntRules& rules);
/// The integer a text stands for under `rules` (digitText and paddedText apply).
std::optional<std::int64_t> parseInt(std::string_view text, const IntRules& rules);

/// A boolean; a number (non-zero is true); the text "true" or "false" in any letter case.
/// nullopt for anything else (null, arrays, objects, other texts).
std::optional<bool> toFlag(const Json& value);

/// A text; any other scalar as its JSON text ("12", "1.5", "true"); null as the empty text.
/// nullopt for arrays and objects.
std::optional<std::string> toText(const Json& value);

/// Member `name` of a server body read with IntRules::Lenient: absent or null reads as 0;
/// nullopt when it holds anything else that is not an integer in range.
std::optional<std::int32_t> lenientInt32(const Json& object, std::string_view name);
/// Member `name` read with IntRules::Strict: nullopt when absent, null, or not such an integer.
std::optional<std::int32_t> strictInt32(const Json& object, std::string_view name);

}  // namespace engine::json
