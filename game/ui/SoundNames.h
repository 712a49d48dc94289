#pragma once
// Names of the sounds shipped in assets/sounds/ (made by tools/lumo-sounds). A name is the file
// name without its extension.

#include <string>

namespace lumo::sounds {

/// A soft click for buttons.
inline constexpr const char* kButton = "button";
/// A line was cut by another one.
inline constexpr const char* kLineBroken = "line_broken";
/// Every pair is joined (played at once on completion).
inline constexpr const char* kCompleteAll = "level_complete";
/// The level complete page opens.
inline constexpr const char* kLevelCompleted = "level-completed";
/// A reward box opens.
inline constexpr const char* kBoxReward = "box_reward";
/// Cash is credited.
inline constexpr const char* kCash = "cash";
/// The music loop.
inline constexpr const char* kMusic = "music";
/// Number of connect sounds; they climb in pitch.
inline constexpr int kConnectCount = 10;
/// Connect sound `index` (0 .. kConnectCount - 1): "connect_0" ... "connect_9".
inline std::string Connect(int index) {
    return "connect_" + std::to_string(index);
}

}  // namespace lumo::sounds
