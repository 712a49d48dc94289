/*
 * Chooses an animation name from the country at start, then moves or scales the icon on each
 * update from a phase that repeats.
 */
#include "sdk/rewards/NewbieWithdrawEntry.h"

#include <cctype>
#include <cmath>

#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/newbwithdraw/NewbWithdraw.h"
#include "sdk/newbwithdraw/Timing.h"

namespace lumo {

std::string NewbieWithdrawEntry::AnimationName(const std::string& country) {
    std::string lower = country;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "us") return "withdrawy";
    if (lower == "in") return "withdraw2";
    if (lower == "cn") return "withdrawz";
    return {};
}

void NewbieWithdrawEntry::start() {
    NewbWithdraw::SetNewbWithdrawTaskButtonCallback([](int, int) {});
    // The callback is kept after start returns, so it holds a reference that is tested on use.
    engine::ObjectRef self(&gameObject());
    Timing::SetTimingUpdateStatusCallback([self] {
        if (engine::GameObject* entry = self.get()) entry->setActive(false);
    });
    animation_ = AnimationName(LumoAppEnvironment::country);
    // The offsets in update are added to this fixed point, so they do not pile up from frame to
    // frame.
    if (engine::GameObject* picture = icon.get()) rest_ = picture->rect().position;
}

void NewbieWithdrawEntry::update(float dt) {
    engine::GameObject* picture = icon.get();
    if (!picture || animation_.empty()) return;
    time_ += dt;
    const float phase = std::fmod(time_, 1.6f) / 1.6f;  // one loop in 1.6 s
    const float wave = std::sin(phase * 6.2831853f);
    auto& rect = picture->rect();
    if (animation_ == "withdrawy") {
        // The absolute value gives two hops per loop: at 0.4 s the phase is 0.25, the wave 1 and
        // the offset 10.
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
