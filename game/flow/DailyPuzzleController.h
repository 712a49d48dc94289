#pragma once
// The daily puzzle in the game scene: makes today's level (the game clock's local date) on a
// worker thread, so a big board never holds up a frame, plays it on the board as a side level
// of the level flow (playing level number 0, no progress, no stars, no reward layer), and shows
// its complete popup with the streak. A new local date makes a new level on the next request.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"
#include "game/flow/DailyPuzzle.h"
#include "game/levels/PackInfo.h"

namespace lumo {

class DailyPuzzleController : public engine::SoleInstance<DailyPuzzleController> {
  public:
    enum class Status { Idle, Making, Ready, Failed };

    /// The complete popup's title.
    /// The English of the solved popup's title (text 1097).
    static constexpr const char* kSolvedTitle = "Daily puzzle solved!";

    /// The game clock's local date.
    DailyPuzzle::Date Today() const;
    Status CurrentStatus() const { return status_; }
    /// "idle", "making", "ready", "failed".
    static const char* StatusName(Status status);
    /// The date whose level is ready or being made (nullopt before the first request).
    const std::optional<DailyPuzzle::Date>& LevelDate() const { return date_; }
    /// The ready level's file text (empty unless Ready).
    const std::string& LevelText() const { return text_; }
    /// The ready level (null unless Ready).
    LevelData* Level();
    /// The pack the level is played in.
    PackInfo& Pack() { return pack_; }

    /// Makes today's level unless it is ready or being made.
    void Prepare();
    /// Plays today's level: at once when it is ready, else as soon as it is made.
    void Play();
    /// Runs when a requested Play could start (after a wait too), and when a level was made.
    std::function<void()> onChanged = [] {};

    /// Asks for today's level when the scene starts.
    void start() override;
    /// Now and then looks at the date: a new day makes its level.
    void update(float) override;
    void onDestroy() override { Abandon(); }
    ~DailyPuzzleController() override { Abandon(); }

  private:
    struct Job {
        std::mutex mutex;
        bool abandoned = false;
    };
    /// A level still being made is not wanted any more: its thread posts nothing.
    void Abandon();
    void Made(const DailyPuzzle::Date& date, std::optional<std::string> text);
    void StartLevel();
    void ShowSolvedPopup(int moves);

    Status status_ = Status::Idle;
    std::optional<DailyPuzzle::Date> date_;
    std::string text_;
    std::unique_ptr<LevelData> level_;
    // Levels of earlier days: one may still be on the board (or its solution) when the day
    // changes, so they live as long as the scene.
    std::vector<std::unique_ptr<LevelData>> earlier_;
    PackInfo pack_;
    bool playWhenReady_ = false;
    int framesToDateCheck_ = 0;
    std::shared_ptr<Job> job_;
};

}  // namespace lumo
