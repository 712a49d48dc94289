#pragma once
// One task row of the newbie withdraw window: description, points, and the state object of its
// status (go button, claim button or done mark) with the status caption.

#include <functional>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace lumo {

/// Runs when the reward popup of a claim has finished closing: the row shows the claim.
using UpdateRewardCallback = std::function<void()>;

class TaskElement : public engine::Component {
  public:
    /// The row update of the claim under way; does nothing until a claim sets it.
    static inline UpdateRewardCallback updateRewardCallback = [] {};
    static void SetUpdateRewardCallback(UpdateRewardCallback callback);

    engine::Text* TaskDesText = nullptr;
    engine::Text* ProgressBuffText = nullptr;
    engine::Button* GoButton = nullptr;
    engine::Button* GetButton = nullptr;
    engine::GameObject* DoneGameObect = nullptr;
    engine::Text* StatusText = nullptr;
    /// The day the row shows.
    int DayIndex = 0;
    /// The stored status shown (0 go, 1 claim, 2 done).
    int task_status = 0;
    /// Go button, claim button, done mark: the state objects in status order.
    std::vector<engine::GameObject*> TaskButtonObjectList;

    int Tags() const { return tags_; }
    void Tags(int taskId) { tags_ = taskId; }

    /// Finds the row's six children by name and binds its two buttons.
    void Init(int tags);
    /// Shows the task of day `SelectDay` (and stores status 1 once its target is reached).
    void SetContent(int SelectDay);
    /// Go: closes the window and passes the task id and status to the task-button callback.
    void GoPlayTask();
    /// Claim: stores the points and the claimed status at once (one transaction) and opens the
    /// reward popup; the row shows the claim when the popup has closed.
    void GetReward();

  private:
    int tags_ = 0;
};

}  // namespace lumo
