#pragma once
// How different two colours look: CIEDE2000 on CIELAB (sRGB, D65 white), for normal colour
// vision and for the three dichromacies, simulated after Machado, Oliveira and Fernandes (2009)
// at full severity. The board's line colours are chosen and checked with it.

#include "engine/core/Math.h"

namespace lumo {

/// A colour in CIELAB: lightness 0..100 and the two opponent axes.
struct CieLab {
    double L = 0.0;
    double a = 0.0;
    double b = 0.0;
};

/// The colour vision a colour is seen with.
enum class ColourVision : int {
    Normal = 0,
    Protanopia = 1,    // no long-wavelength cones: red and green run together, red looks dark
    Deuteranopia = 2,  // no medium-wavelength cones: red and green run together
    Tritanopia = 3,    // no short-wavelength cones: blue and green, yellow and pink run together
};

/// Every kind of colour vision, normal first.
inline constexpr ColourVision kColourVisions[] = {ColourVision::Normal, ColourVision::Protanopia,
                                                  ColourVision::Deuteranopia,
                                                  ColourVision::Tritanopia};

/// The name of a colour vision ("protanopia"), for messages.
const char* ColourVisionName(ColourVision vision);

/// The colour that `top` makes where it is drawn over the opaque `under`, blended by the alpha of
/// `top` as the renderer blends (on the stored sRGB values). The result is opaque.
engine::Color Composite(engine::Color top, engine::Color under);

/// The CIELAB coordinates of an sRGB colour (alpha ignored) as seen with `vision`.
CieLab ToCieLab(engine::Color color, ColourVision vision = ColourVision::Normal);

/// The CIEDE2000 difference of two CIELAB colours: about 1 is just noticeable side by side,
/// 10 plainly apart, 20 and more far apart.
double Ciede2000(const CieLab& x, const CieLab& y);

/// The CIEDE2000 difference of two opaque sRGB colours as seen with `vision`.
double ColourDifference(engine::Color x, engine::Color y,
                        ColourVision vision = ColourVision::Normal);

}  // namespace lumo
