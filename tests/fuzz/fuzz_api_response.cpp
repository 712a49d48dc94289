// Feeds arbitrary bytes to the reward-server response readers, as a hostile or broken server
// could: every reader must return, never throw or crash.

#include "engine/formats/JsonReaders.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto object = engine::parseJsonObject(body, &error);
    if (!object) return 0;
    auto check = [&](const std::string& name) {
        const auto lenient = engine::json::lenientInt32(*object, name);
        const auto strict = engine::json::strictInt32(*object, name);
        // A value the strict reader accepts reads the same leniently.
        if (strict && lenient != strict) __builtin_trap();
    };
    for (const char* name : {"balance", "cash_balance", "reward_amount", "token"}) check(name);
    for (const auto& item : object->items()) check(item.key());
    return 0;
}
