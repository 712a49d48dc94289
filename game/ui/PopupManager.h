#pragma once
// The framework popups: every Popup below the manager's object and every one added to it, hidden
// at start, opened and closed by id, kept on a stack so that the device back key closes the
// topmost one. Popups that go with their screen (closesOnScreenSwitch) close when it changes.

#include <string>
#include <vector>

#include "engine/scene/ObjectRef.h"
#include "engine/scene/SoleInstance.h"
#include "game/ui/Popup.h"

namespace lumo {

class PopupManager : public engine::SoleInstance<PopupManager> {
  public:
    /// Opens popup `popupId` on top; false (logged) when there is no such popup. Opening an
    /// open popup brings it to the top.
    bool Show(const std::string& popupId);
    /// Closes popup `popupId`; false when it is not open.
    bool Hide(const std::string& popupId);
    /// Closes the topmost open popup; false when none is open.
    bool CloseTopmost();
    /// The topmost open popup, or null.
    Popup* TopmostOpen() const;
    /// Whether popup `popupId` is open.
    bool IsOpen(const std::string& popupId) const;
    /// Whether any popup is open.
    bool AnyOpen() const { return !open_.empty(); }
    /// Open popups, bottom first.
    const std::vector<std::string>& OpenStack() const { return open_; }
    /// The popup with this id, or null.
    Popup* GetPopup(const std::string& popupId) const;
    /// Manages `popup` too, although it lies elsewhere in the scene (above the screens, below
    /// the manager's object); it is hidden like the others.
    void Add(Popup& popup);
    /// Finds the popups and hides them, if start has not done it yet.
    void SetUp();
    /// Closes the open popups that go with their screen (the screen changed).
    void CloseScreenPopups();

    void start() override;

  private:
    std::vector<engine::Ref<Popup>> popups_;
    std::vector<std::string> open_;
    bool setUp_ = false;
};

}  // namespace lumo
