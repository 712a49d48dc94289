#include "sdk/base/HostLine.h"

#include "engine/formats/Json.h"

namespace lumo {
namespace {

bool stringMember(const engine::Json& json, const char* name, std::string& out,
                  std::string& error) {
    const auto it = json.find(name);
    if (it == json.end() || !it->is_string()) {
        error = std::string("\"") + name + "\" is missing or not a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

std::optional<HostLine> HostLine::Parse(const std::string& line, std::string& error) {
    std::string_view body(line);
    if (!body.empty() && body.back() == '\r') body.remove_suffix(1);
    engine::Json json;
    try {
        json = engine::Json::parse(body);
    } catch (const engine::Json::parse_error& e) {
        error = "not valid JSON (at byte " + std::to_string(e.byte) + ")";
        return std::nullopt;
    } catch (const engine::Json::exception&) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!json.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    HostLine out;
    if (const auto id = json.find("id"); id != json.end()) {
        out.kind = Kind::Result;
        if (id->is_number_unsigned()) {
            const uint64_t value = id->get<uint64_t>();
            if (value > static_cast<uint64_t>(INT64_MAX)) {
                error = "\"id\" is out of range";
                return std::nullopt;
            }
            out.id = static_cast<int64_t>(value);
        } else if (id->is_number_integer() && id->get<int64_t>() >= 0) {
            out.id = id->get<int64_t>();
        } else {
            error = "\"id\" is not a non-negative integer";
            return std::nullopt;
        }
        const auto result = json.find("result");
        if (result == json.end()) {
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
    for (const HostArg& arg : args)
        std::visit([&array](const auto& value) { array.push_back(value); }, arg);
    json["args"] = std::move(array);
    if (id) json["id"] = *id;
    return engine::toCompactJson(json);
}

}  // namespace lumo
