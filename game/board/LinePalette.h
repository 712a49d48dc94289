#pragma once
// The default line styles: 32 distinct colours in four sets of eight, each set with its own mark
// inside the dots, so that a pair is found by shape as well as by colour even where two hues
// look alike to a colour-blind player. The first set is Okabe-Ito (a neutral grey standing in for
// its black, which would vanish on the dark board), the second Paul Tol's "light" set, the third
// Tol's "vibrant" and "muted" sets, the fourth the rest of "muted" with IBM's colour-blind-safe
// set. Levels have up to about 30 lines; colours repeat only beyond 32.

#include <vector>

#include "engine/core/Math.h"

namespace lumo {

/// A mark drawn inside a dot besides its colour.
enum class DotMark : int {
    None = 0,    // a plain dot
    Centre = 1,  // a small dark centre
    Bar = 2,     // a dark horizontal bar
    Ring = 3,    // a dark ring inside the dot
};

struct LineStyle {
    engine::Color color;
    DotMark mark = DotMark::None;
};

/// The 32 default line styles, by line index.
const std::vector<LineStyle>& DefaultLinePalette();
/// The colours of the default palette, in order.
std::vector<engine::Color> DefaultLineColors();
/// The dot marks of the default palette, in order.
std::vector<DotMark> DefaultLineMarks();

}  // namespace lumo
