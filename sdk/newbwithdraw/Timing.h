#pragma once
// The newbie withdraw programme's clock: seven days from the first start. Sits on a text
// element, writes the time left there every frame ("167h59m59s", or with 时 分 秒 in the
// domestic deployment), tells the programme day, and signals once when the programme is over
// (time used up, or the withdrawal made). The time is the engine's injectable clock.

#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace lumo {

class Timing : public engine::Component {
  public:
    static constexpr int ONE_DAY = 86400;
    static constexpr int FULL_TIME = 7 * ONE_DAY;

    /// The most recently enabled countdown, or null.
    static inline Timing* Instance = nullptr;
    /// The end signal; does nothing until someone sets one.
    static inline std::function<void()> timingUpdateStatusCallback = [] {};
    /// Replaces the end signal (an empty function becomes a do-nothing one).
    static void SetTimingUpdateStatusCallback(std::function<void()> callback);

    /// Where the time left is written: the text element of this object.
    engine::Text* TimingTxt = nullptr;
    /// Programme start, Unix seconds (UTC), from "FIRST_LOGIN_TIME".
    int firstRecordTime = 0;
    /// Programme length in seconds.
    int allTime = FULL_TIME;

    bool IsStopTiming() const { return isStopTiming_; }
    void IsStopTiming(bool stop) { isStopTiming_ = stop; }

    /// The programme day, 0 .. 6, from the whole days left.
    int GetCurrentDayIndex() const;
    /// One day less (not below 0) / one day more (not above seven days); `value` is unused.
    void ShortenTheCountdown(int value);
    void IncreaseTheCountdown(int value);

    /// Time left as text: total hours, then two-digit minutes and seconds, each with its mark.
    static std::string FormatTimeLeft(long long secondsLeft, bool oversea);

    void onEnable() override;
    void update(float deltaTime) override;
    void onDestroy() override;

  private:
    bool isStopTiming_ = false;
};

}  // namespace lumo
