#include "game/flow/PlayRecorder.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/board/SolutionPlayer.h"
#include "game/flow/DailyPuzzle.h"
#include "game/flow/GameEventManager.h"
#include "game/flow/GameManager.h"
#include "game/ui/ScreenManager.h"

namespace lumo {
namespace {

constexpr const char* kGameScreen = "game";

// The date of a daily puzzle's level, or nullopt for any other level.
std::optional<DailyPuzzle::Date> DailyDateOf(const LevelData& level) {
    if (level.PackId() != DailyPuzzle::kPackId) return std::nullopt;
    return DailyPuzzle::DateOfLevelId(level.Id());
}

}  // namespace

PlayerStats PlayRecorder::Stats() {
    return PlayerStats(engine().prefs());
}

double PlayRecorder::LevelSeconds() const {
    if (levelId_.empty()) return 0.0;
    return engine().time().unscaledTime() - levelStart_;
}

void PlayRecorder::start() {
    GameEventManager* events = GameEventManager::instance;
    if (!events) return;
    events->AddListener(
        GameEventManager::LevelStarted, [this](const GameEventData&) { OnLevelStarted(); },
        &gameObject());
    events->AddListener(
        GameEventManager::ActiveLevelCompleted,
        [this](const GameEventData& data) { OnLevelCompleted(std::get<int>(data.at(0))); },
        &gameObject());
}

void PlayRecorder::OnLevelStarted() {
    const GameManager* flow = GameManager::instance;
    const LevelData* level = flow ? flow->ActiveLevelData : nullptr;
    // The guide played again as practice is not the player's record.
    if (!level || flow->IsReplayingGuide()) return;
    // Nor is the guide's first play: it has no place among the levels solved, so it has
    // neither a best nor a perfect solve.
    if (flow->IsGuideLevel()) {
        levelId_.clear();
        return;
    }
    // The level put back after the practice, with its record: play goes on, it is no new open.
    if (flow->ActiveRecord() && flow->ActiveRecord() == levelRecord_ && level->Id() == levelId_)
        return;
    levelRecord_ = flow->ActiveRecord();
    levelId_ = level->Id();
    levelStart_ = engine().time().unscaledTime();
    levelHints_ = 0;
    // Opens count towards showing the solution of a level that resists; a solved one has it
    // on its complete popup anyway.
    if (!flow->progress.IsLevelCompleted(*level)) Stats().RecordOpen(levelId_);
}

void PlayRecorder::OnLevelCompleted(int moves) {
    const GameManager* flow = GameManager::instance;
    const LevelData* level = flow ? flow->ActiveLevelData : nullptr;
    // The level flow takes a completion once; a second report of the same one is not counted.
    if (!level || !GameManager::isComplete || level->Id() != levelId_ || flow->IsReplayingGuide() ||
        flow->IsGuideLevel())
        return;
    FlushPlayTime();
    Completion c;
    c.levelId = levelId_;
    c.moves = moves;
    c.seconds = static_cast<int>(std::lround(LevelSeconds()));
    c.perfect = moves <= static_cast<int>(level->LinePositions().size()) && levelHints_ == 0;
    PlayerStats stats = Stats();
    c.newBest = stats.RecordCompletion(levelId_, c.moves, c.seconds, c.perfect);
    c.best = stats.BestOf(levelId_).value_or(PlayerStats::Best{c.moves, c.seconds});
    if (const auto date = DailyDateOf(*level)) {
        c.daily = true;
        c.streakRaised = stats.RecordDailySolved(*date);
    }
    engine::log().info("record: {} in {} moves and {} s{}{}", c.levelId, c.moves, c.seconds,
                       c.newBest ? ", a new best" : "", c.streakRaised ? ", streak raised" : "");
    last_ = std::move(c);
    // Time after the completion is not play.
    levelId_.clear();
}

void PlayRecorder::OnHintUsed() {
    ++levelHints_;
    Stats().RecordHint();
}

bool PlayRecorder::Playing() const {
    const GameManager* flow = GameManager::instance;
    if (levelId_.empty() || !flow || !flow->ActiveLevelData || GameManager::isComplete ||
        flow->IsReplayingGuide())
        return false;
    if (const SolutionPlayer* solution = SolutionPlayer::instance; solution && solution->IsActive())
        return false;
    const ScreenManager* screens = ScreenManager::instance;
    return screens && screens->CurrentScreenId() == kGameScreen;
}

void PlayRecorder::update(float) {
    if (!Playing()) return;
    const double dt = engine().time().unscaledDeltaTime();
    unsavedSeconds_ += dt;
    sinceFlush_ += dt;
    if (sinceFlush_ >= kFlushSeconds) FlushPlayTime();
}

void PlayRecorder::onApplicationPause(bool paused) {
    if (paused) FlushPlayTime();
}

void PlayRecorder::FlushPlayTime() {
    sinceFlush_ = 0.0;
    const int whole = static_cast<int>(unsavedSeconds_);
    if (whole <= 0) return;
    unsavedSeconds_ -= whole;
    Stats().AddSecondsPlayed(whole);
}

}  // namespace lumo
