#pragma once
// The popup that asks before the player's progress is deleted ("reset_progress"), opened from
// the bottom bar and the settings sheet. Confirmed, it deletes the progress and starts the game
// scene afresh; the sound switches stay as they were.

#include <optional>

#include "engine/scene/GameObject.h"
#include "game/ui/Popup.h"
#include "game/ui/SoundManager.h"

namespace lumo {

class ResetProgressPopup : public Popup {
  public:
    static constexpr const char* kPopupId = "reset_progress";

    ResetProgressPopup() : Popup(kPopupId) {}

    /// Deletes the progress (the save, the packs opened by videos or finished, the last pack
    /// played, the statistics' level records), keeps the sound switches for the scene it then
    /// loads anew, and closes.
    void Confirm();

    /// The sound switches a reset kept, once: the scene it loaded takes them at its start.
    static std::optional<SoundSettings> TakeKeptSoundSettings();

    /// Builds the popup into `popups` (the framework popups' object).
    static ResetProgressPopup* Build(engine::GameObject& popups);
};

}  // namespace lumo
