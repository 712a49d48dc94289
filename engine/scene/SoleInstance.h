#pragma once
// A component that exists once and is reached through a static `instance`: a non-owning pointer
// to the live object, set right before its awake() and cleared right after its onDestroy() (or
// when it is deleted without having woken).
//
//   class TopBar : public engine::SoleInstance<TopBar> { ... };
//   class BundleScreen : public engine::SoleInstance<BundleScreen, Screen> { ... };
//
// The newest object to wake wins; an older one going away later leaves the newer in place.

#include "engine/scene/Component.h"

namespace engine {

template <class T, class Base = Component>
class SoleInstance : public Base {
  public:
    /// The live object, or null.
    static inline T* instance = nullptr;

  protected:
    using Base::Base;
    SoleInstance() = default;
    ~SoleInstance() override { releaseInstance(); }

    /// Makes this object the live one ahead of its awake() (a board set up before its screen
    /// first shows).
    void claimInstance() {
        instance = static_cast<T*>(this);
        claimedBy_ = this;
    }

  private:
    void beforeAwake() final { claimInstance(); }
    void afterDestroy() final { releaseInstance(); }
    void releaseInstance() {
        if (claimedBy_ != this) return;
        instance = nullptr;
        claimedBy_ = nullptr;
    }

    // Compared in the destructor, where `instance` may no longer be cast back to this base.
    static inline const SoleInstance* claimedBy_ = nullptr;
};

}  // namespace engine
