/*
 * Parses the text, masks secret members in place throughout the parsed tree and writes the tree
 * back, or gives only the size when parsing fails.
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
    // A secret member loses its whole value, even an object or array, without a descent into it:
    // {"a":[{"token":{"x":1}}]} becomes {"a":[{"token":"***"}]}. Other plain values stay as they
    // are.
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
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
    auto json = engine::parseJson(text);
    if (!json) return "<" + std::to_string(text.size()) + " bytes, not JSON>";
    redact(*json);
    return engine::toCompactJson(*json);
}

}  // namespace lumo
