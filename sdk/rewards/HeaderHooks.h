#pragma once
// What the programmes built on the cash path put into the header (LumoHeaderController): their
// entries in the row, after the header's own (the lucky draw's, then the newbie withdraw's), and
// the lucky draw's opening. Each programme sets its members at start-up; each starts as nothing.

#include <functional>

namespace engine {
class GameObject;
}

namespace lumo {

struct HeaderHooks {
    using AddEntry = std::function<void(engine::GameObject& row)>;
    /// Adds the lucky draw's entry to the row.
    AddEntry addLotteryEntry = [](engine::GameObject&) {};
    /// Adds the newbie withdraw's entry to the row.
    AddEntry addNewbieEntry = [](engine::GameObject&) {};
    /// Opens the lucky draw (LumoHeaderController::OnLotteryClick).
    std::function<void()> showLottery = [] {};
};

}  // namespace lumo
