#pragma once
// One offered prize of the activity (slot 1 or 2): picture, name, prices, winners limit, the
// countdown to the midnight draw and the participants (refreshed every second), the tickets
// held today and the draw button that earns one ticket per watched video.

#include "engine/formats/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/base/RewardVideoRequest.h"

namespace lumo {

class LumoAppLuckyDrawActivityItem : public engine::Component {
  public:
    /// Slot number, 1 or 2.
    int id = 0;
    engine::Ref<engine::Text> textCountDown;
    engine::Ref<engine::Text> textParticipation;
    engine::Ref<engine::Text> textPrizeName;
    engine::Ref<engine::Text> textTicketCount;
    engine::Ref<engine::Text> textButton;
    engine::Ref<engine::Text> textLimit;
    engine::Ref<engine::Text> textOriginPrize;
    engine::Ref<engine::Text> textCurrentPrize;
    engine::Ref<engine::Image> imagePrize;
    /// Its prize entry of PRIZE_CONFIG (null until Initialize).
    engine::Json item;

    /// Shows `prize` and today's tickets.
    void Initialize(const engine::Json& prize);
    /// Refreshes the tickets; with a positive `incrBy` asks for a video that earns them.
    void IncrTicket(int incrBy);
    /// Writes the countdown and the participants for the clock's local time.
    void OnInterval();

    /// Builds the item's card under `parent` (the template of the main window's items).
    static LumoAppLuckyDrawActivityItem* Create(engine::GameObject& parent, int slot,
                                                engine::Vec2 position);

    void start() override;

  private:
    void RefreshTickets(int count);
    void ArmTimer();
    void onDisable() override;

    RewardVideoRequest video_;  // the ticket's video, withdrawn when the activity closes
};

}  // namespace lumo
