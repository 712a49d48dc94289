#pragma once
// Log-safe copies of texts that may carry the login token or the signing key.

#include <string>

namespace lumo {

/// A log-safe form of `text`. When it parses as JSON: written compactly, with the value of every
/// member named "token", "mac" or "mac_key" replaced by "***" at any depth. Otherwise nothing of
/// it, only its size ("<132000 bytes, not JSON>"): no pattern can tell where a secret sits in
/// text that is not JSON (escaped or single-quoted keys, a cut-off value).
std::string RedactSecrets(const std::string& text);

}  // namespace lumo
