#pragma once
// Every call the puzzle's flow and screens make out to the world, in one place, beside the
// board's (BoardHooks): what they ask (the playing level number, the first launch, the debug
// environment, the player's idle time), the level's moments they report (entered, completed,
// won, exited, the level timer's start, a player's action) and what they ask of the host
// (an interstitial, a rewarded video, an analytics event, a short message). Each starts as a
// do-nothing callback or a neutral answer, so a bare flow plays on its own; the program that
// assembles the game fills them (app/lumo) with the reward layer's calls.

#include <functional>
#include <string>
#include <utility>

namespace lumo {

/// What a rewarded video asked by the puzzle is for.
enum class VideoFor { Hint, FreeTips, Unlock };

/// The handle of one rewarded video the puzzle asked for, held by who asked. Dropping it, or
/// Cancel(), withdraws the request while it waits, so a late answer pays nothing. Move-only; an
/// empty handle (a refused request) is never open.
class PendingVideo {
  public:
    PendingVideo() = default;
    PendingVideo(std::function<bool()> isOpen, std::function<void()> cancel)
        : isOpen_(std::move(isOpen)), cancel_(std::move(cancel)) {}
    ~PendingVideo() { Cancel(); }
    PendingVideo(PendingVideo&& other) noexcept
        : isOpen_(std::exchange(other.isOpen_, {})), cancel_(std::exchange(other.cancel_, {})) {}
    PendingVideo& operator=(PendingVideo&& other) noexcept {
        if (this != &other) {
            Cancel();
            isOpen_ = std::exchange(other.isOpen_, {});
            cancel_ = std::exchange(other.cancel_, {});
        }
        return *this;
    }
    PendingVideo(const PendingVideo&) = delete;
    PendingVideo& operator=(const PendingVideo&) = delete;

    /// True while the request waits for its answer.
    bool IsOpen() const { return isOpen_ && isOpen_(); }
    /// Withdraws the request if it still waits; its answer never runs. Empties the handle.
    void Cancel() {
        auto cancel = std::exchange(cancel_, {});
        isOpen_ = {};
        if (cancel) cancel();
    }

  private:
    std::function<bool()> isOpen_;
    std::function<void()> cancel_;
};

struct FlowHooks {
    // --- questions -----------------------------------------------------------------------
    /// The playing level number: 0 is the guide (and a side level such as the daily puzzle).
    std::function<int()> levelPlaying = [] { return 1; };
    /// This is the first launch: the guide level starts by itself.
    std::function<bool()> isFirstLaunch = [] { return false; };
    /// The environment is "debug": the developer switches (unlock all) apply only then.
    std::function<bool()> isDebugEnvironment = [] { return false; };
    /// Whole seconds since the player last acted (the hint button glows after a while).
    std::function<int()> secondsSinceLastAction = [] { return 0; };

    // --- the level's moments ---------------------------------------------------------------
    /// A level starts (or restarts): its start time is now.
    std::function<void()> levelTimerStarted = [] {};
    /// A numbered level was entered (not a side level).
    std::function<void()> levelEntered = [] {};
    /// The board of a numbered level was just completed, before its page: the win is kept
    /// pending; returns the playing level that levelWon is later told.
    std::function<int()> levelCompleted = [] { return 0; };
    /// The win of playing level `level`, when its complete page opens (or would have).
    std::function<void(int level)> levelWon = [](int) {};
    /// The player leaves a numbered level.
    std::function<void()> levelExited = [] {};
    /// The player acts now (a gesture on the board, the hint button).
    std::function<void()> playerActed = [] {};

    // --- the host --------------------------------------------------------------------------
    /// The interstitial asked when the player goes on to the next level.
    std::function<void()> nextLevelInterstitial = [] {};
    /// A rewarded video for `what`; `done(true)` once it was watched to the end. The handle
    /// withdraws it; an empty handle means none could be asked for.
    std::function<PendingVideo(VideoFor what, std::function<void(bool watched)> done)>
        rewardedVideo = [](VideoFor, std::function<void(bool)>) { return PendingVideo(); };
    /// An analytics event by name (the screens' switches).
    std::function<void(const std::string& eventName)> analyticsEvent = [](const std::string&) {};
    /// A short message over the screens.
    std::function<void(const std::string& text)> toast = [](const std::string&) {};
};

}  // namespace lumo
