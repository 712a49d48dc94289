#pragma once
// The screen framework: screens addressed by string id with a back stack, switch listeners,
// and the device back key.
//
// Rules:
//   - At start every Screen below the manager's object is initialised and hidden at once; then
//     the home screen "bundles" is shown without animation. No switch is announced at start.
//   - Show(id): nothing when id is the current screen. Otherwise the current screen hides, its
//     id is pushed on the back stack, the switch listeners get (current id, id), the new screen
//     shows (back = false) and becomes current.
//   - Back(): pops the last id and shows that screen with back = true, pushing nothing.
//   - BackTo(id): pops ids until id is on top, then Back(); when id is not on the stack, shows
//     the home screen with back = true and empties the stack. Home() does the latter.
//   - The device back key closes the topmost open framework popup or plain overlay (see
//     AddBackKeyOverlay) and does nothing else; with none open it quits on the home screen and
//     does Back() on any other.
//   - Before every show of "bundles" the analytics event "custom_enter_game_map" is sent.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/ObjectRef.h"
#include "engine/scene/SoleInstance.h"
#include "game/ui/Screen.h"

namespace lumo {

class ScreenManager : public engine::SoleInstance<ScreenManager> {
  public:
    /// The home screen's id.
    static constexpr const char* kHomeScreenId = "bundles";
    /// The analytics event sent before every show of the home screen.
    static constexpr const char* kEnterGameMapEvent = "custom_enter_game_map";

    using SwitchListener =
        std::function<void(const std::string& fromScreenId, const std::string& toScreenId)>;

    /// Sends an analytics event; the scene points it at the host (does nothing until then).
    std::function<void(const std::string& eventName)> logEvent = [](const std::string&) {};
    /// Ends the app (the back key on the home screen); quits the engine unless replaced.
    std::function<void()> quitApp;

    ScreenManager();

    /// Shows screen `screenId`, pushing the current one on the back stack.
    void Show(const std::string& screenId);
    /// Returns to the screen on top of the back stack.
    void Back();
    /// Returns to `screenId` if it is on the back stack, else to the home screen.
    void BackTo(const std::string& screenId);
    /// Returns to the home screen and empties the back stack.
    void Home();
    /// What the device back key does.
    void HandleBackKey();

    /// `listener` hears every switch while `owner` lives (always, when `owner` is null).
    void AddSwitchListener(engine::GameObject* owner, SwitchListener listener);
    /// A plain overlay (a window that is not a framework popup, such as a reward window): while
    /// `overlay` is shown, the back key may close it with `close`, when it is the topmost of
    /// what is open.
    void AddBackKeyOverlay(engine::GameObject& overlay, std::function<void()> close);

    /// The current screen's id; empty before start.
    const std::string& CurrentScreenId() const { return current_; }
    /// The back stack, bottom first.
    const std::vector<std::string>& BackStack() const { return backStack_; }
    /// The screen with this id, or null.
    Screen* GetScreen(const std::string& screenId) const;
    /// True once the screens are set up.
    bool IsSetUp() const { return setUp_; }
    /// Sets up the screens now if start has not yet done it.
    void SetUp();

    void start() override;
    void update(float dt) override;

  private:
    struct Listener {
        engine::ObjectRef owner;
        bool owned;
        SwitchListener fn;
    };
    // Hides the current screen, tells the listeners and shows `screenId`.
    void SwitchTo(const std::string& screenId, bool back);
    // Runs `op` now, or after the switch in progress when called from inside one.
    void Run(std::function<void()> op);
    Screen* Find(const std::string& screenId, bool logMissing) const;
    // Whether `a` is drawn above `b` (later in the drawing order).
    bool DrawnAbove(const engine::GameObject& a, const engine::GameObject& b) const;

    std::vector<engine::Ref<Screen>> screens_;
    std::vector<std::string> backStack_;
    std::vector<Listener> listeners_;
    struct Overlay {
        engine::ObjectRef object;
        std::function<void()> close;
    };
    std::vector<Overlay> overlays_;
    std::string current_;
    std::deque<std::function<void()>> deferred_;
    bool switching_ = false;
    bool setUp_ = false;
};

}  // namespace lumo
