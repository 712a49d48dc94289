/*
 * Provides the concrete tweens, the factory calls that register them and the per-frame update.
 * Each factory call puts its tween on the manager's list, and update advances the live ones that
 * no sequence has taken over. The tweens hold plain references to what they animate and rely on
 * the base class, which checks that the target is alive before it calls begin or apply. Tweens
 * created while an update is running wait in a second list until it ends.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Moves in world space or in the rect's own position, as chosen at creation. The same choice
// governs reading the start and writing the result.
class MoveTween final : public Tween {
  public:
    MoveTween(GameObject& o, Vec2 to, float d, bool world)
        : Tween(&o, d), object_(o), to_(to), world_(world) {}

  private:
    // Read at the start rather than at creation, so a delayed or sequenced move continues from
    // wherever the object is by then.
    void begin() override { from_ = world_ ? object_.worldPosition() : object_.rect().position; }
    void apply(float p) override {
        if (world_)
            object_.setWorldPosition(lerp(from_, to_, p));
        else
            object_.rect().position = lerp(from_, to_, p);
    }
    GameObject& object_;
    Vec2 from_, to_;
    bool world_;
};

class ScaleTween final : public Tween {
  public:
    ScaleTween(GameObject& o, Vec2 to, float d) : Tween(&o, d), object_(o), to_(to) {}

  private:
    void begin() override { from_ = object_.rect().scale; }
    void apply(float p) override { object_.rect().scale = lerp(from_, to_, p); }
    GameObject& object_;
    Vec2 from_, to_;
};

class FadeTween final : public Tween {
  public:
    FadeTween(GameObject& o, float to, float d) : Tween(&o, d), object_(o), to_(to) {}

  private:
    // Finds the alpha to animate: a FadeGroup wins over an Image, and an Image over a Text. It is
    // looked up anew for each use, so no pointer is kept between frames; with none of the three,
    // the fade changes nothing but still takes its time.
    float* alpha() {
        if (auto* g = object_.getComponent<FadeGroup>()) return &g->alpha;
        if (auto* i = object_.getComponent<Image>()) return &i->color.a;
        if (auto* t = object_.getComponent<Text>()) return &t->color.a;
        return nullptr;
    }
    void begin() override {
        if (float* a = alpha()) from_ = *a;
    }
    void apply(float p) override {
        if (float* a = alpha()) *a = lerp(from_, to_, p);
    }
    GameObject& object_;
    float from_ = 1.0f, to_;
};

// Bound to the image's game object, so it stops when that object is destroyed.
class ColorTween final : public Tween {
  public:
    ColorTween(Image& i, Color to, float d) : Tween(&i.gameObject(), d), image_(i), to_(to) {}

  private:
    void begin() override { from_ = image_.color; }
    void apply(float p) override { image_.color = lerp(from_, to_, p); }
    Image& image_;
    Color from_, to_;
};

class PathTween final : public Tween {
  public:
    PathTween(GameObject& o, std::vector<Vec2> points, float d)
        : Tween(&o, d), object_(o), points_(std::move(points)) {}

  private:
    // The object's current position becomes the first point, so callers pass just the places to go
    // to. With a single point the path runs from here to there.
    void begin() override { points_.insert(points_.begin(), object_.rect().position); }
    void apply(float p) override { object_.rect().position = TweenManager::catmullRom(points_, p); }
    GameObject& object_;
    std::vector<Vec2> points_;
};

// The start value is given by the caller, so there is no begin step. With a null owner there is no
// target whose destruction could stop it.
class CounterTween final : public Tween {
  public:
    CounterTween(GameObject* owner, float from, float to, float d, std::function<void(float)> fn)
        : Tween(owner, d), from_(from), to_(to), fn_(std::move(fn)) {}

  private:
    void apply(float p) override {
        if (fn_) fn_(lerp(from_, to_, p));
    }
    float from_, to_;
    std::function<void(float)> fn_;
};

// Animates nothing; the base class supplies the waiting and the completion callback.
class DelayTween final : public Tween {
  public:
    DelayTween(GameObject* owner, float d) : Tween(owner, d) {}

  private:
    void apply(float) override {}
};

}  // namespace

// Update iterates over `tweens_`, and pushing to it then could invalidate the loop's iterators, so
// new tweens go to `adding_` meanwhile.
TweenPtr TweenManager::add(TweenPtr tween) {
    (updating_ ? adding_ : tweens_).push_back(tween);
    return tween;
}

TweenPtr TweenManager::move(GameObject& o, Vec2 to, float d) {
    return add(std::make_shared<MoveTween>(o, to, d, false));
}
TweenPtr TweenManager::moveWorld(GameObject& o, Vec2 to, float d) {
    return add(std::make_shared<MoveTween>(o, to, d, true));
}
TweenPtr TweenManager::scale(GameObject& o, Vec2 to, float d) {
    return add(std::make_shared<ScaleTween>(o, to, d));
}
TweenPtr TweenManager::fade(GameObject& o, float to, float d) {
    return add(std::make_shared<FadeTween>(o, to, d));
}
TweenPtr TweenManager::color(Image& i, Color to, float d) {
    return add(std::make_shared<ColorTween>(i, to, d));
}
TweenPtr TweenManager::path(GameObject& o, std::vector<Vec2> points, float d) {
    return add(std::make_shared<PathTween>(o, std::move(points), d));
}
TweenPtr TweenManager::counter(GameObject* owner, float from, float to, float d,
                               std::function<void(float)> fn) {
    return add(std::make_shared<CounterTween>(owner, from, to, d, std::move(fn)));
}
TweenPtr TweenManager::delay(GameObject* owner, float seconds) {
    return add(std::make_shared<DelayTween>(owner, seconds));
}

// The sequence is registered like any other tween. Tweens made by the factories and then appended
// to it are on the list as well, until the next update drops them.
SequencePtr TweenManager::sequence(GameObject* owner) {
    auto s = std::make_shared<Sequence>(owner);
    add(s);
    return s;
}

// Searches both lists, so a tween created earlier in the running update is found too. The result
// counts the tweens that were still alive.
int TweenManager::kill(const GameObject& object, bool complete) {
    int count = 0;
    auto killIn = [&](std::vector<TweenPtr>& list) {
        for (auto& t : list)
            if (t->alive() && t->target() == &object) {
                t->kill(complete);
                ++count;
            }
    };
    killIn(tweens_);
    killIn(adding_);
    return count;
}

void TweenManager::update(float scaledDt, float unscaledDt) {
    updating_ = true;
    for (auto& t : tweens_) {
        // A nested tween gets its time from its sequence; advancing it here as well would run it
        // twice.
        if (t->nested() || !t->alive()) continue;
        t->advance(t->unscaled() ? unscaledDt : scaledDt);
    }
    updating_ = false;
    // Removal waits until the loop is over, so callbacks can kill tweens without disturbing it.
    // Nested tweens leave the list but live on through the sequence's shared pointers.
    std::erase_if(tweens_, [](const TweenPtr& t) { return t->nested() || !t->alive(); });
    // Tweens added during this update get their first time step in the next one.
    for (auto& t : adding_) tweens_.push_back(std::move(t));
    adding_.clear();
}

// Gives each segment an equal share of t, whatever its length. With 3 points, t = 0.75 gives s =
// 1.5, so segment 1 at u = 0.5. An empty list gives a default Vec2.
Vec2 TweenManager::catmullRom(const std::vector<Vec2>& points, float t) {
    if (points.empty()) return {};
    const size_t n = points.size();
    if (n == 1) return points[0];
    // The clamp means that an overshooting ease stops at the ends of the path.
    t = std::clamp(t, 0.0f, 1.0f);
    const float segments = static_cast<float>(n - 1);
    const float s = t * segments;
    // The cap matters at t = 1: with 3 points, s is 2 but the last segment is 1, so u becomes 1
    // and the curve ends on the last point.
    const size_t i = std::min(static_cast<size_t>(std::floor(s)), n - 2);
    const float u = s - static_cast<float>(i);
    // The end points stand in for the missing neighbours at either end of the path.
    const Vec2 p0 = points[i == 0 ? 0 : i - 1];
    const Vec2 p1 = points[i];
    const Vec2 p2 = points[i + 1];
    const Vec2 p3 = points[std::min(i + 2, n - 1)];
    const float u2 = u * u, u3 = u2 * u;
    // At u = 0 this reduces to p1 and at u = 1 to p2, so the curve passes through the given points
    // and the segments meet.
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

}  // namespace engine
