#pragma once
// The way on from a finished board. The back key closes the level complete popup like any
// popup, and leaves the board won: undo, reset and hint do nothing there. While the popup stays
// closed on that board, this offers it again (its Next and the rest), and goes at the next start.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace lumo {

class FinishedBoardOffer : public engine::Component {
  public:
    /// Builds the offer into `gameScreen`: the way on from a won board whose complete popup the
    /// back key closed, hidden until then.
    static FinishedBoardOffer* Build(engine::GameObject& gameScreen);

    /// The button that opens the popup again (shown and hidden by this component).
    engine::ObjectRef button;

    void start() override;
    void update(float) override;
    /// Opens the complete popup again as it was last shown.
    void Reopen();

  private:
    // The popup was shown for the level on the board.
    bool offered_ = false;
};

}  // namespace lumo
