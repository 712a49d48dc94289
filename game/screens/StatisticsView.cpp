#include "game/screens/StatisticsView.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/DailyPuzzle.h"
#include "game/flow/GameManager.h"
#include "game/screens/ScreenWidgets.h"
#include "game/ui/LocalFormats.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/Texts.h"
#include "game/ui/Widgets.h"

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
    // The shorter list sets the end: with 8 figures and 6 texts, the last two figures are left
    // out.
    for (size_t i = 0; i < figures.size() && i < values.size(); ++i)
        if (engine::Text* text = values[i].get()) text->text = figures[i].value;
}

StatisticsView* StatisticsView::Build(engine::GameObject& place) {
    auto* view = place.addComponent<StatisticsView>();
    const auto figures = Figures({});
    constexpr int kPerRow = 4;
    constexpr engine::Vec2 kCardSize{195.0f, 84.0f};
    constexpr float kCardPitch = 208.0f;
    engine::GameObject* row = nullptr;
    for (size_t i = 0; i < figures.size(); ++i) {
        if (i % kPerRow == 0) {
            row = ui::AddObject(place, "StatsRow" + std::to_string(i / kPerRow), {820, kCardSize.y},
                                {0, 0});
            HangFromTop(*row);
        }
        const float x = (static_cast<float>(i % kPerRow) - (kPerRow - 1) / 2.0f) * kCardPitch;
        engine::GameObject* card = &ui::AddBox(*row, figures[i].name, kCardSize, {x, 0},
                                               ui::colors::kCard, engine::Shape::RoundedRect, 22.0f)
                                        ->gameObject();
        view->values.push_back(ui::AddLabel(*card, "Value", figures[i].value, 40.0f,
                                            ui::colors::kText, {kCardSize.x - 10, 50}, {0, 12},
                                            true));
        LocalizedText::Bind(ui::AddLabel(*card, "Label", "", 24.0f, ui::colors::kMuted,
                                         {kCardSize.x - 10, 32}, {0, -27}),
                            [number = figures[i].labelNumber] { return Texts::GetString(number); });
    }
    return view;
}

}  // namespace lumo
