/*
 * Adds the clock command, which reads or changes the engine's clock from a script. A word starting
 * with a sign is parsed by ParseClockOffset and shifts the clock; other words are read as ISO-8601
 * and set it. Bad input is answered with an error before the clock is touched.
 */
#include "engine/automation/ClockCommand.h"

#include <cctype>
#include <cstdint>

#include "engine/automation/ScriptDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// About 3.16 billion seconds, more than 32 bits hold, so the product starts from an int64_t.
constexpr int64_t kMaxOffsetSeconds = int64_t{100} * 366 * 24 * 3600;

// Returns 0 for an unknown unit, which the parser treats as malformed.
int64_t unitSeconds(char unit) {
    switch (unit) {
        case 'd':
            return 24 * 3600;
        case 'h':
            return 3600;
        case 'm':
            return 60;
        case 's':
            return 1;
        default:
            return 0;
    }
}

}  // namespace

// The sign covers the whole text: "-1d12h" adds 86400 and 43200 and returns -129600 seconds. A
// second sign, as in "+1d-3h", is refused because a digit must follow each unit.
std::optional<std::chrono::seconds> ParseClockOffset(const std::string& text) {
    if (text.size() < 3 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
    const int64_t sign = text[0] == '-' ? -1 : 1;
    int64_t total = 0;
    size_t i = 1;
    while (i < text.size()) {
        int64_t number = 0;
        const size_t digitsStart = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            number = number * 10 + (text[i] - '0');
            // Checked at each digit, so neither number nor the later product with a unit can
            // overflow.
            if (number > kMaxOffsetSeconds) return std::nullopt;
            ++i;
        }
        if (i == digitsStart || i == text.size()) return std::nullopt;
        const int64_t unit = unitSeconds(text[i]);
        if (unit == 0) return std::nullopt;
        total += number * unit;
        if (total > kMaxOffsetSeconds) return std::nullopt;
        ++i;
    }
    return std::chrono::seconds(sign * total);
}

void RegisterClockCommand(ScriptDriver& driver) {
    // Registered while the driver is made, before it sits on an object: the engine is looked
    // up when the command runs.
    driver.registerCommand("clock", [&driver](const CommandArgs& args) {
        Clock& clock = driver.engine().clock();
        if (args.words.size() > 1)
            return CommandResult::error("usage: clock [+1d|-3h|+30m|+10s|ISO-8601]");
        if (args.words.size() == 1) {
            const std::string& word = args.words[0];
            if (word[0] == '+' || word[0] == '-') {
                auto offset = ParseClockOffset(word);
                if (!offset) return CommandResult::error("bad clock offset: " + word);
                clock.shift(*offset);
            } else {
                auto instant = Clock::parseIso8601(word);
                if (!instant) return CommandResult::error("bad ISO-8601 time: " + word);
                clock.setNow(*instant);
            }
            log().info("automation: clock now {}", clock.localNow().text());
        }
        return CommandResult::done({{"now", clock.localNow().text()}});
    });
}

}  // namespace engine
