#pragma once
// The player's figures on the settings sheet: levels solved, stars, perfect solves, hints used,
// the daily streak and the best one, daily puzzles solved and the time played, each a small
// card of value and label. They are read afresh whenever the sheet shows them.

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"
#include "game/flow/PlayerStats.h"

namespace engine {
class Text;
}

namespace lumo {

class StatisticsView : public engine::SoleInstance<StatisticsView> {
  public:
    /// Builds the view into `place` (a vertical layout): two rows of four cards, each a value
    /// over its label.
    static StatisticsView* Build(engine::GameObject& place);

    /// One figure: its label and the value's text.
    struct Figure {
        std::string name;     ///< the card's object name
        int labelNumber = 0;  ///< its numbered text
        std::string value;
    };
    /// The figures of `summary`, in the order shown.
    static std::vector<Figure> Figures(const PlayerStats::Summary& summary);

    /// The value texts by figure, in the order of Figures (set where the view is built).
    std::vector<engine::Ref<engine::Text>> values;

    void onEnable() override { Refresh(); }
    void Refresh();
};

}  // namespace lumo
