#pragma once
// The daily puzzle's entry on the home screen: "Daily" with the date's streak under it ("Streak
// 3", "Solved today", or the board size of today's puzzle while it is still to be solved); a tap
// plays today's puzzle. It follows the date and the record whenever it is shown.

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"

namespace engine {
class Text;
}

namespace lumo {

class DailyPuzzleEntry : public engine::SoleInstance<DailyPuzzleEntry> {
  public:
    /// Builds the entry into `place` (the front page's place for entries): a button with its
    /// caption and the streak under it.
    static void Build(engine::GameObject& place);

    /// The line under the caption.
    engine::Ref<engine::Text> detailText;

    /// The detail line for a streak of `streak` days, today solved or not, and today's size.
    static std::string DetailText(int streak, bool solvedToday, int rows, int cols);

    void onEnable() override { Refresh(); }
    /// About once a second while shown: a new day or a solved puzzle shows at once.
    void update(float) override;
    void Refresh();
    /// Plays today's puzzle.
    void OnClick();

  private:
    int framesToRefresh_ = 0;
};

}  // namespace lumo
