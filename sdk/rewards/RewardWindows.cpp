/*
 * Passes the template registry on to NewbWithdraw, which registers its templates.
 */
#include "sdk/rewards/RewardWindows.h"

#include "sdk/newbwithdraw/NewbWithdraw.h"

namespace lumo {

void RegisterRewardWindows(engine::TemplateRegistry& templates) {
    NewbWithdraw::RegisterTemplates(templates);
}

}  // namespace lumo
