/*
 * Builds the stack of shapes that draws one cell and keeps it in step with what the board asks
 * for. Build creates the children once, and their order decides what covers what. The setters for
 * pieces, colour, mark, label and placed tint store the wanted state, and Apply compares it with
 * the last applied copy and writes the differences to the children. Between BeginBatch and
 * EndBatch those setters hold Apply back, so several changes cost one pass. The hint, the light
 * and the pulses bypass this and act on their objects at once, with a tween killed before its
 * target is reused.
 */
#include "game/board/GridCell.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace lumo {
namespace {

using engine::Color;
using engine::Shape;
using engine::Vec2;

// Positions are measured from the cell's centre with y pointing up, so the edges lie at -50 and
// +50.
constexpr float kHalf = GridCell::kSize / 2.0f;
// Sizes are fractions of the cell, so big boards keep thick lines and big dots.
constexpr float kBar = 40.0f;       // width of a line piece
constexpr float kDot = 70.0f;       // diameter of a dot
constexpr float kMark = 24.0f;      // diameter of a dot's centre mark
constexpr float kLineMark = 16.0f;  // the same mark along a line
// The outline and grid line of a view drawn kSize pixels large, until the board sizes it.
constexpr int kDefaultFramePixels = 5;
constexpr int kDefaultGridLinePixels = 2;
// How far a line piece reaches past its cell's edge into the neighbour, whose piece of the same
// line meets it there: the two overlap, so no rounding of the cell edges can open a seam.
constexpr float kOverlap = 1.5f;

constexpr Color kBackground = Color::hex(0x151B25);
constexpr Color kGridLine = Color::hex(0x273142);
constexpr Color kOutline = Color::hex(0x8A99B3);
constexpr Color kBlock = Color::hex(0x3E4757);
constexpr Color kHint = Color::hex(0xFFFFFF, 0.9f);

// Appends the shape as the parent's last child, so it draws over the siblings made before it.
// Build relies on this when it reads root.children().back() straight after a call.
engine::Image* AddShape(engine::GameObject& parent, const std::string& name, Shape shape,
                        Color color, Vec2 size, Vec2 position, float param = 0.0f) {
    engine::GameObject* object = parent.addChild(name);
    object->rect().setSize(size);
    object->rect().position = position;
    auto* image = object->addComponent<engine::Image>(color, shape, param);
    image->blocksPointer = false;
    return image;
}

// This order is also the index order of lines_, borders_, the name tables and the blank array in
// Setup, so all of them must change together.
enum Side { kTop, kBottom, kLeft, kRight };

// A bar from the centre to one side.
engine::Image* AddHalfBar(engine::GameObject& parent, Side side) {
    static const char* names[] = {"top", "bottom", "left", "right"};
    const bool vertical = side == kTop || side == kBottom;
    // The bar is 50 + 1.5 = 51.5 long and its middle sits 25.75 from the centre, so it runs from 0
    // to 51.5 and ends 1.5 past the edge.
    const float length = kHalf + kOverlap;
    const Vec2 size = vertical ? Vec2{kBar, length} : Vec2{length, kBar};
    const float offset = length / 2.0f;
    const Vec2 position = side == kTop      ? Vec2{0, offset}
                          : side == kBottom ? Vec2{0, -offset}
                          : side == kLeft   ? Vec2{-offset, 0}
                                            : Vec2{offset, 0};
    return AddShape(parent, names[side], Shape::Rect, Color::white(), size, position);
}

// Tests bits 1 to 4 (mask 0x1E). Bit 0, the dot without a line, is left out, so a lone dot gives
// false.
bool EndDirectionBits(uint32_t pieces) {
    constexpr uint32_t mask = (1u << GridCell::endTop) | (1u << GridCell::endBottom) |
                              (1u << GridCell::endLeft) | (1u << GridCell::endRight);
    return (pieces & mask) != 0;
}

}  // namespace

