#pragma once
// A look at a shown window (a popup, a reward window, a screen or a bar) as a player sees it:
// no two of its buttons overlap, so a press never reaches a button it was not aimed at, and each
// of its texts, at its measured size (wrapped as drawn), lies inside its own rectangle and clear
// of every button but the one it labels, and no text is smaller than a player can read. What a
// clipping parent (a scroll view, a fade group) hides is not looked at. The gallery and the
// automation driver's `layout` command run it.

#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace lumo {

class LayoutCheck {
  public:
    /// Canvas units a rectangle may pass another before it counts (rounding of the layout).
    static constexpr float kSlack = 1.0f;
    /// The smallest text, in canvas units: 12 px at 540 x 960, the smallest display we draw for.
    static constexpr float kMinTextSize = 24.0f;

    /// The faults of what is shown below `window`, one line each ("button A overlaps button B").
    static std::vector<std::string> Faults(engine::Engine& engine, engine::GameObject& window);
    /// The windows shown now below `root`, each to be looked at on its own: the active children
    /// of `root`, with the holders of screens, popups and reward windows ("Screens", "Popups",
    /// the windows' layer) standing for their active children.
    static std::vector<engine::GameObject*> ShownWindows(engine::GameObject& root);
    /// The faults of every shown window below `root`, each line led by the window's name.
    static std::vector<std::string> AllFaults(engine::Engine& engine, engine::GameObject& root);
};

}  // namespace lumo
