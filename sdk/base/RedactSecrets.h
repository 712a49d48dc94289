#pragma once
// Log-safe copies of texts that may carry the login token or the signing key.

#include <string>

namespace lumo {

/// `text` with the values of every member named "token", "mac" or "mac_key" replaced by
/// "***": when it parses as JSON, at any depth (and written compactly); otherwise wherever
/// such a member appears as `"name": value`.
std::string RedactSecrets(const std::string& text);

}  // namespace lumo
