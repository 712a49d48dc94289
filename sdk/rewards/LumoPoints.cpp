/*
 * Turns analytics events and ad channels into the strings used outside the program, each spelled
 * exactly like its enumerator. The strings are written out by hand, so renaming an enumerator does
 * not change what is sent, and a new one needs its own case.
 */
#include "sdk/rewards/LumoPoints.h"

#include "sdk/rewards/AdChannel.h"

namespace lumo {

std::string ToString(LumoPoints point) {
    // There is no default case, which lets a compiler warn about an enumerator left out.
    switch (point) {
        case LumoPoints::custom_enter_game_map:
            return "custom_enter_game_map";
        case LumoPoints::custom_click_replaybtn:
            return "custom_click_replaybtn";
        case LumoPoints::custom_click_undobtn:
            return "custom_click_undobtn";
        case LumoPoints::custom_stratch_card_click:
            return "custom_stratch_card_click";
        case LumoPoints::custom_slot_click:
            return "custom_slot_click";
    }
    // Reached for a value without a case, such as one cast from an integer: 9 becomes "9".
    return std::to_string(static_cast<int>(point));
}

std::string ToString(AdChannel channel) {
    switch (channel) {
        case AdChannel::custom_freetips_ad_reward:
            return "custom_freetips_ad_reward";
        case AdChannel::custom_hint_ad_reward:
            return "custom_hint_ad_reward";
        case AdChannel::custom_unlock_ad_reward:
            return "custom_unlock_ad_reward";
        case AdChannel::mrec_newbie_withdraw_process_dialog:
            return "mrec_newbie_withdraw_process_dialog";
        case AdChannel::toggleBanner_gamescene:
            return "toggleBanner_gamescene";
        case AdChannel::click_replaybtn_ad_playcount:
            return "click_replaybtn_ad_playcount";
        case AdChannel::click_nextbtn_ad_playcount:
            return "click_nextbtn_ad_playcount";
    }
    // As with events, a channel without a case yields its number as text.
    return std::to_string(static_cast<int>(channel));
}

}  // namespace lumo
