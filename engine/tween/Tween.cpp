/*
 * Drives a tween from its delay through its start to its end, and lets a sequence drive its steps
 * by the same route. Advancing adds up time and seeks to it; seeking captures start values once,
 * applies the eased progress and then passes the time on to any children. Finished and killed are
 * both final states.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

Tween::Tween(GameObject* target, float duration)
    : target_(target),
      targetRaw_(target),
      hasTarget_(target != nullptr),
      duration_(std::max(0.0f, duration)) {}

void Tween::kill(bool complete) {
    if (finished_ || killed_) return;
    if (complete && targetAlive()) {
        // Completing a tween that never started still captures its start values first, as apply
        // may rely on them.
        if (!begun_) {
            begun_ = true;
            begin();
        }
        apply(evaluateEase(ease_, 1.0f));
        seekChildren(duration_);
        // Set before the callback, so a kill from inside it returns at once.
        finished_ = true;
        if (onComplete_) Engine::guarded("tween completion", onComplete_);
        return;
    }
    killed_ = true;
}

void Tween::seek(float t) {
    if (finished_ || killed_) return;
    if (!targetAlive()) {
        killed_ = true;
        return;
    }
    const float local = t - delay_;
    if (local < 0.0f) return;
    if (!begun_) {
        begun_ = true;
        begin();
    }
    // A zero duration goes straight to the end and avoids the division.
    const float p = duration_ > 0.0f ? std::min(local / duration_, 1.0f) : 1.0f;
    apply(evaluateEase(ease_, p));
    seekChildren(std::min(local, duration_));
    // The duration is read after the children ran, so a callback that appended a tween extends the
    // sequence before this test.
    if (local >= duration_ - 1e-6f) {
        finished_ = true;
        if (onComplete_) Engine::guarded("tween completion", onComplete_);
    }
}

bool Tween::advance(float dt) {
    if (finished_ || killed_) return false;
    elapsed_ += dt;
    seek(elapsed_);
    return alive();
}

Sequence& Sequence::append(TweenPtr tween) {
    if (!tween) return *this;
    tween->nested_ = true;
    lastStart_ = end_;
    // Delay and duration are read here, so set them before appending.
    steps_.push_back({end_, tween, nullptr});
    end_ += tween->delay() + tween->duration();
    setDuration(end_);
    return *this;
}

Sequence& Sequence::join(TweenPtr tween) {
    if (!tween) return *this;
    tween->nested_ = true;
    // Starts with the last appended tween: joining 2 seconds to an appended 1 second moves the end
    // to 2.
    steps_.push_back({lastStart_, tween, nullptr});
    end_ = std::max(end_, lastStart_ + tween->delay() + tween->duration());
    setDuration(end_);
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    end_ += std::max(0.0f, seconds);
    lastStart_ = end_;
    setDuration(end_);
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> callback) {
    steps_.push_back({end_, nullptr, std::move(callback)});
    return *this;
}

void Sequence::seekChildren(float t) {
    // Index loop: a callback may append more steps.
    for (size_t i = 0; i < steps_.size(); ++i) {
        if (t + 1e-6f < steps_[i].start) continue;
        if (steps_[i].tween) {
            steps_[i].tween->seek(t - steps_[i].start);
        } else if (!steps_[i].called) {
            steps_[i].called = true;
            // Copied because the callback may append steps and reallocate the vector that holds
            // it.
            auto callback = steps_[i].callback;
            if (callback) Engine::guarded("sequence callback", callback);
        }
    }
}

}  // namespace engine
