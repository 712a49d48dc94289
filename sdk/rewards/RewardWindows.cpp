#include "sdk/rewards/RewardWindows.h"

namespace lumo {

void RegisterRewardWindows(engine::TemplateRegistry& templates) {
    (void)templates;
}

}  // namespace lumo
