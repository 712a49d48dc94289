/*
 * Plays the collecting of cash: icons fly to the header's balance while a counter below it runs up
 * to the amount. OnShow first fixes the end points, then starts the counter's slide and count and
 * schedules the icon launches and the closing hide. LaunchIcon reads iconEnd_ only when its timer
 * fires, so the target must be set before the launches are due. OnShow can run again during a
 * flight, which is why it replaces the running slide and counter and numbers the flights.
 */
#include "sdk/rewards/CashIncreaseFly.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Widgets.h"
#include "game/ui/WindowGallery.h"
#include "sdk/rewards/CashIncreaseFlyController.h"
#include "sdk/rewards/CommonReward.h"
#include "sdk/rewards/CommonRewardController.h"
#include "sdk/rewards/IconCash.h"
#include "sdk/rewards/LumoAppCurrency.h"
#include "sdk/rewards/LumoHeaderController.h"

namespace lumo {
namespace {

constexpr engine::Vec2 kIconSize{150.0f, 100.0f};
// The counter's centre below the balance's: the balance pill (112 high) and the counter's (104)
// with 22 units between them.
constexpr float kAreaBelowBalance = 130.0f;
// The fly runs over the reward popup, which already dims the screen: a light dim of its own.
constexpr float kFlyDimAlpha = 0.18f;

// Icons and the counter's pictures don't block the pointer, so they take no taps while they cross
// the screen.
engine::GameObject* MakeIcon(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* icon = ui::AddObject(parent, name, kIconSize, CashIncreaseFly::kIconStart);
    auto* image = icon->addComponent<engine::Image>(engine::Color::white());
    image->blocksPointer = false;
    icon->addComponent<IconCash>();
    return icon;
}

}  // namespace

// The value is in hundredths and is cut to a whole one before dividing, so the tween's in-between
// values never show more than two decimals: 1234.7 becomes 1234 and shows as +12.34. Trailing
// zeros are not padded, so 1250 shows as +12.5.
std::string CashIncreaseFly::CounterText(float value) {
    return "+" + fmt::format("{}", std::floor(static_cast<double>(value)) / 100.0);
}

// Picks the x of the path's middle point from one of two separate bands, so the icons spread into
// two streams. The first band is drawn even when the second replaces it.
int CashIncreaseFly::MiddleX(engine::Random& random) {
    int x = random.range(340, 540);
    if (random.range(0, 2) == 0) x = random.range(-60, 140);
    return x;
}

void CashIncreaseFly::OnShow(int incrByCashAmount) {
    ShowWindow(false);
    engine::GameObject& root = gameObject();
    engine::Engine& e = engine();
    const uint64_t flight = ++flight_;
    // A negative amount counts as zero: no icon is launched and the counter stays at zero, but the
    // window still hides on time.
    incrByCashAmount_ = std::max(0, incrByCashAmount);
    const int amount = incrByCashAmount_;

    // The money flies to the balance where the header draws it (the fixed end lies on the top
    // bar's star count in our layout); the counter lands just below the balance.
    engine::Vec2 areaFrom = kAreaFrom, areaTo = kAreaTo;
    iconEnd_ = kIconEnd;
    engine::GameObject* layer = main.get();
    if (const auto balance = LumoHeaderController::BalancePosition(); balance && layer) {
        // The balance position comes in world coordinates, while the icons and the counter area
        // are children of this layer and move in its local space.
        iconEnd_ = layer->worldToLocal(*balance);
        areaTo = iconEnd_ + engine::Vec2{0.0f, -kAreaBelowBalance};
        // Keeps the slide's fixed offset, so the counter arrives from the same direction and
        // distance wherever the balance is.
        areaFrom = areaTo + (kAreaFrom - kAreaTo);
    }
    if (textCashAmount) textCashAmount->text = CounterText(0.0f);
    if (engine::GameObject* area = cashAmountArea.get()) {
        // A slide still running from an earlier show would go on moving the area away from its new
        // start.
        e.tweens().kill(*area, false);
        area->rect().position = areaFrom;
        e.tweens().move(*area, areaTo, 0.5f);
    }

    // One generator for the whole flight, seeded from the engine's, so a seeded run repeats.
    auto random = std::make_shared<engine::Random>(e.random().next());
    // Small amounts get one icon per unit, larger ones stop at kMaxIcons. The first icon leaves
    // after one interval, not at once.
    const int count = std::min(amount, kMaxIcons);
    engine::Ref<CashIncreaseFly> self(this);
    for (int i = 0; i < count; ++i)
        e.schedule(kIconInterval * static_cast<float>(i + 1), &root, [self, random, i] {
            if (CashIncreaseFly* fly = self.get()) fly->LaunchIcon(*random, i);
        });

    // Two counters running together would both write the same text.
    if (counter_) counter_->kill();
    counter_ = e.tweens().counter(&root, 0.0f, static_cast<float>(amount), 1.0f, [self](float v) {
        if (CashIncreaseFly* fly = self.get(); fly && fly->textCashAmount)
            fly->textCashAmount->text = CounterText(v);
    });
    // Counting begins at 0.7 seconds, after the 0.5 second slide has brought the area to rest, and
    // ends at 1.7 seconds.
    counter_->setDelay(0.7f);

    // The flight number keeps the hide of an earlier show from closing the window in the middle of
    // a newer one.
    e.schedule(kShowSeconds, &root, [self, flight] {
        if (CashIncreaseFly* fly = self.get(); fly && fly->flight_ == flight) fly->HideWindow();
    });
}

void CashIncreaseFly::LaunchIcon(engine::Random& random, int index) {
    engine::GameObject* layer = main.get();
    if (!layer) return;
    engine::GameObject* flying = MakeIcon(*layer, "icon" + std::to_string(index));
    const float x = static_cast<float>(MiddleX(random));
    engine::TweenManager& tweens = engine().tweens();
    // The steps run one after another: 0.65 seconds of flight, then a 0.2 second pulse at the
    // balance, so an icon lives about 0.85 seconds before it is destroyed.
    auto sequence = tweens.sequence(flying);
    sequence->append(tweens.path(*flying, {{x, 450.0f}, iconEnd_}, 0.65f));
    sequence->append(tweens.scale(*flying, 1.2f, 0.1f));
    sequence->append(tweens.scale(*flying, 1.0f, 0.1f));
    // The callback holds a reference that can turn empty, not the raw pointer, as the icon may be
    // gone by then.
    engine::ObjectRef ref(flying);
    sequence->appendCallback([ref] {
        if (engine::GameObject* o = ref.get()) o->destroy();
    });
}

void CashIncreaseFly::Register(engine::TemplateRegistry& templates) {
    RewardWindow::RegisterTemplate(
        templates, kResourceName, engine::Engine::kCanvasSize,
        [](engine::GameObject& root, engine::GameObject& main) {
            engine::GameObject* iconTemplate = MakeIcon(main, "icon");
            // Inactive, so no idle icon is drawn at the start point; LaunchIcon builds its own
            // icons with MakeIcon.
            iconTemplate->setActive(false);

            engine::GameObject* area =
                ui::AddObject(main, "cashAmountArea", {280.0f, 104.0f}, CashIncreaseFly::kAreaFrom);
            auto* pill = area->addComponent<engine::Image>(engine::Color::hex(0x1B1033, 0.82f),
                                                           engine::Shape::RoundedRect, 52.0f);
            pill->blocksPointer = false;
            engine::GameObject* coin = ui::AddObject(*area, "coin", {84.0f, 84.0f}, {-96, 0});
            auto* coinImage =
                coin->addComponent<engine::Image>(engine::Color::white(), engine::Shape::Circle);
            coinImage->sprite = "Coin";
            coinImage->blocksPointer = false;
            engine::Text* counter =
                ui::AddLabel(*area, "textCashAmount", CounterText(0.0f), 58.0f,
                             engine::Color::hex(0xFFE08A), {190.0f, 90.0f}, {42, 0}, true);
            counter->align = engine::TextAlign::Left;

            auto* fly = root.addComponent<CashIncreaseFly>();
            fly->icon = engine::ObjectRef(iconTemplate);
            fly->cashAmountArea = engine::ObjectRef(area);
            fly->textCashAmount = counter;
        },
        kFlyDimAlpha);

    // The fly as a player sees it: over the reward popup, whose amount is being collected.
    GalleryEntry entry;
    entry.name = kResourceName;
    entry.open = [](const std::string& country) {
        // The sample is given as a cash amount and converted first, because the reward popup is
        // opened with a ZED amount.
        const int zed = LumoAppCurrency::convertCashAmountToZEDAmount(country == "in" ? 250 : 50);
        CommonRewardController::OnShow(zed, false, false);
        if (CommonReward* popup = CommonReward::instance) popup->OnObtain();
    };
    entry.close = [] {
        // Both windows are closed, and each is checked first, since either may no longer exist.
        if (CommonReward* popup = CommonReward::instance) popup->OnClose();
        if (CashIncreaseFly* fly = instance) fly->HideWindow();
    };
    entry.settleSeconds = 0.85f;
    WindowGallery::Add(std::move(entry));
}

}  // namespace lumo
