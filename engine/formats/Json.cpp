/*
 * Guards the JSON library on both sides: text is scanned for depth before it is parsed, exceptions
 * become nullopt with a short reason, and output replaces bad UTF-8 rather than throwing.
 * parseJsonObject() builds on parseJson() and passes its error through unchanged.
 */
#include "engine/formats/Json.h"

namespace engine {

int jsonNestingDepth(std::string_view text, int stopAbove) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            // Returns stopAbove + 1 at the first bracket that is too deep, without reading the
            // rest.
            if (deepest > stopAbove) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::optional<Json> parseJson(std::string_view text, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<Json> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // The library's parser itself is iterative, but what it builds is walked recursively by
    // everything after it; a value too deep is never built.
    if (jsonNestingDepth(text) > kJsonMaxDepth)
        return fail("nested deeper than " + std::to_string(kJsonMaxDepth) + " levels");
    try {
        // The handlers below run from the most derived exception type to the most general; a
        // different order would hide the specific messages.
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // The library's own message quotes the text near the fault.
        return fail("not valid JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const Json::exception&) {
        return fail("not valid JSON (a number out of range)");
    } catch (const std::exception&) {
        return fail("not valid JSON");
    }
}

std::optional<Json> parseJsonObject(std::string_view text, std::string* error) {
    auto value = parseJson(text, error);
    if (!value) return std::nullopt;
    if (!value->is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    return value;
}

std::string toCompactJson(const Json& value) {
    // An indent of -1 selects the single-line form. The library's default error handler would
    // throw on invalid UTF-8.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
