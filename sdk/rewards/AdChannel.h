#pragma once
// Ad channels; the member's name is the channel text passed to the host with an ad request.

#include <string>

namespace lumo {

enum class AdChannel : int {
    custom_freetips_ad_reward = 0,            // rewarded video
    custom_hint_ad_reward = 1,                // rewarded video
    custom_unlock_ad_reward = 2,              // rewarded video
    mrec_newbie_withdraw_process_dialog = 3,  // medium rectangle
    toggleBanner_gamescene = 4,               // banner
    click_replaybtn_ad_playcount = 5,         // interstitial
    click_nextbtn_ad_playcount = 6,           // interstitial
};

/// The channel text of `channel` ("click_replaybtn_ad_playcount").
std::string ToString(AdChannel channel);

}  // namespace lumo
