#pragma once
// Log-safe copies of texts that may carry the login token or the signing key.

#include <cstddef>
#include <optional>
#include <string>

#include "engine/formats/Json.h"

namespace lumo {

/// A log-safe form of `text`. When it parses as JSON: written compactly, with the value of every
/// member named "token", "mac" or "mac_key" replaced by "***" at any depth. Otherwise nothing of
/// it, only its size ("<132000 bytes, not JSON>"): no pattern can tell where a secret sits in
/// text that is not JSON (escaped or single-quoted keys, a cut-off value).
std::string RedactSecrets(const std::string& text);

/// The same for a text of `textBytes` bytes already parsed (`parsed` empty when it did not
/// parse), so that a text is parsed once for the log and for its use.
std::string RedactSecrets(const std::optional<engine::Json>& parsed, std::size_t textBytes);

}  // namespace lumo
