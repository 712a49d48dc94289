#pragma once
// Applies one user-info message of the host to LumoAppEnvironment.

#include "engine/formats/Json.h"

namespace lumo {

/// Assigns every field of LumoAppEnvironment from `userInfo` (a member that is absent resets
/// its field), in declared order, then derives country and language. Returns false, with a log
/// line, when "environment" is missing or a member cannot be converted: the fields assigned
/// before that member keep their new values, the later ones their previous values.
bool SetUserInfo(const engine::Json& userInfo);

}  // namespace lumo