const char* GridCell::PieceName(Piece piece) {
    // Must follow the order of Piece. Build names the piece objects from this table and Part finds
    // children by name, so a changed string changes what Part can look up.
    static const char* names[kPieceCount] = {
        "endUnConnected",    "endTop",           "endBottom",          "endLeft",
        "endRight",          "straightVertical", "straightHorizontal", "unconnectedTop",
        "unconnectedBottom", "unconnectedLeft",  "unconnectedRight",   "cornerTopLeft",
        "cornerTopRight",    "cornerBottomLeft", "cornerBottomRight"};
    // kPieceCount and values outside the enum give an empty string instead of reading past the
    // table.
    return piece >= 0 && piece < kPieceCount ? names[piece] : "";
}

void GridCell::awake() {
    // Setup and SetPixelSize build on demand and may run before awake. background_ doubles as the
    // built flag, so the children are not created twice.
    if (!background_) Build();
}

void GridCell::Build() {
    engine::GameObject& root = gameObject();
    root.rect().setSize({kSize, kSize});
    const Vec2 full{kSize, kSize};

    // Drawing order is child order: static look, placed background, light, pieces, marks.
    background_ = &AddShape(root, "background", Shape::Rect, kBackground, full, {})->gameObject();
    block_ =
        &AddShape(root, "block", Shape::RoundedRect, kBlock, {80, 80}, {}, 12.0f)->gameObject();
    // Sits above the background and block but below the grid lines and pieces, so a pulse lights
    // the cell's floor and leaves the line readable.
    emptyPulseImage_ = AddShape(root, "emptyPulse", Shape::Rect, Color::clear(), full, {});
    emptyPulse_ = root.children().back().get();
    emptyPulse_->setActive(false);

    // Grid lines inside the cell on its open sides; the outline outside it, over the blank
    // neighbour, so that nothing the cell draws (grid lines, tints, lights) reaches the outline
    // and every edge cell keeps the room of an inner one. Sizes and places are set in whole
    // output pixels by SetPixelSize.
    const char* lineNames[] = {"topLine", "bottomLine", "leftLine", "rightLine"};
    const char* borderNames[] = {"topBorder", "bottomBorder", "leftBorder", "rightBorder"};
    for (int side = 0; side < 4; ++side) {
        AddShape(root, lineNames[side], Shape::Rect, kGridLine, {}, {});
        lines_[side] = root.children().back().get();
    }
    for (int side = 0; side < 4; ++side) {
        AddShape(root, borderNames[side], Shape::Rect, kOutline, {}, {});
        borders_[side] = root.children().back().get();
    }
    // The outline's square corners, in the diagonal neighbour where two sides' bands end.
    const char* cornerNames[] = {"topLeftCorner", "topRightCorner", "bottomLeftCorner",
                                 "bottomRightCorner"};
    for (int k = 0; k < 4; ++k) {
        AddShape(root, cornerNames[k], Shape::Rect, kOutline, {}, {});
        corners_[k] = root.children().back().get();
    }
    // SetPixelSize calls Build while background_ is null, so background_ has to be set by now or
    // the two would recurse. It also places lines, borders and corners, which must therefore exist
    // already.
    SetPixelSize({kSize, kSize}, kDefaultFramePixels, kDefaultGridLinePixels);

    // The static look goes into the board's cached layer: drawn once, not every frame.
    for (engine::GameObject* part : {background_, block_})
        part->getComponent<engine::Image>()->cached = true;
    for (auto* parts : {&lines_, &borders_, &corners_})
        for (engine::GameObject* part : *parts) part->getComponent<engine::Image>()->cached = true;

    // Created after the grid lines and before the pieces: the tint covers the former and stays
    // beneath the latter.
    placedImage_ =
        AddShape(root, "placed", Shape::Rect, Color::white().withAlpha(placedAlpha_), full, {});
    placed_ = root.children().back().get();
    lightBallImage_ =
        AddShape(root, "lightBall", Shape::Circle, Color::white().withAlpha(0.45f), {96, 96}, {});
    lightBall_ = root.children().back().get();

    // Every piece is built up front and hidden, so a repaint toggles objects and creates none.
    for (int p = 0; p < kPieceCount; ++p) {
        engine::GameObject* piece = root.addChild(PieceName(static_cast<Piece>(p)));
        piece->rect().setSize(full);
        PieceView& view = pieceViews_[p];
        view.object = piece;
        // Shapes put in coloured are tinted by Apply. The marks are left out and keep the
        // background colour, so they look like holes in the line.
        auto bar = [&](Side side) { view.coloured.push_back(AddHalfBar(*piece, side)); };
        auto circle = [&](const char* name, float diameter) {
            view.coloured.push_back(
                AddShape(*piece, name, Shape::Circle, Color::white(), {diameter, diameter}, {}));
        };
        switch (p) {
            case endUnConnected:
                break;
            case endTop:
                bar(kTop);
                break;
            case endBottom:
                bar(kBottom);
                break;
            case endLeft:
                bar(kLeft);
                break;
            case endRight:
                bar(kRight);
                break;
            case straightVertical:
                // 103 long and centred, so it reaches 1.5 past both edges, as two opposite half
                // bars would, but without a join in the middle.
                view.coloured.push_back(AddShape(*piece, "bar", Shape::Rect, Color::white(),
                                                 {kBar, kSize + 2 * kOverlap}, {}));
                break;
            case straightHorizontal:
                view.coloured.push_back(AddShape(*piece, "bar", Shape::Rect, Color::white(),
                                                 {kSize + 2 * kOverlap, kBar}, {}));
                break;
            case unconnectedTop:
                bar(kTop);
                break;
            case unconnectedBottom:
                bar(kBottom);
                break;
            case unconnectedLeft:
                bar(kLeft);
                break;
            case unconnectedRight:
                bar(kRight);
                break;
            case cornerTopLeft:
                // Two half bars stop at the centre and leave the outer quarter of the bend empty.
                // For top and left that is x 0 to 20, y -20 to 0. The joint circle added below, of
                // radius 20, fills it with a round edge.
                bar(kTop);
                bar(kLeft);
                break;
            case cornerTopRight:
                bar(kTop);
                bar(kRight);
                break;
            case cornerBottomLeft:
                bar(kBottom);
                bar(kLeft);
                break;
            case cornerBottomRight:
                bar(kBottom);
                bar(kRight);
                break;
        }
        // Relies on the five dot pieces coming first in Piece. The dot is added after the bar and
        // covers its inner end, and the marks come after the dot so they show on top of it.
        if (p <= endRight) {
            circle("dot", kDot);
            view.marks[static_cast<int>(DotMark::Centre)] =
                &AddShape(*piece, "markCentre", Shape::Circle, kBackground, {kMark, kMark}, {})
                     ->gameObject();
            view.marks[static_cast<int>(DotMark::Bar)] =
                &AddShape(*piece, "markBar", Shape::Rect, kBackground, {kDot * 0.6f, 10.0f}, {})
                     ->gameObject();
            view.marks[static_cast<int>(DotMark::Ring)] =
                &AddShape(*piece, "markRing", Shape::Ring, kBackground,
                          {kDot * 0.66f, kDot * 0.66f}, {}, 6.0f)
                     ->gameObject();
        } else {
            // Also relies on the enum order: the two straight pieces come before unconnectedTop
            // and need no joint, as their bar runs through the centre.
            if (p >= unconnectedTop) circle("joint", kBar);  // rounds a stub's end and a bend
            // The line carries its dots' mark in every cell, so two lines of like colours stay
            // apart along their whole length. A bar crosses the line.
            const bool across =
                p == straightHorizontal || p == unconnectedLeft || p == unconnectedRight;
            view.marks[static_cast<int>(DotMark::Centre)] =
                &AddShape(*piece, "markCentre", Shape::Circle, kBackground, {kLineMark, kLineMark},
                          {})
                     ->gameObject();
            view.marks[static_cast<int>(DotMark::Bar)] =
                &AddShape(*piece, "markBar", Shape::Rect, kBackground,
                          across ? Vec2{8.0f, kBar * 0.65f} : Vec2{kBar * 0.65f, 8.0f}, {})
                     ->gameObject();
            view.marks[static_cast<int>(DotMark::Ring)] =
                &AddShape(*piece, "markRing", Shape::Ring, kBackground,
                          {kLineMark * 1.5f, kLineMark * 1.5f}, {}, 4.0f)
                     ->gameObject();
        }
        // The slot for no mark is left null, hence the test. The marks start hidden to match
        // appliedMark_, which starts as None.
        for (engine::GameObject* mark : view.marks)
            if (mark) mark->setActive(false);
        piece->setActive(false);
    }

    // The dot's letter of the colour-blind mode, over whichever dot piece shows.
    label_ = root.addChild("label");
    label_->rect().setSize({kDot, kDot});
    labelText_ = label_->addComponent<engine::Text>("", 44.0f, kBackground);
    labelText_->bold = true;
    label_->setActive(false);

    hint_ = &AddShape(root, "hint", Shape::Ring, kHint, {84, 84}, {}, 6.0f)->gameObject();
    // Added last, so the flash draws over the pieces, the label and the hint ring.
    lightingImage_ = AddShape(root, "lighting", Shape::Circle, Color::clear(), {90, 90}, {});
    lighting_ = root.children().back().get();

    placed_->setActive(false);
    lightBall_->setActive(false);
    hint_->setActive(false);
    lighting_->setActive(false);
}

