/*
 * Runs the daily puzzle's button and the line of detail under its caption. Build creates both and
 * ties the click to the controller's Play; update then refreshes the detail at intervals from the
 * controller's date and the player's stats.
 */
#include "game/screens/DailyPuzzleEntry.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/DailyPuzzleController.h"
#include "game/flow/PlayerStats.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/Widgets.h"

namespace lumo {

// The solved case comes first, so it wins whatever the streak. Unsolved with a streak of 4 gives
// text 1070 with the size and the 4; a streak of 0 gives 1071 with the size alone.
std::string DailyPuzzleEntry::DetailText(int streak, bool solvedToday, int rows, int cols) {
    if (solvedToday) return FormatString(1069, streak);
    if (streak > 0) return FormatString(1070, rows, cols, streak);
    return FormatString(1071, rows, cols);
}

void DailyPuzzleEntry::update(float) {
    // Counts updates, not time: after a refresh the next 59 calls return here and the 60th
    // refreshes again.
    if (--framesToRefresh_ > 0) return;
    framesToRefresh_ = 60;
    Refresh();
}

void DailyPuzzleEntry::Refresh() {
    engine::Text* text = detailText.get();
    const DailyPuzzleController* daily = DailyPuzzleController::instance;
    if (!text || !daily) return;
    // Read once, so size, streak and solved state belong to the same day even when midnight passes
    // during the refresh.
    const DailyPuzzle::Date today = daily->Today();
    const PlayerStats stats(engine().prefs());
    const DailyPuzzle::Size size = DailyPuzzle::SizeOn(today);
    const std::string detail =
        DetailText(stats.DailyStreak(today), stats.DailySolvedOn(today), size.rows, size.cols);
    // Written only when it differs, so most refreshes leave the label untouched.
    if (text->text != detail) text->text = detail;
}

void DailyPuzzleEntry::OnClick() {
    if (DailyPuzzleController* daily = DailyPuzzleController::instance) daily->Play();
}

void DailyPuzzleEntry::Build(engine::GameObject& place) {
    engine::Button* button = Localize(1013, ui::AddButton(place, "DailyButton", "", {300, 170},
                                                          {0, 0}, ui::colors::kBlue, 56.0f));
    // Moves the caption up to make room for the detail line, which is centred 40 below the middle.
    ui::ButtonLabel(*button)->gameObject().rect().position = {0, 24};
    auto* entry = button->gameObject().addComponent<DailyPuzzleEntry>();
    entry->detailText = ui::AddLabel(button->gameObject(), "Detail", "", ui::fonts::kSmall * 0.75f,
                                     ui::colors::kText.withAlpha(0.85f), {280, 44}, {0, -40});
    ui::OnClick(*button, *entry, &DailyPuzzleEntry::OnClick);
}

}  // namespace lumo
