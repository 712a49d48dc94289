#pragma once
// What a reward-server request hands back to its caller, and the one rule that tells an answer
// from a failure on the money path.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/formats/Json.h"

namespace lumo {

/// The HTTP status and body of one response, unchanged. An empty body means no answer arrived
/// (no connection, time-out, TLS failure, no deployment settings).
struct ApiResponse {
    int status = 0;
    std::string body;

    /// True when a body arrived. Not a success test: a 401 or 500 carries a body too.
    bool answered() const { return !body.empty(); }

    /// The failure rule every caller on the money path applies: no body, a status outside
    /// 200-299, a body that is not a JSON object, or an object with an "error" member is a
    /// failure, and nothing the server did not confirm may change. Returns the parsed object of
    /// a successful answer, or nullopt with `why` set to a short reason fit for the log (the
    /// status and the server's error text, cut; never the body, which may hold a token).
    std::optional<engine::Json> Success(std::string* why = nullptr) const;

    /// True when the server answered and refused (a 4xx status, or an "error" member in a 2xx
    /// answer): sending the same request again will not change its mind. A missing answer or a
    /// 5xx is not a refusal: the reward it was for stays pending and is tried again later.
    bool Refused() const;

    /// Member `name` of a successful answer as a whole number (a number or a numeric text, as
    /// the server sends either). nullopt when it is absent, null or a flag: a missing amount or
    /// balance is not 0, and reading it as 0 would show or store a balance the server never sent.
    static std::optional<std::int32_t> RequiredInt32(const engine::Json& answer,
                                                     std::string_view name);
};

}  // namespace lumo
