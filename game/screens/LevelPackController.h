#pragma once
// The lock part of one pack row: the stored pack flag (PrefsStore, key = the pack id; 1 shut,
// 0 open; absent: open for the first pack of a bundle, shut for every other) shows the lock
// and the unlock button, or the progress.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class PrefsStore;
}

namespace lumo {

class BundleInfo;
class Progress;
class PackInfo;

class LevelPackController : public engine::Component {
  public:
    /// Shown on a shut pack.
    engine::ObjectRef iconLock;
    engine::ObjectRef unlockBtn;
    /// Shown on an open pack.
    engine::ObjectRef progress;
    /// Shown on a shut pack: what its rule still asks for (set by the row).
    engine::ObjectRef need;
    /// The row's pack (null until init).
    const PackInfo* packInfo = nullptr;

    /// The stored pack flag of `pack`: 1 shut, 0 open, with the default for an absent key.
    static int StoredFlag(engine::PrefsStore& prefs, const PackInfo& pack);
    /// Writes 0 (open) as the stored pack flag of `pack`.
    static void OpenFlag(engine::PrefsStore& prefs, const PackInfo& pack);
    /// Forgets the stored flags of every pack of `bundles`, so each reads its default again.
    static void ForgetFlags(engine::PrefsStore& prefs, const std::vector<BundleInfo>& bundles);
    /// Whether the stored flag holds `pack` shut, honouring the developer switch.
    static bool IsShut(engine::PrefsStore& prefs, const PackInfo& pack);

    // What the player reads about a shut pack. Every text is empty when nothing holds it shut.
    /// Why the pack's own rule holds it shut: "Collect 5 stars to open X. You have 2." or
    /// "Finish Y to open X."
    static std::string RuleReason(const Progress& progress, const PackInfo& pack);
    /// Why the pack is shut, the rule first (a video cannot help there), then the stored flag:
    /// "Watch a short video to open X, or finish Y."
    static std::string ShutReason(const Progress& progress, engine::PrefsStore& prefs,
                                  const PackInfo& pack);
    /// The card's line for a rule that holds the pack: "Needs 5 stars", "Finish Y first".
    static std::string NeedText(const Progress& progress, const PackInfo& pack);
    /// The unlock popup's message: what the video opens and what the pack still waits for.
    static std::string UnlockMessage(const Progress& progress, const PackInfo& pack);

    /// Takes the row's pack, then CheckLock().
    void init(const PackInfo& p);
    /// Whether the row's pack is shut by its stored flag.
    bool GetIsLock() const;
    /// Shows the lock, the unlock button and the need on a shut pack, the progress on an open
    /// one.
    void CheckLock();
    /// Opens the pack's stored flag.
    void Unlock();
    /// The unlock button: opens the unlock popup for this row.
    void UnlockBtnOnClick();

    void onEnable() override;
};

}  // namespace lumo
