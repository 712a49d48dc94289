#include "game/screens/StatisticsView.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/flow/DailyPuzzle.h"
#include "game/flow/GameManager.h"
#include "game/ui/LocalFormats.h"
#include "game/ui/LocalizedText.h"

namespace lumo {

std::vector<StatisticsView::Figure> StatisticsView::Figures(const PlayerStats::Summary& s) {
    auto n = [](int value) { return LocalFormats::Count(value); };
    return {
        {"LevelsSolved", TextNumber(1085), n(s.levelsSolved)},
        {"Stars", TextNumber(1086), n(s.stars)},
        {"PerfectSolves", TextNumber(1087), n(s.perfectSolves)},
        {"HintsUsed", TextNumber(1088), n(s.hintsUsed)},
        {"DailyStreak", TextNumber(1089), n(s.dailyStreak)},
        {"BestStreak", TextNumber(1090), n(s.bestDailyStreak)},
        {"DailySolved", TextNumber(1091), n(s.dailySolved)},
        {"TimePlayed", TextNumber(1092), PlayerStats::DurationText(s.secondsPlayed)},
    };
}

void StatisticsView::Refresh() {
    const GameManager* flow = GameManager::instance;
    if (!flow) return;
    const PlayerStats stats(engine().prefs());
    const auto figures =
        Figures(stats.Collect(flow->progress, DailyPuzzle::Date::Of(engine().clock().localNow())));
    for (size_t i = 0; i < figures.size() && i < values.size(); ++i)
        if (engine::Text* text = values[i].get()) text->text = figures[i].value;
}

}  // namespace lumo
