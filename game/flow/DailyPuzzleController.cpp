/*
 * Makes the level of the local date on a detached worker thread and hands it to the game flow as a
 * side level. Prepare starts a job and sets the status to Making; the worker posts its text to the
 * engine, and Made turns that into a level or a failure. Play either starts a ready level or
 * leaves a request that Made fulfils. The job's mutex and abandoned flag keep a dropped worker
 * from posting, and the date is checked again when a result arrives.
 */
#include "game/flow/DailyPuzzleController.h"

#include <fmt/format.h>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayRecorder.h"
#include "game/ui/LocalFormats.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/Texts.h"

namespace lumo {

DailyPuzzle::Date DailyPuzzleController::Today() const {
    return DailyPuzzle::Date::Of(engine().clock().localNow());
}

const char* DailyPuzzleController::StatusName(Status status) {
    switch (status) {
        case Status::Idle:
            return "idle";
        case Status::Making:
            return "making";
        case Status::Ready:
            return "ready";
        case Status::Failed:
            return "failed";
    }
    return "idle";
}

// While a new date is being made, level_ still holds the previous level, so the status decides
// whether it is handed out.
LevelData* DailyPuzzleController::Level() {
    return status_ == Status::Ready ? level_.get() : nullptr;
}

void DailyPuzzleController::start() {
    pack_.packId = DailyPuzzle::kPackId;
    pack_.packName = Texts::GetString(1136);
    if (GameManager* flow = GameManager::instance) {
        engine::Ref<DailyPuzzleController> self(this);
        flow->onSideLevelCompleted = [self](int moves) {
            if (DailyPuzzleController* c = self.get()) c->ShowSolvedPopup(moves);
        };
    }
    Prepare();
}

void DailyPuzzleController::update(float) {
    // About once a second: the date only changes at midnight or when the clock is moved.
    if (--framesToDateCheck_ > 0) return;
    framesToDateCheck_ = 60;
    // Only a changed date counts here, so a failed date is not retried every second; Play retries
    // it through Prepare.
    if (date_ && *date_ != Today()) Prepare();
}

void DailyPuzzleController::Abandon() {
    if (job_) {
        // The worker holds this mutex while it checks the flag and posts, so once this block ends
        // it has either posted already or never will.
        std::lock_guard lock(job_->mutex);
        job_->abandoned = true;
    }
    job_.reset();
}

void DailyPuzzleController::Prepare() {
    const DailyPuzzle::Date today = Today();
    if (date_ == today && (status_ == Status::Ready || status_ == Status::Making)) return;
    // A new day: whatever was made or being made for another date goes.
    Abandon();
    date_ = today;
    status_ = Status::Making;
    text_.clear();
    auto job = std::make_shared<Job>();
    job_ = job;
    engine::Engine* e = &engine();
    engine::Ref<DailyPuzzleController> self(this);
    engine::log().info("daily puzzle: making the level of {} ({}x{})", today.Text(),
                       DailyPuzzle::SizeOn(today).rows, DailyPuzzle::SizeOn(today).cols);
    std::thread([job, e, self, today] {
        std::optional<std::string> text = DailyPuzzle::Generate(today);
        std::lock_guard lock(job->mutex);
        if (job->abandoned) return;
        e->post([self, today, text = std::move(text)]() mutable {
            if (DailyPuzzleController* c = self.get()) c->Made(today, std::move(text));
        });
    }).detach();
}

void DailyPuzzleController::Made(const DailyPuzzle::Date& date, std::optional<std::string> text) {
    // A result posted just before Abandon can still arrive; if its date is no longer the current
    // one, it is dropped.
    if (date_ != date || status_ != Status::Making) return;
    job_.reset();
    if (!text) {
        status_ = Status::Failed;
        // Drops the pending request, so a later successful attempt does not start a level unasked.
        playWhenReady_ = false;
        engine::log().error("daily puzzle: no level could be made for {}", date.Text());
        onChanged();
        return;
    }
    text_ = std::move(*text);
    // Under the title on the board: the puzzle's date.
    pack_.packDescription = LocalFormats::WeekdayDate(date.year, date.month, date.day);
    // The flow was given the old level by reference and may still be playing it past midnight, so
    // it is kept alive instead of destroyed.
    if (level_) earlier_.push_back(std::move(level_));
    level_ = std::make_unique<LevelData>(engine::TextAsset::fromText(text_), pack_.packId, 0);
    status_ = Status::Ready;
    engine::log().info("daily puzzle: the level of {} is ready", date.Text());
    if (playWhenReady_) {
        playWhenReady_ = false;
        StartLevel();
    }
    onChanged();
}

void DailyPuzzleController::Play() {
    Prepare();
    if (status_ == Status::Ready)
        StartLevel();
    else if (status_ == Status::Making)
        playWhenReady_ = true;
}

void DailyPuzzleController::StartLevel() {
    GameManager* flow = GameManager::instance;
    if (!flow || !level_) return;
    flow->StartSideLevel(pack_, *level_);
}

void DailyPuzzleController::ShowSolvedPopup(int moves) {
    std::string message = moves == 1 ? Texts::GetString(1053) : FormatString(1054, moves);
    DailyPuzzle::Week week;
    // The week's oldest day is six days back: if today is Sunday (6), the first weekday is Monday
    // (0).
    week.firstWeekday = Today().Plus(-6).Weekday();
    week.solved.back() = true;
    if (PlayRecorder* recorder = PlayRecorder::instance) {
        PlayerStats stats = recorder->Stats();
        const int streak = stats.DailyStreak(Today());
        // With a recorder, the streak text replaces the move count message.
        message = streak == 1 ? FormatString(1098, stats.BestDailyStreak())
                              : FormatString(1099, streak, stats.BestDailyStreak());
        week = stats.DailyWeek(Today());
    }
    GameManager::Screens().showMessagePage(Texts::GetString(1097), message, week);
}

}  // namespace lumo