// Looks the child up by the name given in Build, so those name strings are part of what callers
// depend on.
engine::GameObject* GridCell::Part(const std::string& fieldName) const {
    return gameObject().findChild(fieldName);
}

engine::RectTransform& GridCell::RectT() {
    return gameObject().rect();
}

void GridCell::SetPixelSize(Vec2 cellPixels, int framePixels, int gridLinePixels) {
    if (!background_) Build();
    // A size of zero or less would break the divisions below, so the earlier layout is kept.
    if (cellPixels.x <= 0.0f || cellPixels.y <= 0.0f) return;
    // One output pixel in the view's own units, across and down.
    const float ux = kSize / cellPixels.x, uy = kSize / cellPixels.y;
    // With a cell 50 pixels wide, one pixel is 100 / 50 = 2 units, so a 5 pixel outline becomes 10
    // units. A negative width counts as zero.
    const float fx = static_cast<float>(std::max(framePixels, 0)) * ux;
    const float fy = static_cast<float>(std::max(framePixels, 0)) * uy;
    // Two neighbours draw one grid line between them: a view's top and left lines take the
    // larger half, its bottom and right ones the smaller.
    const int lead = (std::max(gridLinePixels, 0) + 1) / 2, trail = std::max(gridLinePixels, 0) / 2;
    auto place = [](engine::GameObject* part, Vec2 size, Vec2 position) {
        part->rect().setSize(size);
        part->rect().position = position;
    };
    const float top = lead * uy, bottom = trail * uy, left = lead * ux, right = trail * ux;
    place(lines_[kTop], {kSize, top}, {0, kHalf - top / 2});
    place(lines_[kBottom], {kSize, bottom}, {0, -kHalf + bottom / 2});
    place(lines_[kLeft], {left, kSize}, {-kHalf + left / 2, 0});
    place(lines_[kRight], {right, kSize}, {kHalf - right / 2, 0});
    place(borders_[kTop], {kSize, fy}, {0, kHalf + fy / 2});
    place(borders_[kBottom], {kSize, fy}, {0, -kHalf - fy / 2});
    place(borders_[kLeft], {fx, kSize}, {-kHalf - fx / 2, 0});
    place(borders_[kRight], {fx, kSize}, {kHalf + fx / 2, 0});
    // Signs in the order of corners_: top left, top right, bottom left, bottom right.
    const Vec2 cornerAt[] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (int k = 0; k < 4; ++k)
        place(corners_[k], {fx, fy},
              {cornerAt[k].x * (kHalf + fx / 2), cornerAt[k].y * (kHalf + fy / 2)});
}

