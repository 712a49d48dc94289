#pragma once
// Percent-encoding of URL query and form values (RFC 3986): letters, digits, "-", "_", ".", "~"
// stay; every other byte of the UTF-8 text becomes %XX with upper-case hex digits.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

std::string percentEncode(std::string_view text);

/// Decodes %XX escapes and '+' as a space (form bodies); nullopt on a broken escape.
std::optional<std::string> percentDecode(std::string_view text);

/// "a=1&b=2" from ordered pairs, both sides encoded.
std::string encodeFormPairs(const std::vector<std::pair<std::string, std::string>>& pairs);

/// The ordered pairs of "a=1&b=2"; nullopt on a broken escape.
std::optional<std::vector<std::pair<std::string, std::string>>> decodeFormPairs(
    std::string_view text);

}  // namespace engine
