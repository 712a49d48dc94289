#pragma once
// The default line styles: 32 distinct colours. The first sixteen are far apart in a perceptual
// colour space (OKLab) in the order lines use them; the second sixteen resemble colours of the
// first and so carry a mark (a dark centre or a dark bar) on their dots and along their lines,
// which tells a pair apart by shape as well as by colour. Levels have up to about 30 lines;
// colours repeat only beyond 32.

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

/// A colour in OKLab (lightness 0..1 and the two opponent axes).
struct OkLab {
    double L = 0.0;
    double a = 0.0;
    double b = 0.0;
};
/// The OKLab coordinates of an sRGB colour (alpha ignored).
OkLab ToOkLab(engine::Color color);
/// Euclidean distance of two colours in OKLab: about 0.02 is just noticeable, 0.1 plainly apart.
double OkLabDistance(engine::Color a, engine::Color b);

}  // namespace lumo
