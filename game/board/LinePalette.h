#pragma once
// The default line styles: 32 distinct colours. The first sixteen look clearly apart on the dark
// board (CIEDE2000, with normal colour vision and with each dichromacy) in the order lines use
// them; the second sixteen resemble colours of the first and so carry a mark (a dark centre or a
// dark bar) on their dots and along their lines, which tells a pair apart by shape as well as by
// colour. Levels have up to about 30 lines; colours repeat only beyond 32.

#include <vector>

#include "engine/core/Math.h"

namespace lumo {

/// A mark drawn inside a dot besides its colour.
enum class DotMark : int {
    None = 0,    // a plain dot
    Centre = 1,  // a small dark centre
    Bar = 2,     // a dark bar across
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