// Resets a view for a level: static parts, pulse, hint, light and line colour. The pieces and the
// placed tint keep their state here; ClearLineSegment is what drops those.
void GridCell::Setup(bool isBlank, bool isBlock, bool topBlank, bool bottomBlank, bool leftBlank,
                     bool rightBlank) {
    if (!background_) Build();
    const bool open = !isBlank;
    background_->setActive(open);
    block_->setActive(isBlock);
    const bool blank[4] = {topBlank, bottomBlank, leftBlank, rightBlank};
    for (int side = 0; side < 4; ++side) {
        // On an open cell a side shows either the outline or a grid line, not both. A blank cell
        // shows neither, so the outline around a gap is drawn by its open neighbours.
        borders_[side]->setActive(open && blank[side]);
        lines_[side]->setActive(open && !blank[side]);
    }
    // A corner square is needed where two adjoining sides both carry the outline, because their
    // bands stop at the cell's edges and leave a gap diagonally outside it.
    corners_[0]->setActive(open && topBlank && leftBlank);
    corners_[1]->setActive(open && topBlank && rightBlank);
    corners_[2]->setActive(open && bottomBlank && leftBlank);
    corners_[3]->setActive(open && bottomBlank && rightBlank);
    open_ = open;
    // A block is open but not fillable: it keeps its background and grid lines, yet no line may
    // cover it.
    fillable_ = open && !isBlock;
    StopEmptyPulse();
    HideHintIcon();
    HideLightBall();
    // A pooled view starts each level without the colour of its last one, so that the connect
    // check never pairs it with a view of a line it no longer shows.
    activeColor_ = kNoColor;
    // Runs even while batching, so piece changes still waiting are written here too.
    Apply();
}

