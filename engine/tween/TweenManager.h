#pragma once
// Creates and runs tweens. Every factory returns the started tween; configure it with the
// chained setters in the same frame.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Image;
class Text;

class TweenManager {
  public:
    /// Moves the object's `position` to `to` (canvas units, parent space).
    TweenPtr move(GameObject& object, Vec2 to, float duration);
    /// Moves the object's pivot to a world (canvas) position.
    TweenPtr moveWorld(GameObject& object, Vec2 worldTo, float duration);
    /// Scales the object to `to`.
    TweenPtr scale(GameObject& object, Vec2 to, float duration);
    TweenPtr scale(GameObject& object, float to, float duration) {
        return scale(object, Vec2{to, to}, duration);
    }
    /// Fades the object's FadeGroup alpha, else its Image's, else its Text's colour alpha.
    TweenPtr fade(GameObject& object, float to, float duration);
    /// Changes an Image's colour.
    TweenPtr color(Image& image, Color to, float duration);
    /// Moves the object's `position` along a Catmull-Rom curve from where it is through `points`.
    TweenPtr path(GameObject& object, std::vector<Vec2> points, float duration);
    /// Counts from `from` to `to`, calling `onValue` every frame (number counters, timers).
    TweenPtr counter(GameObject* owner, float from, float to, float duration,
                     std::function<void(float)> onValue);
    /// An empty sequence, bound to `owner` when given.
    SequencePtr sequence(GameObject* owner = nullptr);
    /// A tween that only waits (use with onComplete).
    TweenPtr delay(GameObject* owner, float seconds);

    /// Kills every running tween of `object`; with `complete`, they jump to their end first.
    /// Returns how many were killed.
    int kill(const GameObject& object, bool complete = false);
    /// Number of tweens running (sequences count once).
    size_t running() const { return tweens_.size(); }

    /// Advances every tween. Called by the main loop.
    void update(float scaledDt, float unscaledDt);

    /// Position on a Catmull-Rom spline through `points` at `t` in 0..1 (uniform in segments).
    static Vec2 catmullRom(const std::vector<Vec2>& points, float t);

  private:
    TweenPtr add(TweenPtr tween);
    std::vector<TweenPtr> tweens_;
    std::vector<TweenPtr> adding_;
    bool updating_ = false;
};

}  // namespace engine
