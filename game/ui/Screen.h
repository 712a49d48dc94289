#pragma once
// One full-canvas screen of the screen framework, addressed by a string id ("bundles",
// "pack_levels", "game"). The ScreenManager initialises it once, then shows and hides it; a
// show slides it in from the side it comes from and fades it in, a hide fades it out. While a
// screen hides it takes no input, so a second tap during the transition reaches nothing.

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace lumo {

class Screen : public engine::Component {
  public:
    explicit Screen(std::string screenId) : id(std::move(screenId)) {}

    /// The id the framework addresses the screen by.
    std::string id;
    /// Optional decoration shown only on displays taller than 1920 pixels.
    engine::ObjectRef startObj;
    /// Optional star count text, shown with the decoration.
    engine::Ref<engine::Text> starAmountText;
    /// Length of the show and hide transitions, in seconds.
    float transitionSeconds = 0.25f;
    /// Distance a show slides in from, in canvas units.
    float slideDistance = 160.0f;

    /// The star count the star text shows (the level flow sets it; 0 until then).
    static inline std::function<int()> starAmountSource = [] { return 0; };
    /// Subscribes `refresh` to the game event "StarsIncreased" for as long as `owner` lives.
    /// Does nothing until the game's event manager wakes and installs itself.
    static std::function<void(engine::GameObject& owner, std::function<void()> refresh)>
        subscribeStarsIncreased;

    /// Called once by the ScreenManager at start, before the screen is first hidden.
    virtual void Initialize() {}
    /// Makes the screen visible; `back` when returning to it, `immediate` without animation.
    virtual void Show(bool back, bool immediate);
    /// Hides the screen; `back` when leaving it backwards, `immediate` without animation.
    virtual void Hide(bool back, bool immediate);
    /// True from Show until Hide.
    bool IsShown() const { return shown_; }
    /// Writes the star count into the star text.
    void RefreshStarText();

    void awake() override;
    void start() override;

  private:
    bool shown_ = false;
};

}  // namespace lumo