// Turns the flags into a bit mask with one bit per Piece. A line end with top gives endTop, mask
// 0x2; a plain cell with top and left gives cornerTopLeft, bit 11, mask 0x800. One piece results
// as long as an end has at most one side set and a plain cell at most two. Top, bottom and left
// together would show the vertical bar and two corners.
void GridCell::SetLineSegment(bool e, bool t, bool b, bool l, bool r) {
    uint32_t pieces = 0;
    auto show = [&](Piece piece, bool when) {
        if (when) pieces |= 1u << piece;
    };
    const int flags = int(t) + int(b) + int(l) + int(r);
    show(endUnConnected, e && flags == 0);
    show(endTop, e && t);
    show(endBottom, e && b);
    show(endLeft, e && l);
    show(endRight, e && r);
    show(straightVertical, !e && t && b);
    show(straightHorizontal, !e && l && r);
    // The flags == 1 test keeps a stub from showing along with the straight or corner piece that
    // uses the same side.
    show(unconnectedTop, !e && t && flags == 1);
    show(unconnectedBottom, !e && b && flags == 1);
    show(unconnectedLeft, !e && l && flags == 1);
    show(unconnectedRight, !e && r && flags == 1);
    show(cornerTopLeft, !e && t && l);
    show(cornerTopRight, !e && t && r);
    show(cornerBottomLeft, !e && b && l);
    show(cornerBottomRight, !e && b && r);
    pieces_ = pieces;
    if (!batching_) Apply();
}

bool GridCell::ShowsEndDirection() const {
    // Reads the wanted pieces rather than the applied ones, so the answer is current in the middle
    // of a batch.
    return EndDirectionBits(pieces_);
}

void GridCell::SetColor(engine::Color color) {
    activeColor_ = color;
    if (!batching_) Apply();
}

