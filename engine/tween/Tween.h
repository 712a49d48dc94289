#pragma once
// A value animation driven by the main loop. Tweens are created through the TweenManager and
// held by shared pointers; a tween bound to an object stops silently when the object is
// destroyed, so no animation ever touches a dead object.

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"

namespace engine {

class Tween : public std::enable_shared_from_this<Tween> {
  public:
    virtual ~Tween() = default;

    Tween& setEase(Ease ease) {
        ease_ = ease;
        return *this;
    }
    /// Waits `seconds` before starting (the start value is read when it starts).
    Tween& setDelay(float seconds) {
        delay_ = seconds;
        return *this;
    }
    /// Runs on real time, ignoring time scale and pause.
    Tween& setUnscaled(bool unscaled) {
        unscaled_ = unscaled;
        return *this;
    }
    /// Called once when the tween finishes (not when killed without completing).
    Tween& onComplete(std::function<void()> callback) {
        onComplete_ = std::move(callback);
        return *this;
    }

    /// Stops the tween; with `complete`, jumps to the end and runs the completion first.
    void kill(bool complete = false);
    bool alive() const { return !killed_ && !finished_; }
    bool finished() const { return finished_; }
    float duration() const { return duration_; }
    float delay() const { return delay_; }
    bool unscaled() const { return unscaled_; }
    /// The object the tween animates or belongs to (may be null).
    const GameObject* target() const { return targetRaw_; }
    /// False once the target has been destroyed.
    bool targetAlive() const { return !hasTarget_ || static_cast<bool>(target_); }
    /// True once appended to a sequence (the sequence drives it).
    bool nested() const { return nested_; }

    /// Advances by `dt` seconds. Returns false once finished or killed. Main loop only.
    bool advance(float dt);
    /// Jumps to local time `t` (seconds since the end of the delay); used by sequences.
    void seek(float t);

  protected:
    Tween(GameObject* target, float duration);
    /// Called once when the tween starts (after its delay): capture start values here.
    virtual void begin() {}
    /// Applies eased progress `p` (0..1, may overshoot).
    virtual void apply(float p) = 0;
    /// Duration of composite tweens is known only after building; they set it.
    void setDuration(float d) { duration_ = d; }
    virtual void seekChildren(float) {}

  private:
    friend class Sequence;
    ObjectRef target_;
    const GameObject* targetRaw_ = nullptr;
    bool hasTarget_ = false;
    float duration_;
    float delay_ = 0.0f;
    float elapsed_ = 0.0f;  // including the delay
    Ease ease_ = kDefaultEase;
    bool unscaled_ = false;
    bool begun_ = false;
    bool finished_ = false;
    bool killed_ = false;
    bool nested_ = false;  // driven by a sequence, not by the manager
    std::function<void()> onComplete_;
};

using TweenPtr = std::shared_ptr<Tween>;

/// Tweens and intervals played one after another (append) or together (join), with callbacks
/// at points in between.
class Sequence : public Tween {
  public:
    explicit Sequence(GameObject* owner) : Tween(owner, 0.0f) {}

    /// Plays `tween` after everything appended so far.
    Sequence& append(TweenPtr tween);
    /// Plays `tween` together with the last appended one.
    Sequence& join(TweenPtr tween);
    /// Waits `seconds`.
    Sequence& appendInterval(float seconds);
    /// Runs `callback` once at this point.
    Sequence& appendCallback(std::function<void()> callback);

  protected:
    void apply(float) override {}
    void seekChildren(float t) override;

  private:
    struct Step {
        float start;
        TweenPtr tween;                  // null for a callback
        std::function<void()> callback;  // run once when reached
        bool called = false;
    };
    std::vector<Step> steps_;
    float end_ = 0.0f;
    float lastStart_ = 0.0f;
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace engine
