#pragma once
// JSON with members kept in insertion order: the host protocol and the request parameters
// depend on member order.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace engine {

using Json = nlohmann::ordered_json;

/// Parses `text`; nullopt (and `error` set) when it is not valid JSON.
std::optional<Json> parseJson(const std::string& text, std::string* error = nullptr);

/// Parses `text` and requires a JSON object.
std::optional<Json> parseJsonObject(const std::string& text, std::string* error = nullptr);

/// Compact serialisation (no white space), UTF-8 kept as is; invalid UTF-8 is replaced.
std::string toCompactJson(const Json& value);

}  // namespace engine
