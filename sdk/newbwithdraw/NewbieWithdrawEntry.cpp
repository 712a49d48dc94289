/*
 * Puts the programme's entry into the header row and moves its picture in a loop chosen by
 * country. AddHeaderEntry builds the objects and sets `icon`; start then picks the animation and
 * notes the picture's resting place, and update works from both on each frame. A press opens the
 * programme's window, and the countdown's status callback hides the entry.
 */
#include "sdk/newbwithdraw/NewbieWithdrawEntry.h"

#include <cctype>
#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Widgets.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/newbwithdraw/NewbWithdraw.h"
#include "sdk/newbwithdraw/Timing.h"
#include "sdk/rewards/FakeController.h"
#include "sdk/rewards/LumoHeaderController.h"

namespace lumo {

std::string NewbieWithdrawEntry::AnimationName(const std::string& country) {
    std::string lower = country;
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values. "US" and "us" both give "withdrawy".
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "us") return "withdrawy";
    if (lower == "in") return "withdraw2";
    if (lower == "cn") return "withdrawz";
    return {};
}

void NewbieWithdrawEntry::AddHeaderEntry(engine::GameObject& row) {
    using engine::Color;
    // The header's own press action is left empty, since the entry component that handles the
    // press does not exist yet; it is bound at the end.
    engine::GameObject* newbie =
        LumoHeaderController::AddEntry(row, "NewbieWithdrawEntry", "Withdraw", -250, [] {});
    newbie->addComponent<FakeController>(FakeType::None);
    auto* entry = newbie->addComponent<NewbieWithdrawEntry>();
    // The programme's countdown rides on the entry, on a small pill under its picture, in the
    // smallest readable size. It fills the room between its neighbours, the balance on its left
    // and the lucky draw on its right (the Chinese countdown is the widest).
    ui::AddBox(*newbie, "TimingBack", {172, 40}, {-8, -50}, Color::hex(0x000000, 0.6f),
               engine::Shape::RoundedRect, 20.0f);
    ui::AddLabel(*newbie, "TimingTxt", "", 24.0f, Color::hex(0xFFD166), {172, 40}, {-8, -50}, true)
        ->gameObject()
        .addComponent<Timing>();
    entry->icon = newbie->findChild("icon");
    ui::OnClick(*newbie->getComponent<engine::Button>(), *entry, &NewbieWithdrawEntry::OnClick);
}

void NewbieWithdrawEntry::start() {
    NewbWithdraw::SetNewbWithdrawTaskButtonCallback([](int, int) {});
    // The countdown's callback can outlive this entry, so it holds an object reference and does
    // nothing once the object is gone.
    engine::ObjectRef self(&gameObject());
    Timing::SetTimingUpdateStatusCallback([self] {
        if (engine::GameObject* entry = self.get()) entry->setActive(false);
    });
    animation_ = AnimationName(LumoAppEnvironment::country);
    // Taken before update first moves the picture. Offsets are added to this fixed point, not to
    // the last position, so the motion cannot drift.
    if (engine::GameObject* picture = icon.get()) rest_ = picture->rect().position;
}

void NewbieWithdrawEntry::update(float dt) {
    engine::GameObject* picture = icon.get();
    if (!picture || animation_.empty()) return;
    time_ += dt;
    const float phase = std::fmod(time_, 1.6f) / 1.6f;  // one loop in 1.6 s
    const float wave = std::sin(phase * 6.2831853f);
    auto& rect = picture->rect();
    // The hop uses the absolute sine, so the picture rises by up to 10 twice per loop and never
    // sinks below its rest. The scale swings between 0.92 and 1.08, and the sway goes 7 to either
    // side, once per loop.
    if (animation_ == "withdrawy") {
        rect.position = {rest_.x, rest_.y + 10.0f * std::fabs(wave)};
    } else if (animation_ == "withdraw2") {
        const float s = 1.0f + 0.08f * wave;
        rect.scale = {s, s};
    } else {
        rect.position = {rest_.x + 7.0f * wave, rest_.y};
    }
}

void NewbieWithdrawEntry::OnClick() {
    NewbWithdraw::OnShow();
}

}  // namespace lumo
