#include "game/board/LinePalette.h"

namespace lumo {

const std::vector<LineStyle>& DefaultLinePalette() {
    using engine::Color;
    // The first sixteen differ by at least 20 in CIEDE2000 on the board with normal vision and by
    // at least 8 with each dichromacy (tests/game/test_line_palette.cpp measures them), found by
    // a farthest-point search over bright sRGB colours. Red, lime, blue and white lead as they
    // always did, so small levels keep their look; the rest follow in the order that keeps each
    // prefix as spread out as it can be. The second sixteen sit near colours of the first and
    // carry a mark on their dots and lines.
    static const std::vector<LineStyle> palette = {
        {Color::hex(0xFF0055), DotMark::None},    // red
        {Color::hex(0x99FF00), DotMark::None},    // lime
        {Color::hex(0x0077FF), DotMark::None},    // blue
        {Color::hex(0xFFFFFF), DotMark::None},    // white
        {Color::hex(0x885500), DotMark::None},    // brown
        {Color::hex(0x009988), DotMark::None},    // teal
        {Color::hex(0xFF9966), DotMark::None},    // salmon
        {Color::hex(0xEEAACC), DotMark::None},    // pink
        {Color::hex(0xBB9900), DotMark::None},    // ochre
        {Color::hex(0x22BBFF), DotMark::None},    // sky blue
        {Color::hex(0x8877AA), DotMark::None},    // mauve
        {Color::hex(0x00EEEE), DotMark::None},    // cyan
        {Color::hex(0x558833), DotMark::None},    // olive green
        {Color::hex(0xFFEE99), DotMark::None},    // cream
        {Color::hex(0x99CC99), DotMark::None},    // sage
        {Color::hex(0xFF00CC), DotMark::None},    // magenta
        {Color::hex(0x9999FF), DotMark::Centre},  // periwinkle
        {Color::hex(0x7755FF), DotMark::Centre},  // violet
        {Color::hex(0x00CC11), DotMark::Centre},  // green
        {Color::hex(0x889977), DotMark::Centre},  // grey green
        {Color::hex(0x887755), DotMark::Centre},  // khaki
        {Color::hex(0x00FF99), DotMark::Centre},  // spring green
        {Color::hex(0xDDCCFF), DotMark::Centre},  // pale lilac
        {Color::hex(0x0088AA), DotMark::Centre},  // ocean blue
        {Color::hex(0xEE88FF), DotMark::Bar},     // orchid
        {Color::hex(0xFFCC00), DotMark::Bar},     // yellow
        {Color::hex(0xAA7777), DotMark::Bar},     // rosewood
        {Color::hex(0xAABB44), DotMark::Bar},     // yellow green
        {Color::hex(0x00AA66), DotMark::Bar},     // jade
        {Color::hex(0xFFCCBB), DotMark::Bar},     // peach
        {Color::hex(0xBBDDFF), DotMark::Bar},     // pale blue
        {Color::hex(0xBB5522), DotMark::Bar},     // rust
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

}  // namespace lumo