void GridCell::SetDotMark(DotMark mark) {
    mark_ = mark;
    if (!batching_) Apply();
}

void GridCell::SetDotLabel(const std::string& label) {
    labelString_ = label;
    if (!batching_) Apply();
}

void GridCell::SetPlaced(engine::Color placedColor) {
    placedShown_ = true;
    placedColor_ = placedColor;
    if (!batching_) Apply();
}

void GridCell::SetHint(bool isShownForHint) {
    hintShown_ = isShownForHint;
    // Written at once, even while batching. Before Build there is no object yet, and only the flag
    // is kept.
    if (hint_) hint_->setActive(isShownForHint);
}

// placedColor_ is kept, so showing the same tint again needs no new colour write.
void GridCell::ClearLineSegment() {
    pieces_ = 0;
    placedShown_ = false;
    if (!batching_) Apply();
}

void GridCell::EndBatch() {
    // Batches don't nest: the first EndBatch ends the batching, however many BeginBatch calls came
    // before. A piece cleared and set again in between leaves no difference, so its object isn't
    // touched.
    batching_ = false;
    Apply();
}

void GridCell::Apply() {
    // Before Build there is nothing to write to. The applied copies stay as they are, so the first
    // Apply after Build still sees the differences.
    if (!background_) return;
    // The XOR leaves the bits that differ. Going from endTop (0b00010) to endBottom (0b00100)
    // gives 0b00110, so one object is switched off, one on, and the rest are left alone.
    if (const uint32_t changed = pieces_ ^ appliedPieces_) {
        for (int p = 0; p < kPieceCount; ++p)
            if ((changed >> p) & 1u) pieceViews_[p].object->setActive((pieces_ >> p) & 1u);
        appliedPieces_ = pieces_;
    }
    if (!(activeColor_ == appliedColor_)) {
        // Hidden pieces are coloured too, so a piece shown later already has the right colour and
        // needs no further work.
        for (auto& view : pieceViews_)
            for (engine::Image* image : view.coloured) image->color = activeColor_;
        lightBallImage_->color = activeColor_.withAlpha(0.45f);
        appliedColor_ = activeColor_;
    }
    // A letter on the dot says what its mark would: the dot shows the letter alone.
    const bool lettered = !labelString_.empty();
    // Only the presence of a letter matters here; a change from one letter to another is handled
    // by the text comparison below.
    if (mark_ != appliedMark_ || lettered != appliedLettered_) {
        for (int p = 0; p < kPieceCount; ++p)
            for (size_t m = 0; m < pieceViews_[p].marks.size(); ++m)
                if (engine::GameObject* mark = pieceViews_[p].marks[m])
                    mark->setActive(static_cast<int>(mark_) == static_cast<int>(m) &&
                                    !(lettered && p <= endRight));
        appliedMark_ = mark_;
        appliedLettered_ = lettered;
    }
    // Bits 0 to 4, (1 << 5) - 1 = 31: the five dot pieces, including the unconnected one.
    constexpr uint32_t dots = (1u << (endRight + 1)) - 1u;
    const bool labelShown = !labelString_.empty() && (pieces_ & dots) != 0;
    // The label depends on both the text and the pieces, so it is compared with the object's own
    // state instead of a stored copy.
    if (label_->activeSelf() != labelShown) label_->setActive(labelShown);
    if (labelShown && labelText_->text != labelString_) labelText_->text = labelString_;
    if (placedShown_ != appliedPlaced_) {
        placed_->setActive(placedShown_);
        appliedPlaced_ = placedShown_;
    }
    // A colour is written only while the tint shows. The incoming alpha is replaced by
    // placedAlpha_, so callers control just the hue.
    if (placedShown_ && !(placedColor_ == appliedPlacedColor_)) {
        placedImage_->color = placedColor_.withAlpha(placedAlpha_);
        appliedPlacedColor_ = placedColor_;
    }
}

