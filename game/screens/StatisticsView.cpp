/*
 * Turns a summary of the player's progress into an ordered list of figures and copies their values
 * into the text objects by position. The order in Figures must therefore match the order in which
 * values was filled, or a number lands under another label.
 */
#include "game/screens/StatisticsView.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/flow/DailyPuzzle.h"
#include "game/flow/GameManager.h"

namespace lumo {

std::vector<StatisticsView::Figure> StatisticsView::Figures(const PlayerStats::Summary& s) {
    auto n = [](int value) { return std::to_string(value); };
    return {
        {"LevelsSolved", "Levels solved", n(s.levelsSolved)},
        {"Stars", "Stars", n(s.stars)},
        {"PerfectSolves", "Perfect solves", n(s.perfectSolves)},
        {"HintsUsed", "Hints used", n(s.hintsUsed)},
        {"DailyStreak", "Daily streak", n(s.dailyStreak)},
        {"BestStreak", "Best streak", n(s.bestDailyStreak)},
        {"DailySolved", "Daily solved", n(s.dailySolved)},
        {"TimePlayed", "Time played", PlayerStats::DurationText(s.secondsPlayed)},
    };
}

void StatisticsView::Refresh() {
    const GameManager* flow = GameManager::instance;
    if (!flow) return;
    const PlayerStats stats(engine().prefs());
    const auto figures =
        Figures(stats.Collect(flow->progress, DailyPuzzle::Date::Of(engine().clock().localNow())));
    // The shorter list sets the end: with 8 figures and 6 texts, the last two figures are left
    // out.
    for (size_t i = 0; i < figures.size() && i < values.size(); ++i)
        if (engine::Text* text = values[i].get()) text->text = figures[i].value;
}

}  // namespace lumo
