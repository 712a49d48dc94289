#pragma once
// What a test playing the host reads from the game's host calls and answers to them: shared by
// the hosted-game helpers (HostedGame, the money suite's LiveGame).

#include <map>
#include <string>

#include "engine/formats/Json.h"

namespace lumo::test {

/// The answer line to a "gameObtainRemoteConfig" call `call` (it carries an id): the value of
/// its key in `config`, or null.
inline std::string RemoteConfigAnswer(const engine::Json& call,
                                      const std::map<std::string, std::string>& config) {
    const engine::Json& args = call["args"];
    engine::Json answer = engine::Json::object();
    answer["id"] = call["id"];
    const std::string key =
        args.is_array() && !args.empty() && args[0].is_string() ? args[0].get<std::string>() : "";
    const auto found = config.find(key);
    answer["result"] = nullptr;
    if (found != config.end()) answer["result"] = found->second;
    return engine::toCompactJson(answer);
}

/// The channel a "gameShowRewardVideoAd" call asks for ("" when it names none).
inline std::string VideoChannel(const engine::Json& args) {
    if (args.is_array() && !args.empty() && args[0].is_string())
        if (const auto parsed = engine::parseJsonObject(args[0].get<std::string>());
            parsed && (*parsed)["channel"].is_string())
            return (*parsed)["channel"].get<std::string>();
    return "";
}

}  // namespace lumo::test