// Switches on the steady glow and plays a flash over it: 0.1 s to white, 0.2 s held, 0.5 s to
// clear. After those 0.8 s the flash object hides itself, while the glow stays until
// HideLightBall.
void GridCell::ShowLightBall() {
    // Keeps repeated calls from restarting the flash while the light is on.
    if (lightShown_) return;
    lightShown_ = true;
    if (!lightBall_) return;
    lightBall_->setActive(true);
    auto& tweens = engine().tweens();
    tweens.kill(*lighting_);
    lightingImage_->color = Color::clear();
    lighting_->setActive(true);
    engine::GameObject* lighting = lighting_;
    auto flash = tweens.sequence(lighting_);
    flash->append(tweens.color(*lightingImage_, Color::white(), 0.1f))
        .appendInterval(0.2f)
        .append(tweens.color(*lightingImage_, Color::clear(), 0.5f))
        .appendCallback([lighting] { lighting->setActive(false); });
}

void GridCell::HideLightBall() {
    lightShown_ = false;
    if (!lightBall_) return;
    lightBall_->setActive(false);
    // Without the kill, a flash in progress would go on running on an object that has just been
    // hidden.
    engine().tweens().kill(*lighting_);
    lighting_->setActive(false);
}

// Two rounds of 0.22 s up and 0.3 s down, 1.04 s in total. The overlay is shared with FlashWin, so
// whichever is called later replaces the other.
void GridCell::PulseEmpty() {
    if (!emptyPulse_) return;
    auto& tweens = engine().tweens();
    tweens.kill(*emptyPulse_);
    emptyPulseImage_->color = Color::clear();
    emptyPulse_->setActive(true);
    engine::GameObject* pulse = emptyPulse_;
    const Color bright = Color::white().withAlpha(0.3f);
    auto sequence = tweens.sequence(emptyPulse_);
    sequence->append(tweens.color(*emptyPulseImage_, bright, 0.22f))
        .append(tweens.color(*emptyPulseImage_, Color::clear(), 0.3f))
        .append(tweens.color(*emptyPulseImage_, bright, 0.22f))
        .append(tweens.color(*emptyPulseImage_, Color::clear(), 0.3f))
        .appendCallback([pulse] { pulse->setActive(false); });
}

void GridCell::FlashWin(float delay) {
    if (!emptyPulse_) return;
    auto& tweens = engine().tweens();
    tweens.kill(*emptyPulse_);
    emptyPulseImage_->color = Color::clear();
    // Active but clear during the delay, so IsPulsing is already true while the cell still looks
    // unlit.
    emptyPulse_->setActive(true);
    engine::GameObject* flash = emptyPulse_;
    auto sequence = tweens.sequence(emptyPulse_);
    sequence->appendInterval(delay)
        .append(tweens.color(*emptyPulseImage_, Color::white().withAlpha(0.45f), 0.12f))
        .append(tweens.color(*emptyPulseImage_, Color::clear(), 0.4f))
        .appendCallback([flash] { flash->setActive(false); });
}

void GridCell::StopEmptyPulse() {
    if (!emptyPulse_) return;
    engine().tweens().kill(*emptyPulse_);
    emptyPulse_->setActive(false);
}

// True for a win flash as well as for an empty pulse, since both use this object.
bool GridCell::IsPulsing() const {
    return emptyPulse_ && emptyPulse_->activeSelf();
}

void GridCell::ScaleOnPointerDown() {
    engine::GameObject* dot = pieceViews_[endUnConnected].object;
    if (!dot) return;
    auto& tweens = engine().tweens();
    // Ends a pulse still running from an earlier press, so two sequences don't fight over the
    // scale. The new one ends at exactly 1.0, so quick presses don't leave the dot enlarged.
    tweens.kill(*dot);
    auto pulse = tweens.sequence(dot);
    pulse->append(tweens.scale(*dot, 1.24f, 0.25f)).append(tweens.scale(*dot, 1.0f, 0.25f));
}

}  // namespace lumo
