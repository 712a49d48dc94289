#pragma once
// One row of the announced results: the prize, its prices, the draw date and a button that
// opens its winners list.

#include "engine/formats/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace lumo {

class LumoAppLuckyDrawActivityResultItem : public engine::Component {
  public:
    engine::Ref<engine::Image> imagePrize;
    engine::Ref<engine::Text> textPrizeName;
    engine::Ref<engine::Text> textOriginPrize;
    engine::Ref<engine::Text> textCurrentPrize;
    engine::Ref<engine::Text> textDate;
    /// Its prize entry of PRIZE_CONFIG.
    engine::Json item;

    void Initialize(const engine::Json& prize);
    /// The row's button: opens the winners list of its prize.
    void OnShowList();

    /// Builds row `index` under `parent`.
    static LumoAppLuckyDrawActivityResultItem* Create(engine::GameObject& parent, int index,
                                                      engine::Vec2 position);
};

}  // namespace lumo
