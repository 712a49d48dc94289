#pragma once
// A framework popup: a window over the screens, addressed by id ("pack_locked"), opened and
// closed through the PopupManager so that the device back key closes the topmost one.

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace lumo {

class Popup : public engine::Component {
  public:
    explicit Popup(std::string popupId) : id(std::move(popupId)) {}

    /// The id the PopupManager addresses the popup by.
    std::string id;
    /// The object that pops in (scaled from 0.8); the popup's own object when unset.
    engine::ObjectRef panel;
    /// Length of the open and close animations, in seconds.
    float animationSeconds = 0.2f;
    /// The scale the panel pops in from.
    float fromScale = 0.8f;
    /// Whether closing fades out over animationSeconds; when false the popup goes at once.
    bool fadesOut = true;
    /// Whether the popup goes with the screen it was opened over: it closes at once when the
    /// screen changes under it.
    bool closesOnScreenSwitch = false;
    /// Runs after the popup has been opened / closed; start as do-nothing callbacks.
    std::function<void()> onShown = [] {};
    std::function<void()> onHidden = [] {};

    /// Makes the popup visible above everything else of its layer (never above the reward
    /// windows); `immediate` skips the animation.
    virtual void Show(bool immediate);
    /// Hides the popup; it takes no input from this moment.
    virtual void Hide(bool immediate);
    /// True from Show until Hide.
    bool IsOpen() const { return open_; }
    /// Opens the popup through the PopupManager when it manages it (so the back key closes
    /// the topmost popup), or alone.
    void Open();
    /// Closes the popup through the PopupManager (so its stack stays right), or alone.
    void Close();

    void awake() override;

  private:
    bool open_ = false;
};

/// Builds the standard message popup `popupId` under `parent`: a dimmed backdrop that takes
/// every tap, a panel with `title`, `message` and a button labelled `buttonText` that closes it.
/// The object is named `popupId`; its children are "Backdrop", "Panel", "Panel/Title",
/// "Panel/Message" and "Panel/CloseButton".
Popup* MakeMessagePopup(engine::GameObject& parent, const std::string& popupId,
                        const std::string& title, const std::string& message,
                        const std::string& buttonText = "OK");

}  // namespace lumo
