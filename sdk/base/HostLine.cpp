/*
 * Translates between protocol lines and C++ values. Parse sorts a host line into a result or a
 * message and fills only the fields of that kind; EncodeCall writes the opposite direction. The id
 * given to EncodeCall is what a later result line carries to name its call.
 */
#include "sdk/base/HostLine.h"

#include <cstdint>
#include <limits>

#include "engine/formats/Json.h"
#include "engine/formats/JsonReaders.h"

namespace lumo {
namespace {

bool stringMember(const engine::Json& json, const char* name, std::string& out,
                  std::string& error) {
    const engine::Json* value = engine::json::member(json, name);
    if (!value || !value->is_string()) {
        error = std::string("\"") + name + "\" is missing or not a text";
        return false;
    }
    out = value->get<std::string>();
    return true;
}

}  // namespace

std::optional<HostLine> HostLine::Parse(const std::string& line, std::string& error) {
    std::string_view body(line);
    // One carriage return is removed, so that lines ended with CR LF and split at the LF still
    // parse.
    if (!body.empty() && body.back() == '\r') body.remove_suffix(1);
    auto parsed = engine::parseJsonObject(body, &error);
    if (!parsed) return std::nullopt;
    const engine::Json& json = *parsed;
    HostLine out;
    // The presence of "id" alone picks the form. A line with a bad id is refused, even if it also
    // holds valid message members.
    if (const engine::Json* id = engine::json::member(json, "id")) {
        out.kind = Kind::Result;
        const auto value = engine::json::toInt(
            *id, engine::json::IntRules::Exact(0, std::numeric_limits<int64_t>::max()));
        if (!value) {
            error = "\"id\" is not a non-negative integer";
            return std::nullopt;
        }
        out.id = *value;
        const engine::Json* result = engine::json::member(json, "result");
        // A missing result is an error, but an explicit null is a valid answer and leaves
        // out.result empty.
        if (!result) {
            error = "\"result\" is missing";
            return std::nullopt;
        }
        if (result->is_string()) {
            out.result = result->get<std::string>();
        } else if (!result->is_null()) {
            error = "\"result\" is neither a text nor null";
            return std::nullopt;
        }
        return out;
    }
    out.kind = Kind::Message;
    if (!stringMember(json, "object", out.object, error) ||
        !stringMember(json, "method", out.method, error) ||
        !stringMember(json, "text", out.text, error))
        return std::nullopt;
    return out;
}

std::string HostLine::EncodeCall(const std::string& method, const std::vector<HostArg>& args,
                                 std::optional<int64_t> id) {
    engine::Json json = engine::Json::object();
    json["call"] = method;
    engine::Json array = engine::Json::array();
    // Each argument keeps its type: the text "5" is written with quotes, the int 5 without.
    for (const HostArg& arg : args)
        std::visit([&array](const auto& value) { array.push_back(value); }, arg);
    json["args"] = std::move(array);
    // This tests whether an id was given, not its value, so id 0 is written too.
    if (id) json["id"] = *id;
    return engine::toCompactJson(json);
}

}  // namespace lumo
