#pragma once
// Keeps the player's record (PlayerStats) as the game is played: every level start counts an
// open, every completion its moves and time (the time from the level's start, on the game's
// frame time) towards the level's best, a perfect solve when it took as few moves as lines and
// no hint, and a solved daily puzzle towards the streak; hints used and the time played with a
// level on the board are counted too. It listens to the level flow's events; it must come after
// the level flow in the scene, so that a completion has been taken when it hears of it. The
// guide played again as practice counts for nothing.

#include <optional>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"
#include "game/flow/PlayerStats.h"

namespace lumo {

class LevelSaveData;

class PlayRecorder : public engine::SoleInstance<PlayRecorder> {
  public:
    /// Time played is written at least this often (seconds), and whenever play stops.
    static constexpr double kFlushSeconds = 30.0;

    /// What the last completion recorded.
    struct Completion {
        std::string levelId;
        int moves = 0;
        int seconds = 0;
        /// The level's best after this completion.
        PlayerStats::Best best;
        bool newBest = false;
        bool perfect = false;
        /// A daily puzzle, and whether it raised the streak.
        bool daily = false;
        bool streakRaised = false;
    };

    /// The record in the engine's prefs store.
    PlayerStats Stats();
    /// The last completion since the scene started.
    const std::optional<Completion>& LastCompletion() const { return last_; }
    /// Seconds since the level on the board started (0 without one).
    double LevelSeconds() const;

    /// The level flow took a hint.
    void OnHintUsed();

    void start() override;
    void update(float deltaTime) override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override { FlushPlayTime(); }
    void onDestroy() override { FlushPlayTime(); }

  private:
    void OnLevelStarted();
    void OnLevelCompleted(int moves);
    bool Playing() const;
    void FlushPlayTime();

    std::optional<Completion> last_;
    std::string levelId_;
    // The record of the level being timed: the same record coming back is the same play.
    const LevelSaveData* levelRecord_ = nullptr;
    double levelStart_ = 0.0;
    int levelHints_ = 0;
    double unsavedSeconds_ = 0.0;
    double sinceFlush_ = 0.0;
};

}  // namespace lumo
