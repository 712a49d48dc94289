#pragma once
// The flow's calls to the screens above it, in one place: the flow tells what happened and asks
// what it must know, and the screens (PuzzleScene wires them) decide what that shows. Each
// starts as a do-nothing callback or a neutral answer, so a flow without screens plays on.

#include <functional>
#include <string>

#include "game/flow/DailyPuzzle.h"

namespace lumo {

class LevelData;
class PackInfo;

struct ScreenHooks {
    // --- the level on the board ------------------------------------------------------------
    /// A level starts on the board (not a replay of the guide).
    std::function<void()> levelStarted = [] {};
    /// The level on the board is complete.
    std::function<void()> levelEnded = [] {};
    /// Whether the level starting now was earned by a free-tips video (two hints); the screens
    /// forget it once asked.
    std::function<bool()> takeDoubledHints = [] { return false; };

    // --- the complete page -----------------------------------------------------------------
    /// The page offering `level` of `pack` next; false when there is no page to show.
    std::function<bool(PackInfo& pack, LevelData& level)> showNextLevelPage =
        [](PackInfo&, LevelData&) { return false; };
    /// The page of a bundle completed.
    std::function<void()> showBundleCompletePage = [] {};
    /// The page of a pack completed, with why no level of the next pack is offered.
    std::function<void(const std::string& message)> showPackCompletePage = [](const std::string&) {
    };
    /// The page with its own title and message, and the picture of the week's solved days
    /// (the daily puzzle solved).
    std::function<void(const std::string& title, const std::string& message,
                       const DailyPuzzle::Week& week)>
        showMessagePage = [](const std::string&, const std::string&, const DailyPuzzle::Week&) {};
    /// The page is hidden under a solution, and shown again as it was.
    std::function<void()> hideCompletePage = [] {};
    std::function<void()> reopenCompletePage = [] {};

    // --- the packs' stored flags -----------------------------------------------------------
    /// Opens the stored flag of `pack` (the pack before it was finished).
    std::function<void(const PackInfo& pack)> openPackFlag = [](const PackInfo&) {};
    /// Whether `pack` stays shut by its stored flag, and the reason a shut or locked pack gives.
    std::function<bool(const PackInfo& pack)> isPackShut = [](const PackInfo&) { return false; };
    std::function<std::string(const PackInfo& pack)> packShutReason = [](const PackInfo&) {
        return std::string();
    };
};

}  // namespace lumo
