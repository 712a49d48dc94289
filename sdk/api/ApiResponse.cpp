#include "sdk/api/ApiResponse.h"

#include <fmt/format.h>

#include "engine/formats/JsonReaders.h"

namespace lumo {
namespace {

constexpr std::size_t kReasonCut = 120;

bool success_status(int status) {
    return status >= 200 && status <= 299;
}

// The server's own error text, printable and cut: it is outside input that reaches the log.
std::string error_text(const engine::Json& error) {
    std::string text = error.is_string() ? error.get<std::string>() : engine::toCompactJson(error);
    std::string out;
    for (char c : text) {
        if (out.size() >= kReasonCut) {
            out += fmt::format("... ({} bytes)", text.size());
            break;
        }
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    return out;
}

}  // namespace

std::optional<engine::Json> ApiResponse::Success(std::string* why) const {
    auto fail = [&](std::string reason) -> std::optional<engine::Json> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (body.empty()) return fail(fmt::format("no answer (status {})", status));
    auto parsed = engine::parseJsonObject(body);
    const engine::Json* error = parsed ? engine::json::member(*parsed, "error") : nullptr;
    if (!success_status(status)) {
        return fail(error ? fmt::format("status {}: {}", status, error_text(*error))
                          : fmt::format("status {}", status));
    }
    if (!parsed) return fail(fmt::format("status {}: the body is not a JSON object", status));
    if (error) return fail(fmt::format("status {}: {}", status, error_text(*error)));
    return parsed;
}

bool ApiResponse::Refused() const {
    if (body.empty()) return false;
    if (status >= 400 && status <= 499) return true;
    if (!success_status(status)) return false;
    auto parsed = engine::parseJsonObject(body);
    return parsed && engine::json::member(*parsed, "error") != nullptr;
}

std::optional<std::int32_t> ApiResponse::RequiredInt32(const engine::Json& answer,
                                                       std::string_view name) {
    const engine::Json* member = engine::json::member(answer, name);
    if (!member || member->is_null() || member->is_boolean()) return std::nullopt;
    return engine::json::lenientInt32(answer, name);
}

}  // namespace lumo
