/*
 * Measures how different two colours look, with normal vision or a simulated colour vision
 * deficiency. Each colour goes from sRGB to linear RGB, through the simulation matrix if one
 * applies, then to XYZ and CIELAB, and the two Lab values are compared with CIEDE2000. Translucent
 * colours have to be flattened with Composite first, because the conversion ignores alpha.
 */
#include "game/board/ColourDifference.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace lumo {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Linear sRGB to CIE XYZ, D65 (IEC 61966-2-1).
constexpr Matrix kRgbToXyz = {{{0.4124564, 0.3575761, 0.1804375},
                               {0.2126729, 0.7151522, 0.0721750},
                               {0.0193339, 0.1191920, 0.9503041}}};

// Dichromat simulation in linear RGB, severity 1.0 of Machado, Oliveira and Fernandes (2009).
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
// As in the other two simulation matrices, each row adds up to 1 within rounding, so greys stay
// grey.
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia = {{{1.255528, -0.076749, -0.178779},
                                 {-0.078411, 0.930809, 0.147602},
                                 {0.004733, 0.691367, 0.303900}}};

std::array<double, 3> Apply(const Matrix& m, const std::array<double, 3>& v) {
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return out;
}

double ToLinear(float channel) {
    const double c = std::clamp(static_cast<double>(channel), 0.0, 1.0);
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// A cube root, with a straight line near zero where the root would be too steep. LabF(0) is 4/29,
// which makes the lightness of black 116 * 4/29 - 16 = 0.
double LabF(double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3.0 * d * d) + 4.0 / 29.0;
}

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// The hue angle in degrees, 0..360; 0 for a neutral colour.
double Hue(double b, double a) {
    if (a == 0.0 && b == 0.0) return 0.0;
    // atan2 answers in -180..180, so -90 becomes 270.
    const double h = std::atan2(b, a) * 180.0 / std::numbers::pi;
    return h < 0.0 ? h + 360.0 : h;
}

}  // namespace

const char* ColourVisionName(ColourVision vision) {
    switch (vision) {
        case ColourVision::Normal:
            return "normal vision";
        case ColourVision::Protanopia:
            return "protanopia";
        case ColourVision::Deuteranopia:
            return "deuteranopia";
        case ColourVision::Tritanopia:
            return "tritanopia";
    }
    return "";
}

// Blends the encoded channel values as they are, not linear light. The result is opaque and the
// alpha of `under` plays no part: white at alpha 0.25 over black gives 0.25 in each channel.
engine::Color Composite(engine::Color top, engine::Color under) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {engine::lerp(under.r, top.r, a), engine::lerp(under.g, top.g, a),
            engine::lerp(under.b, top.b, a), 1.0f};
}

CieLab ToCieLab(engine::Color color, ColourVision vision) {
    std::array<double, 3> rgb = {ToLinear(color.r), ToLinear(color.g), ToLinear(color.b)};
    if (vision != ColourVision::Normal) {
        const Matrix& m = vision == ColourVision::Protanopia     ? kProtanopia
                          : vision == ColourVision::Deuteranopia ? kDeuteranopia
                                                                 : kTritanopia;
        rgb = Apply(m, rgb);
        // The simulation leaves the gamut a little for saturated colours; a screen cannot.
        for (double& c : rgb) c = std::clamp(c, 0.0, 1.0);
    }
    const std::array<double, 3> xyz = Apply(kRgbToXyz, rgb);
    // The white point is the matrix's own white, so that sRGB white has no colour at all.
    constexpr double xn = 0.4124564 + 0.3575761 + 0.1804375;
    constexpr double yn = 0.2126729 + 0.7151522 + 0.0721750;
    constexpr double zn = 0.0193339 + 0.1191920 + 0.9503041;
    // For white all three ratios are 1, so L is 100 and a and b are 0.
    const double fx = LabF(xyz[0] / xn), fy = LabF(xyz[1] / yn), fz = LabF(xyz[2] / zn);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double Ciede2000(const CieLab& x, const CieLab& y) {
    // Sharma, Wu and Dalal, "The CIEDE2000 color-difference formula" (2005), with kL = kC = kH = 1.
    constexpr double pow25to7 = 6103515625.0;  // 25^7
    const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
    const double cMean7 = std::pow((c1 + c2) / 2.0, 7.0);
    // Stretches the a axis for colours near grey: g is 0.5 at zero chroma, about 0.146 at a mean
    // chroma of 25, and nears 0 for vivid colours.
    const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + pow25to7)));
    const double a1 = (1.0 + g) * x.a, a2 = (1.0 + g) * y.a;
    const double c1p = std::hypot(a1, x.b), c2p = std::hypot(a2, y.b);
    const double h1p = Hue(x.b, a1), h2p = Hue(y.b, a2);

    const double dL = y.L - x.L;
    const double dC = c2p - c1p;
    double dh = 0.0;
    // A neutral colour has no hue, so the hue difference stays 0 if either chroma is 0. Otherwise
    // the shorter way round is taken: from 350 to 10 gives -340, which becomes 20.
    if (c1p * c2p != 0.0) {
        dh = h2p - h1p;
        if (dh > 180.0) dh -= 360.0;
        if (dh < -180.0) dh += 360.0;
    }
    const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2.0));

    const double lMean = (x.L + y.L) / 2.0;
    const double cMeanP = (c1p + c2p) / 2.0;
    // With a neutral colour the sum stands, and as its hue is 0 that is the other colour's hue.
    // Otherwise the mean lies on the shorter arc: 350 and 10 add up to 360 and give 0, not 180.
    double hMean = h1p + h2p;
    if (c1p * c2p != 0.0) {
        if (std::fabs(h1p - h2p) <= 180.0)
            hMean = (h1p + h2p) / 2.0;
        else if (h1p + h2p < 360.0)
            hMean = (h1p + h2p + 360.0) / 2.0;
        else
            hMean = (h1p + h2p - 360.0) / 2.0;
    }
    const double t =
        1.0 - 0.17 * std::cos(Radians(hMean - 30.0)) + 0.24 * std::cos(Radians(2.0 * hMean)) +
        0.32 * std::cos(Radians(3.0 * hMean + 6.0)) - 0.20 * std::cos(Radians(4.0 * hMean - 63.0));
    const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
    const double cMeanP7 = std::pow(cMeanP, 7.0);
    const double rC = 2.0 * std::sqrt(cMeanP7 / (cMeanP7 + pow25to7));
    const double l50 = (lMean - 50.0) * (lMean - 50.0);
    // Lightness differences count in full around L 50 and less towards the ends: at a mean of 100,
    // sL is about 1.75.
    const double sL = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sC = 1.0 + 0.045 * cMeanP;
    const double sH = 1.0 + 0.015 * cMeanP * t;
    // Couples the chroma and hue terms for blues. dTheta peaks at 30 degrees at a mean hue of 275
    // and fades quickly to either side, leaving rT near 0 for other hues.
    const double rT = -std::sin(Radians(2.0 * dTheta)) * rC;
    const double l = dL / sL, c = dC / sC, h = dH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

double ColourDifference(engine::Color x, engine::Color y, ColourVision vision) {
    return Ciede2000(ToCieLab(x, vision), ToCieLab(y, vision));
}

}  // namespace lumo
