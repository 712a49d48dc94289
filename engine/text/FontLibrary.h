#pragma once
// The fonts text is drawn with, found through fontconfig: one family per script (Latin/UI,
// Chinese, Devanagari, Arabic script), each in a regular and, where installed, a bold face. A
// character the font of its script lacks falls back through the others in that order. Fonts are
// opened lazily per pixel size and kept open.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

/// The scripts that get their own font.
enum class Script { Latin, Cjk, Devanagari, Arabic };
/// How many scripts there are.
inline constexpr int kScriptCount = 4;

/// A font file found on the system: path and face index inside a collection (.ttc).
struct FontFace {
    std::string path;
    long index = 0;
    std::string family;          ///< the family fontconfig matched
    bool syntheticBold = false;  ///< no bold face installed: the regular one is emboldened
};

class FontLibrary {
  public:
    /// Finds the fonts and initialises SDL_ttf. Null (and `error`, one line) when no Latin font
    /// is installed; a missing Chinese, Devanagari or Arabic font logs one warning and uses the
    /// Latin one.
    static std::unique_ptr<FontLibrary> create(std::string& error);
    ~FontLibrary();

    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The open font for `script` at `sizePx` pixels, opened on first use with its HarfBuzz
    /// script and direction (right to left for Arabic) set. Falls back to the Latin font when the
    /// script's font cannot be opened; null only when no font can be opened at all.
    TTF_Font* font(Script script, int sizePx, bool bold);
    /// As above, but Latin text in `family` when that family is installed (looked up once);
    /// an empty or missing family gives the script's font.
    TTF_Font* font(Script script, int sizePx, bool bold, const std::string& family);
    /// The face used for `script` (after fallback).
    const FontFace& face(Script script, bool bold) const;
    /// False when SDL_ttf was built without HarfBuzz (complex scripts then render unshaped).
    bool shapingAvailable() const { return shaping_; }
    /// One line naming the files in use, for the log.
    std::string describe() const;

  private:
    FontLibrary() = default;

    FontFace faces_[kScriptCount][2];  // [script][bold]
    std::map<std::tuple<Script, int, bool>, TTF_Font*> open_;
    std::map<std::string, std::optional<std::array<FontFace, 2>>> families_;
    std::map<std::tuple<std::string, int, bool>, TTF_Font*> openFamily_;
    bool shaping_ = true;
    bool shapingChecked_ = false;
};

/// The HarfBuzz script tag ("Latn", "Hani", "Deva", "Arab") of `script`.
const char* harfBuzzScriptTag(Script script);

}  // namespace engine
