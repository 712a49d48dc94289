#pragma once
// Utilities the level hooks and the puzzle share. This part holds the playing level number and
// the difference of two times; the cash balance and its tips join it with the reward layer.

#include <chrono>
#include <functional>
#include <optional>

namespace lumo {

class LumoGameUtils {
  public:
    using DateTime = std::chrono::system_clock::time_point;

    /// The playing level number: the override when one is set, else the renumbered current
    /// level of the level flow (0 for a level outside the bundles, such as the guide level).
    static int GetLevelPlaying();
    /// The fixed renumbering of a global level number L (51..650 -> +100, 651..700 -> -600,
    /// 701..900 -> +50, 901..950 -> -800, anything else unchanged).
    static int RenumberLevel(int level);
    /// Where GetLevelPlaying reads the level flow's current level number (the level flow sets
    /// it); until then the current level reads as 0.
    static void SetCurrentLevelSource(std::function<int()> source);
    /// Makes GetLevelPlaying return `playingLevel` (tools and tests); nullopt removes it.
    static void SetLevelPlayingOverride(std::optional<int> playingLevel);

    /// Total seconds of next - last, truncated toward zero (negative when next is earlier).
    static int GetTimeSpanSub(DateTime last, DateTime next);
    /// The engine clock's current instant (the system clock when no engine runs).
    static DateTime Now();
};

}  // namespace lumo
