#pragma once
// Lays out UTF-8 text that mixes Latin, Chinese, Devanagari and Arabic script: splits it into
// runs of one script and one direction each (each drawn with its own font, HarfBuzz script and
// direction), orders the runs by the Unicode bidirectional algorithm (FriBidi), breaks it into
// lines at '\n' and, given a width, where UAX #14 allows (libunibreak), and renders the lines
// into one surface. Characters that no font draws are counted.

#include <SDL2/SDL_pixels.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/text/FontLibrary.h"

struct SDL_Surface;

namespace engine {

/// The script a code point is drawn in; none for spaces, digits and punctuation, which join
/// the run around them.
std::optional<Script> scriptOf(char32_t cp);

/// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);
/// Encodes code points as UTF-8.
std::string encodeUtf8(std::u32string_view text);

struct TextRun {
    Script script = Script::Latin;
    std::string text;  ///< UTF-8
    bool operator==(const TextRun&) const = default;
};

/// Tells whether the font of a script has a glyph for a code point.
using GlyphCheck = std::function<bool(Script, char32_t)>;

/// Splits one line of UTF-8 text into runs of one script each. With `hasGlyph`, a character the
/// font of its script lacks moves to the first font of Latin, Devanagari, Chinese, Arabic that
/// has it, and a space or punctuation mark the surrounding font lacks goes to the Latin font.
std::vector<TextRun> splitRuns(std::string_view utf8, const GlyphCheck& hasGlyph = {});

/// A measured run on a line; `x` from the start of the line.
struct PlacedRun {
    TextRun run;
    TTF_Font* font = nullptr;
    int x = 0;
    int width = 0;
};

struct TextLine {
    std::vector<PlacedRun> runs;
    int width = 0;
    int ascent = 0;   ///< above the baseline
    int descent = 0;  ///< below the baseline, positive, with the font's line gap
    int y = 0;        ///< top of the line in the block
};

/// Text broken into measured lines; width is the widest line.
struct TextBlock {
    std::vector<TextLine> lines;
    int width = 0;
    int height = 0;
};

class TextLayout {
  public:
    explicit TextLayout(FontLibrary& fonts) : fonts_(fonts) {}

    /// Breaks `utf8` into lines at '\n' and, when `wrapWidthPx` > 0, wherever a line would get
    /// wider than that (a single word wider than the width stays whole), and measures them.
    /// `family` names a font family for the Latin runs (empty: the Latin font).
    TextBlock layout(std::string_view utf8, int sizePx, bool bold, int wrapWidthPx,
                     const std::string& family = {});
    /// Renders `block` into a new ARGB8888 surface in `color` (straight alpha), each line aligned
    /// by `align` within the block's width. Null when there is nothing to draw. Caller frees.
    SDL_Surface* render(const TextBlock& block, SDL_Color color, TextAlign align);

    /// Characters that no font of the chain draws, counted over every layout in this process
    /// (each logs a warning naming its text).
    static std::uint64_t missingGlyphs();

  private:
    TextLine measureLine(std::u32string_view text, int sizePx, bool bold);
    void countMissing(std::u32string_view text, int sizePx, bool bold);
    TTF_Font* fontFor(Script script, int sizePx, bool bold);

    FontLibrary& fonts_;
    std::string family_;  // of the layout being made
};

}  // namespace engine
