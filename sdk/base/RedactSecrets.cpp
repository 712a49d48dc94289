#include "sdk/base/RedactSecrets.h"

#include <array>
#include <string_view>

#include "engine/formats/Json.h"

namespace lumo {
namespace {

constexpr std::array<std::string_view, 3> kSecretNames = {"token", "mac", "mac_key"};
constexpr std::string_view kMask = "\"***\"";

bool isSecretName(std::string_view name) {
    for (std::string_view secret : kSecretNames)
        if (name == secret) return true;
    return false;
}

void redact(engine::Json& value) {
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

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Masks `"name" : value` wherever it appears in text that is not JSON (cut off, say). A string
// value is masked to its closing quote or to the end; any other value up to , } ] or a blank.
std::string redactByPattern(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '"') {
            out += text[i++];
            continue;
        }
        const size_t close = text.find('"', i + 1);
        if (close == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        const std::string_view name(text.data() + i + 1, close - i - 1);
        size_t j = close + 1;
        while (j < text.size() && isBlank(text[j])) ++j;
        if (!isSecretName(name) || j >= text.size() || text[j] != ':') {
            // Not a secret member: copy through the opening quote only, so that the closing
            // quote can open the next candidate (a value text followed by a key).
            out += text[i++];
            continue;
        }
        ++j;
        while (j < text.size() && isBlank(text[j])) ++j;
        out.append(text, i, j - i);
        if (j < text.size() && text[j] == '"') {
            size_t k = j + 1;
            while (k < text.size() && text[k] != '"') k += text[k] == '\\' ? 2 : 1;
            j = k < text.size() ? k + 1 : text.size();
        } else {
            while (j < text.size() && text[j] != ',' && text[j] != '}' && text[j] != ']' &&
                   !isBlank(text[j]))
                ++j;
        }
        out += kMask;
        i = j;
    }
    return out;
}

}  // namespace

std::string RedactSecrets(const std::string& text) {
    auto json = engine::parseJson(text);
    if (!json) return redactByPattern(text);
    redact(*json);
    return engine::toCompactJson(*json);
}

}  // namespace lumo
