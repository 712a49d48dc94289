#pragma once
// The guide level on the first launch with its moving finger, the fill tip, the in-level button
// container, and the bundle tab last chosen on the bundle screen.

#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"
#include "game/levels/CellPos.h"
#include "game/levels/PackInfo.h"

namespace lumo {

class GameManagerController : public engine::SoleInstance<GameManagerController> {
  public:
    /// The cell on which a gesture must begin in the guide level.
    static inline CellPos startCellPos{0, 0};
    /// Set once the guide has started: it runs at most once per launch, even when the scene is
    /// loaded again (the progress reset).
    static inline bool guidePlayed = false;
    /// Seconds after the game scene starts before the guide level starts.
    static constexpr float kGuideDelay = 0.1f;
    /// Seconds the finger takes from a line's start dot to its target dot.
    static constexpr float kFingerSeconds = 1.0f;

    /// The in-level buttons (hidden in the guide level).
    engine::ObjectRef buttonContainer;
    /// The guide finger (shown only in the guide level).
    engine::ObjectRef finger;
    /// The fill tip: every line is joined but the board is not full.
    engine::ObjectRef fillTip;
    /// The guide pack, configured apart from the bundles; its first level is the guide level.
    PackInfo guidePackInfo;
    /// The bundle tab last chosen on the bundle screen.
    int bundleSelected = 0;

    /// Hides the fill tip.
    void awake() override;
    /// On the first launch since installation, starts the guide level shortly after.
    void start() override;

    void ShowFillTip();
    void HideFillTip();
    /// Starts the first level of the guide pack, then the finger guide.
    void StartGuideLevel();
    /// Slides the finger along the first line that is not connected, again and again, until
    /// every line is; hides it then.
    void ShowFingerGuide();
};

}  // namespace lumo
