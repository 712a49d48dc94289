#pragma once
// The display the layout rules read (tall-display offsets, iOS ratios): its size in pixels as
// given at start-up (`--screen WxH`), not the window's. The safe area is the whole display.

namespace lumo {

class DisplayInfo {
  public:
    /// Display width in pixels.
    static inline int width = 1080;
    /// Display height in pixels.
    static inline int height = 1920;

    /// Height ÷ width as floats.
    static float AspectRatio() { return static_cast<float>(height) / static_cast<float>(width); }
};

}  // namespace lumo
