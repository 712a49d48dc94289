#pragma once
// Readers of reward-server response bodies. They never throw: the server is outside input.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/formats/Json.h"

namespace lumo {

/// Parses a response body as a JSON object; nullopt, with `error` set, for an empty body, text
/// that is not JSON, or JSON that is not an object. The error never quotes the body, which can
/// hold a token or key.
std::optional<engine::Json> ParseResponseObject(const std::string& body,
                                                std::string* error = nullptr);

/// Lenient integer reading of member `name` of `object`: a JSON number (a fraction rounded to the
/// nearest integer, halves to even), a text of decimal digits with an optional leading "-",
/// true/false as 1/0; an absent member or JSON null reads as 0. nullopt when the member holds
/// anything else or a value outside the 32-bit range: the caller's step then ends, rather than
/// acting on a made-up number.
std::optional<std::int32_t> ReadLenientInt(const engine::Json& object, std::string_view name);

/// Strict integer reading: a JSON number (rounded as above) or a text of decimal digits; nullopt
/// when the member is absent, null, a flag, any other text or type, or outside the 32-bit range.
std::optional<std::int32_t> ReadStrictInt(const engine::Json& object, std::string_view name);

}  // namespace lumo
