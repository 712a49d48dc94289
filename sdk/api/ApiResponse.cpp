#include "sdk/api/ApiResponse.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/formats/JsonReaders.h"

namespace lumo {
namespace {

constexpr std::size_t kReasonCut = 120;

bool success_status(int status) {
    return status >= 200 && status <= 299;
}

// The server's own error text, escaped and cut: it is outside input that reaches the log.
std::string error_text(const engine::Json& error) {
    return engine::logText(
        error.is_string() ? error.get<std::string>() : engine::toCompactJson(error), kReasonCut);
}

}  // namespace

std::optional<engine::Json> ApiResponse::Success(std::string* why) const {
    auto fail = [&](std::string reason) -> std::optional<engine::Json> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (body.empty()) return fail(fmt::format("no answer (status {})", status));
    std::string unreadable;
    auto parsed = engine::parseJsonObject(body, &unreadable);
    const engine::Json* error = parsed ? engine::json::member(*parsed, "error") : nullptr;
    if (!success_status(status)) {
        return fail(error ? fmt::format("status {}: {}", status, error_text(*error))
                          : fmt::format("status {}", status));
    }
    // The parse's reason names the fault (an object too wide, a byte offset), never the body.
    if (!parsed) return fail(fmt::format("status {}: the body is {}", status, unreadable));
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
