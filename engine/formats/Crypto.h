#pragma once
// Digests and encodings from OpenSSL.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// SHA-1 of the bytes of `data`, as 40 lower-case hexadecimal digits.
std::string sha1Hex(std::string_view data);

/// Standard Base64 (RFC 4648, with padding) of the bytes of `data`.
std::string base64Encode(std::string_view data);

/// Decodes standard Base64; nullopt when `text` is not valid Base64.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace engine
