#pragma once
// JSON with members kept in insertion order (the host protocol and the request parameters depend
// on member order), and the one parse of outside input.
//
// parseJson never throws, never quotes the text in its error (outside input may carry a token or
// a key), and refuses nesting deeper than kJsonMaxDepth before the parser runs, so nothing
// recursive (parser, copy, comparison, serialisation, destruction, a caller's walk) ever sees a
// deeper value. The typed member readers are in JsonReaders.h and JsonFields.h.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::ordered_json;

/// Deepest nesting of arrays and objects accepted: a top-level object is depth 1.
inline constexpr int kJsonMaxDepth = 64;

/// Parses `text`; nullopt (and `error` set) when it is not valid JSON or nests deeper than
/// kJsonMaxDepth. The error names the fault and its byte offset, never the text itself.
std::optional<Json> parseJson(std::string_view text, std::string* error = nullptr);

/// Parses `text` and requires a JSON object.
std::optional<Json> parseJsonObject(std::string_view text, std::string* error = nullptr);

/// Nesting depth of the arrays and objects in `text` (brackets inside strings do not count),
/// scanned without recursion; stops counting once it passes `stopAbove`. For text that is not
/// JSON it is an upper bound of what a parser could build from it.
int jsonNestingDepth(std::string_view text, int stopAbove = kJsonMaxDepth);

/// Compact serialisation (no white space), UTF-8 kept as is; invalid UTF-8 is replaced.
std::string toCompactJson(const Json& value);

}  // namespace engine
