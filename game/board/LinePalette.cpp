#include "game/board/LinePalette.h"

namespace lumo {

const std::vector<LineStyle>& DefaultLinePalette() {
    using engine::Color;
    static const std::vector<LineStyle> palette = {
        // Okabe-Ito, plain dots.
        {Color::hex(0xE69F00), DotMark::None},  // orange
        {Color::hex(0x56B4E9), DotMark::None},  // sky blue
        {Color::hex(0x009E73), DotMark::None},  // bluish green
        {Color::hex(0xF0E442), DotMark::None},  // yellow
        {Color::hex(0x0072B2), DotMark::None},  // blue
        {Color::hex(0xD55E00), DotMark::None},  // vermillion
        {Color::hex(0xCC79A7), DotMark::None},  // reddish purple
        {Color::hex(0xBBBBBB), DotMark::None},  // grey
        // Tol "light", a dark centre.
        {Color::hex(0x77AADD), DotMark::Centre},  // light blue
        {Color::hex(0xEE8866), DotMark::Centre},  // orange
        {Color::hex(0xEEDD88), DotMark::Centre},  // light yellow
        {Color::hex(0xFFAABB), DotMark::Centre},  // pink
        {Color::hex(0x99DDFF), DotMark::Centre},  // light cyan
        {Color::hex(0x44BB99), DotMark::Centre},  // mint
        {Color::hex(0xBBCC33), DotMark::Centre},  // pear
        {Color::hex(0xAAAA00), DotMark::Centre},  // olive
        // Tol "vibrant" and "muted", a dark bar.
        {Color::hex(0xEE7733), DotMark::Bar},  // orange
        {Color::hex(0x0077BB), DotMark::Bar},  // blue
        {Color::hex(0x33BBEE), DotMark::Bar},  // cyan
        {Color::hex(0xEE3377), DotMark::Bar},  // magenta
        {Color::hex(0xCC3311), DotMark::Bar},  // red
        {Color::hex(0x009988), DotMark::Bar},  // teal
        {Color::hex(0xDDCC77), DotMark::Bar},  // sand
        {Color::hex(0xAA4499), DotMark::Bar},  // purple
        // Tol "muted" and IBM, a dark ring.
        {Color::hex(0xCC6677), DotMark::Ring},  // rose
        {Color::hex(0x88CCEE), DotMark::Ring},  // cyan
        {Color::hex(0x44AA99), DotMark::Ring},  // teal
        {Color::hex(0x999933), DotMark::Ring},  // olive
        {Color::hex(0x117733), DotMark::Ring},  // green
        {Color::hex(0x648FFF), DotMark::Ring},  // IBM blue
        {Color::hex(0x785EF0), DotMark::Ring},  // IBM purple
        {Color::hex(0xFFB000), DotMark::Ring},  // IBM gold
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
