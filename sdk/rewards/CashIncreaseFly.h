#pragma once
// The cash fly overlay: cash notes fly up to the balance and a counter runs up to the amount.
// Purely visual: it changes no balance. Made from the template "CashIncreaseFly" on first use.
//
// Automation names: "CashIncreaseFly" (root), "main" (the full-canvas layer), "cashAmountArea"
// with "textCashAmount" (the counter), and the flying notes "icon0", "icon1", ... while they fly.

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/SoleInstance.h"
#include "engine/tween/Tween.h"
#include "game/ui/RewardWindow.h"

namespace engine {
class Text;
}

namespace lumo {

class CashIncreaseFly : public engine::SoleInstance<CashIncreaseFly, RewardWindow> {
  public:
    static inline const std::string kResourceName = "CashIncreaseFly";
    /// The overlay hides this long after it was shown.
    static constexpr float kShowSeconds = 2.0f;
    /// Icons leave one after another at this interval.
    static constexpr float kIconInterval = 0.05f;
    /// At most this many icons fly.
    static constexpr int kMaxIcons = 10;
    static constexpr engine::Vec2 kIconStart{0.0f, -200.0f};
    /// Where the icons end and the counter slides without a header on screen. With the header
    /// the icons end on its balance, and the counter slides in from the right to just below it.
    static constexpr engine::Vec2 kIconEnd{240.0f, 900.0f};
    static constexpr engine::Vec2 kAreaFrom{800.0f, 900.0f};
    static constexpr engine::Vec2 kAreaTo{400.0f, 900.0f};

    CashIncreaseFly() : SoleInstance(kResourceName) {}

    /// One flying cash icon (inactive; copies of it fly).
    engine::ObjectRef icon;
    /// The area holding the counter, and the counter text.
    engine::ObjectRef cashAmountArea;
    engine::Text* textCashAmount = nullptr;

    /// Plays the animation for `incrByCashAmount` (cash hundredths; below 0 counts as 0).
    void OnShow(int incrByCashAmount);
    /// The amount of the latest flight, in cash hundredths.
    int IncrByCashAmount() const { return incrByCashAmount_; }
    /// How many flights were shown.
    uint64_t Flights() const { return flight_; }

    /// The counter's text for a running value: "+" and floor(value) / 100 in the shortest form
    /// that reads back ("+0.05", "+12.5", "+100").
    static std::string CounterText(float value);
    /// The middle point's x of icon `path` draws: a random integer from 340 to 539, replaced, on
    /// a second draw of 0, by one from -60 to 139.
    static int MiddleX(engine::Random& random);

    /// Adds the template and its gallery entry.
    static void Register(engine::TemplateRegistry& templates);

  private:
    void LaunchIcon(engine::Random& random, int index);

    uint64_t flight_ = 0;
    int incrByCashAmount_ = 0;  // the latest flight's amount  // the latest flight; an earlier
                                // one's end does not hide a later one
    engine::TweenPtr counter_;
    engine::Vec2 iconEnd_ = kIconEnd;  // this flight's end, in the overlay's units
};

}  // namespace lumo
