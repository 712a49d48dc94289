#include "engine/formats/Json.h"

namespace engine {

std::optional<Json> parseJson(const std::string& text, std::string* error) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::optional<Json> parseJsonObject(const std::string& text, std::string* error) {
    auto value = parseJson(text, error);
    if (!value) return std::nullopt;
    if (!value->is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    return value;
}

std::string toCompactJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
