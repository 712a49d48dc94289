/*
 * Masks secret members of JSON text before it is logged. The text overload parses and passes on
 * the result with the byte count; the other one masks a copy by recursion and serialises it.
 */
#include "sdk/base/RedactSecrets.h"

#include <array>
#include <string_view>

#include "engine/formats/Json.h"

namespace lumo {
namespace {

constexpr std::array<std::string_view, 3> kSecretNames = {"token", "mac", "mac_key"};

bool isSecretName(std::string_view name) {
    for (std::string_view secret : kSecretNames)
        if (name == secret) return true;
    return false;
}

// Recursion is bounded: the parse refuses anything nested deeper than engine::kJsonMaxDepth.
void redact(engine::Json& value) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            // A matching member loses its whole value, even an object or array: {"token":{"a":1}}
            // becomes {"token":"***"}.
            if (isSecretName(it.key()))
                it.value() = "***";
            else
                redact(it.value());
        }
    } else if (value.is_array()) {
        for (auto& item : value) redact(item);
    }
}

}  // namespace

std::string RedactSecrets(const std::string& text) {
    return RedactSecrets(engine::parseJson(text), text.size());
}

std::string RedactSecrets(const std::optional<engine::Json>& parsed, std::size_t textBytes) {
    if (!parsed) return "<" + std::to_string(textBytes) + " bytes, not JSON>";
    // The parsed value stays intact for the caller's own use.
    engine::Json copy = *parsed;
    redact(copy);
    return engine::toCompactJson(copy);
}

}  // namespace lumo
