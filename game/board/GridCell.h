#pragma once
// The view of one board cell: a fixed stack of child images (background, block, grid lines and
// the board's outline, the fifteen line pieces, the placed background, the hint mark, the light
// and its flash). The board decides which are shown and in which colour; the pieces are drawn as
// plain shapes in the line's colour. Everything but the outline stays inside the cell; the
// outline lies just outside it, over the blank side, so effects never cover it.
//
// Piece changes are kept as state and applied to the child objects in one go, so that a board
// repaint touches only the images that really change.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "game/board/LinePalette.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace lumo {

class GridCell : public engine::Component {
  public:
    /// The colour of a view that shows no line.
    static constexpr engine::Color kNoColor{0.0f, 0.0f, 0.0f, 0.0f};
    /// The line pieces, in the order of `AllLineSegements`.
    enum Piece : int {
        endUnConnected,
        endTop,
        endBottom,
        endLeft,
        endRight,
        straightVertical,
        straightHorizontal,
        unconnectedTop,
        unconnectedBottom,
        unconnectedLeft,
        unconnectedRight,
        cornerTopLeft,
        cornerTopRight,
        cornerBottomLeft,
        cornerBottomRight,
        kPieceCount
    };
    /// Side of the view's square in its own units; the board scales it to the cell size.
    static constexpr float kSize = 100.0f;
    /// The field name of a piece ("endTop"), which is also its child object's name.
    static const char* PieceName(Piece piece);

    /// Builds the child images.
    void awake() override;

    /// The static look: background, block, grid lines, outline and outline corners. A side is
    /// blank when its neighbour is off the board or blank. Hides the hint mark and the light.
    void Setup(bool isBlank, bool isBlock, bool topBlank, bool bottomBlank, bool leftBlank,
               bool rightBlank);
    /// Shows the one piece these flags call for (none for a drawn cell without flags); the board
    /// runs its connect check after.
    void SetLineSegment(bool isLineEnd, bool top, bool bottom, bool left, bool right);
    /// Colours every line piece and the light.
    void SetColor(engine::Color color);
    /// The mark inside this cell's dot pieces and along its line pieces.
    void SetDotMark(DotMark mark);
    /// A letter or number written on this cell's dot (empty: none), for players who tell the
    /// colours apart badly. Only dot pieces show it.
    void SetDotLabel(const std::string& label);
    const std::string& dotLabel() const { return labelString_; }
    /// Shows the placed background in the colour's red, green and blue at its own alpha.
    void SetPlaced(engine::Color placedColor);
    /// Shows or hides the hint mark.
    void SetHint(bool isShownForHint);
    void HideHintIcon() { SetHint(false); }
    /// Hides every line piece and the placed background (hint mark and light stay).
    void ClearLineSegment();
    /// Lights the dot with a short flash; nothing when already lit.
    void ShowLightBall();
    /// Puts the light out and stops its flash.
    void HideLightBall();
    /// Flashes the cell's background twice: an open cell that the lines leave empty.
    void PulseEmpty();
    void StopEmptyPulse();
    /// The win's wave: the cell lights up briefly after `delay` seconds.
    void FlashWin(float delay);
    bool IsPulsing() const;
    /// An open cell that a line may cover (neither blank nor a block).
    bool IsFillable() const { return fillable_; }
    /// A cell of the board (not blank): inside the outline.
    bool IsOpen() const { return open_; }
    /// Pulses the unconnected dot piece (up to 1.24 and back, 0.25 s each way).
    void ScaleOnPointerDown();
    /// The view's rectangle.
    engine::RectTransform& RectT();
    /// Sizes the grid lines and the outline in whole output pixels, for a view that the board
    /// draws `cellPixels` large: `gridLinePixels` is the whole line between two cells (this view
    /// draws the top and left ones' larger half), `framePixels` the outline's band, which lies
    /// outside the view over its blank neighbours, with square corners.
    void SetPixelSize(engine::Vec2 cellPixels, int framePixels, int gridLinePixels);

    /// While batching, piece changes wait for EndBatch (a whole-board repaint).
    void BeginBatch() { batching_ = true; }
    void EndBatch();

    // --- state (what the view shows) ---------------------------------------------------------
    engine::Color activeColor() const { return activeColor_; }
    bool IsShown(Piece piece) const { return (pieces_ >> piece) & 1u; }
    /// Bit i set when piece i is shown.
    uint32_t ShownPieces() const { return pieces_; }
    /// One of the four connected dot pieces is shown.
    bool ShowsEndDirection() const;
    bool IsLightShown() const { return lightShown_; }
    bool IsHintShown() const { return hintShown_; }
    bool IsPlacedShown() const { return placedShown_; }
    DotMark dotMark() const { return mark_; }
    /// The child object named after an image field ("background", "topBorder", "endTop").
    engine::GameObject* Part(const std::string& fieldName) const;

  private:
    struct PieceView {
        engine::GameObject* object = nullptr;
        std::vector<engine::Image*> coloured;
        std::array<engine::GameObject*, 4> marks{};  // by DotMark; [None] stays null
    };
    void Build();
    void Apply();

    std::array<PieceView, kPieceCount> pieceViews_{};
    engine::GameObject* background_ = nullptr;
    engine::GameObject* block_ = nullptr;
    engine::GameObject* emptyPulse_ = nullptr;
    engine::Image* emptyPulseImage_ = nullptr;
    engine::GameObject* placed_ = nullptr;
    engine::Image* placedImage_ = nullptr;
    engine::GameObject* hint_ = nullptr;
    engine::GameObject* label_ = nullptr;
    engine::Text* labelText_ = nullptr;
    engine::GameObject* lightBall_ = nullptr;
    engine::Image* lightBallImage_ = nullptr;
    engine::GameObject* lighting_ = nullptr;
    engine::Image* lightingImage_ = nullptr;
    std::array<engine::GameObject*, 4> lines_{};    // top, bottom, left, right
    std::array<engine::GameObject*, 4> borders_{};  // top, bottom, left, right
    std::array<engine::GameObject*, 4> corners_{};  // topLeft, topRight, bottomLeft, bottomRight

    // Shown state and the state last applied to the child objects.
    uint32_t pieces_ = 0;
    uint32_t appliedPieces_ = 0;
    engine::Color activeColor_ = kNoColor;
    engine::Color appliedColor_ = kNoColor;
    DotMark mark_ = DotMark::None;
    DotMark appliedMark_ = DotMark::None;
    std::string labelString_;
    bool appliedLettered_ = false;
    bool placedShown_ = false;
    bool appliedPlaced_ = false;
    engine::Color placedColor_ = kNoColor;
    engine::Color appliedPlacedColor_ = kNoColor;
    float placedAlpha_ = 0.22f;
    bool lightShown_ = false;
    bool hintShown_ = false;
    bool batching_ = false;
    bool fillable_ = false;
    bool open_ = false;
};

}  // namespace lumo
