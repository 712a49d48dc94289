#pragma once
// The order of what lies over the screens, bottom first:
//   1. popups: the puzzle's level popups and the framework popups (Popup, opened through the
//      PopupManager), the newest on top;
//   2. the reward windows (RewardWindow::Layer), the newest on top: a popup opened while a
//      window shows opens below it;
//   3. notices: short messages (the toast) that lie above every window, take no pointer input
//      and outlive the scene, so a notice shown just before a scene change stays for its time.
// Popups and windows keep this order themselves; a notice is placed through this class.

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace lumo {

class PopupLayer {
  public:
    /// The object the notices are made under: among the objects that outlive the scene, which
    /// are drawn after it (and so above every popup and window).
    static engine::GameObject& NoticeParent(engine::Engine& engine);
    /// Puts `notice` above everything else of the layer: the last notice shown lies on top.
    static void RaiseNotice(engine::GameObject& notice);
};

}  // namespace lumo
