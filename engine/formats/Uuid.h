#pragma once
// Random (version 4) UUIDs from libuuid.

#include <string>

namespace engine {

/// A new random UUID: 36 lower-case hex characters in groups 8-4-4-4-12 joined by hyphens.
std::string newUuidV4();

}  // namespace engine
