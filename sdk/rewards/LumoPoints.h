#pragma once
// Analytics events of the level hooks; the member's name is the event name the host receives.

#include <string>

namespace lumo {

enum class LumoPoints : int {
    custom_enter_game_map = 0,
    custom_click_replaybtn = 1,
    custom_click_undobtn = 2,
    custom_stratch_card_click = 3,
    custom_slot_click = 4,
};

/// The event name of `point` ("custom_click_undobtn").
std::string ToString(LumoPoints point);

}  // namespace lumo
