#pragma once
// Frame time: scaled game time (time scale and pause) and unscaled real time.

#include <cstdint>

namespace engine {

class Time {
  public:
    /// Game seconds of the current frame (0 while paused or with a zero time scale).
    float deltaTime() const { return deltaTime_; }
    /// Real seconds of the current frame, ignoring time scale and pause.
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Game seconds since start.
    double time() const { return time_; }
    /// Real seconds since start.
    double unscaledTime() const { return unscaledTime_; }
    /// Frames completed so far.
    uint64_t frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    /// Sets the factor from real to game time; negative values count as 0.
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    bool paused() const { return paused_; }
    /// Pausing stops game time without touching the time scale.
    void setPaused(bool paused) { paused_ = paused; }

    /// Starts a frame of `unscaledSeconds` real time. Called by the main loop.
    void beginFrame(float unscaledSeconds) {
        unscaledDeltaTime_ = unscaledSeconds;
        deltaTime_ = paused_ ? 0.0f : unscaledSeconds * timeScale_;
        unscaledTime_ += unscaledDeltaTime_;
        time_ += deltaTime_;
    }
    void endFrame() { ++frameCount_; }

  private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    float timeScale_ = 1.0f;
    bool paused_ = false;
    uint64_t frameCount_ = 0;
};

}  // namespace engine
