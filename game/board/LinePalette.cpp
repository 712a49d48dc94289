#include "game/board/LinePalette.h"

#include <algorithm>
#include <cmath>

namespace lumo {

const std::vector<LineStyle>& DefaultLinePalette() {
    using engine::Color;
    // Picked by farthest-point search in OKLab among bright colours (the board is dark), then
    // ordered so that every prefix stays as spread out as it can: a level with few lines gets
    // the most distinct colours. The second sixteen sit near colours of the first and carry a
    // mark on their dots and lines.
    static const std::vector<LineStyle> palette = {
        {Color::hex(0xFF0055), DotMark::None},    // red
        {Color::hex(0x99FF00), DotMark::None},    // lime
        {Color::hex(0x0077FF), DotMark::None},    // blue
        {Color::hex(0xFFFFFF), DotMark::None},    // white
        {Color::hex(0xAA9900), DotMark::None},    // olive gold
        {Color::hex(0xFF88DD), DotMark::None},    // pink
        {Color::hex(0x00EEFF), DotMark::None},    // cyan
        {Color::hex(0x9933FF), DotMark::None},    // violet
        {Color::hex(0x9988BB), DotMark::None},    // lavender
        {Color::hex(0xEE00DD), DotMark::None},    // magenta
        {Color::hex(0x00CC22), DotMark::None},    // green
        {Color::hex(0xFFCC00), DotMark::None},    // yellow
        {Color::hex(0x009988), DotMark::None},    // teal
        {Color::hex(0xAA5555), DotMark::None},    // brick
        {Color::hex(0xCCBBAA), DotMark::None},    // sand
        {Color::hex(0xFF7711), DotMark::None},    // orange
        {Color::hex(0x88BBFF), DotMark::Centre},  // light blue
        {Color::hex(0xAA44AA), DotMark::Centre},  // plum
        {Color::hex(0xAAFFBB), DotMark::Centre},  // mint
        {Color::hex(0x009900), DotMark::Centre},  // deep green
        {Color::hex(0x777733), DotMark::Centre},  // moss
        {Color::hex(0x00CCAA), DotMark::Centre},  // sea green
        {Color::hex(0xFFCCFF), DotMark::Centre},  // pale pink
        {Color::hex(0x4477AA), DotMark::Centre},  // steel blue
        {Color::hex(0xBB77FF), DotMark::Bar},     // lilac
        {Color::hex(0xFFFF33), DotMark::Bar},     // lemon
        {Color::hex(0xDD6699), DotMark::Bar},     // rose
        {Color::hex(0xAACC66), DotMark::Bar},     // sage
        {Color::hex(0x22EE88), DotMark::Bar},     // spring green
        {Color::hex(0xFFDDAA), DotMark::Bar},     // peach
        {Color::hex(0x00AADD), DotMark::Bar},     // azure
        {Color::hex(0xBB8877), DotMark::Bar},     // clay
    };
    return palette;
}

std::vector<engine::Color> DefaultLineColors() {
    std::vector<engine::Color> out;
    for (const auto& style : DefaultLinePalette()) out.push_back(style.color);
    return out;
}

std::vector<DotMark> DefaultLineMarks() {
    std::vector<DotMark> out;
    for (const auto& style : DefaultLinePalette()) out.push_back(style.mark);
    return out;
}

OkLab ToOkLab(engine::Color color) {
    auto linear = [](float c) {
        c = std::clamp(c, 0.0f, 1.0f);
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    const double r = linear(color.r), g = linear(color.g), b = linear(color.b);
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

double OkLabDistance(engine::Color a, engine::Color b) {
    const OkLab x = ToOkLab(a), y = ToOkLab(b);
    return std::sqrt((x.L - y.L) * (x.L - y.L) + (x.a - y.a) * (x.a - y.a) +
                     (x.b - y.b) * (x.b - y.b));
}

}  // namespace lumo
