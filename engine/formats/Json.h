#pragma once
// JSON with members kept in insertion order (the host protocol and the request parameters depend
// on member order), and the one parse of outside input.
//
// parseJson never throws, never quotes the text in its error (outside input may carry a token or
// a key), and refuses nesting deeper than kJsonMaxDepth and objects wider than kJsonMaxMembers
// before the parser runs, so nothing recursive (parser, copy, comparison, serialisation,
// destruction, a caller's walk) ever sees a deeper value, and no member lookup (a scan of its
// object, since members keep their order) a wider one. What it accepts it builds in time linear
// in the text. The typed member readers are in JsonReaders.h and JsonFields.h.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::ordered_json;

/// Deepest nesting of arrays and objects accepted: a top-level object is depth 1.
inline constexpr int kJsonMaxDepth = 64;

/// Most members of one object accepted. The widest real message (host, reward server, save
/// file, content, text tables) has about 30; a thousand times a scan of this many members
/// still costs well under a frame.
inline constexpr std::size_t kJsonMaxMembers = 1000;

/// Parses `text`; nullopt (and `error` set) when it is not valid JSON, nests deeper than
/// kJsonMaxDepth or has an object of more than kJsonMaxMembers members. The error names the
/// fault and its byte offset, never the text itself.
std::optional<Json> parseJson(std::string_view text, std::string* error = nullptr);

/// Parses `text` and requires a JSON object.
std::optional<Json> parseJsonObject(std::string_view text, std::string* error = nullptr);

/// What a scan of the brackets and commas of a text finds (those inside strings do not count).
/// For text that is not JSON it is an upper bound of what a parser could build from it.
struct JsonShape {
    int depth = 0;                 ///< deepest nesting of arrays and objects
    std::size_t widestObject = 0;  ///< most members of one object
};

/// Scans `text` without recursion, in one pass; stops once either figure passes its limit.
JsonShape jsonShape(std::string_view text, int stopAboveDepth = kJsonMaxDepth,
                    std::size_t stopAboveMembers = kJsonMaxMembers);

/// Nesting depth of the arrays and objects in `text`: jsonShape(text, stopAbove).depth.
int jsonNestingDepth(std::string_view text, int stopAbove = kJsonMaxDepth);

/// Compact serialisation (no white space), UTF-8 kept as is; invalid UTF-8 is replaced.
std::string toCompactJson(const Json& value);

}  // namespace engine
