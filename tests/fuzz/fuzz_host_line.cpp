// Feeds arbitrary bytes to the readers of what the host sends: the protocol line parser, the
// user-info application, the lenient member readings and the log redaction. Every reader must
// return without crashing, and the results must keep their promises.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/formats/Json.h"
#include "engine/formats/JsonReaders.h"
#include "sdk/base/HostLine.h"
#include "sdk/base/HostLineSplitter.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/RedactSecrets.h"
#include "sdk/base/SetUserInfo.h"

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

// Every secret member left in redacted JSON holds "***".
void requireRedacted(const engine::Json& value) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it.key() == "token" || it.key() == "mac" || it.key() == "mac_key")
                require(it.value() == "***");
            else
                requireRedacted(it.value());
        }
    } else if (value.is_array()) {
        for (const auto& item : value) requireRedacted(item);
    }
}

void checkUserInfo(const std::string& text) {
    const std::string redacted = lumo::RedactSecrets(text);
    auto parsed = engine::parseJson(text);
    if (!parsed) return;
    auto reparsed = engine::parseJson(redacted);
    require(reparsed.has_value());
    requireRedacted(*reparsed);

    using Env = lumo::LumoAppEnvironment;
    if (lumo::SetUserInfo(*parsed)) {
        const bool pairOk = (Env::country == "cn" && Env::language == "cn" && !Env::isOversea) ||
                            (Env::country == "us" && Env::language == "en" && Env::isOversea) ||
                            (Env::country == "in" && Env::language == "en" && Env::isOversea);
        require(pairOk);
    }
    if (parsed->is_object()) {
        for (const auto& item : parsed->items()) {
            const auto rules = engine::json::IntRules::Host();
            const auto number = engine::json::toInt32(item.value(), rules);
            if (number)
                require(engine::json::toInt32(engine::Json(std::to_string(*number)), rules) ==
                        number);
            engine::json::toFlag(item.value());
            engine::json::toText(item.value());
        }
    }
}

// The bytes as a stream of host lines, cut into reads of varying size: no line kept or given is
// over the limit or holds a newline, and every byte is accounted for.
void checkSplitting(const std::string& input) {
    lumo::HostLineSplitter splitter;
    std::size_t given = 0, dropped = 0, lines = 0;
    auto onLine = [&](std::string line) {
        require(line.size() <= lumo::HostLineSplitter::kMaxLineBytes);
        require(line.find('\n') == std::string::npos);
        given += line.size();
        ++lines;
    };
    auto onDrop = [&](std::size_t bytes) {
        require(bytes > lumo::HostLineSplitter::kMaxLineBytes);
        dropped += bytes;
        ++lines;
    };
    std::size_t at = 0, step = 1;
    while (at < input.size()) {
        const std::size_t n = std::min(step, input.size() - at);
        splitter.feed(std::string_view(input).substr(at, n), onLine, onDrop);
        require(splitter.pendingBytes() <= lumo::HostLineSplitter::kMaxLineBytes);
        at += n;
        step = step * 7 % 65'521 + 1;
    }
    splitter.finish(onLine, onDrop);
    const auto newlines = static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n'));
    require(given + dropped + newlines == input.size());
    require(lines == newlines + (input.empty() || input.back() == '\n' ? 0 : 1));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log().set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto line = lumo::HostLine::Parse(input, error)) {
        if (line->kind == lumo::HostLine::Kind::Result) {
            require(line->id >= 0);
            if (auto value = lumo::LumoAppInteraction::ParseInt16(line->result))
                require(lumo::LumoAppInteraction::ParseInt16(std::to_string(*value)) == value);
        } else {
            checkUserInfo(line->text);
        }
    } else {
        require(!error.empty());
    }
    // The bytes themselves as a user info, as NativeSetUserInfo would get them.
    checkUserInfo(input);
    checkSplitting(input);
    return 0;
}
