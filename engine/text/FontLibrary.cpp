/*
 * Picks font files through fontconfig at creation and opens them with SDL_ttf on demand. Creation
 * fills a table with a regular and a bold face per script, copying the Latin pair for scripts
 * whose family is absent, so later lookups need no missing case. Opened fonts are cached by
 * script, size and weight. Latin text in a named family takes a second path with its own caches,
 * and returns to the first when that family is absent or its file does not open. Failures are
 * cached as well, so they are neither retried nor logged on each call.
 */
#include "engine/text/FontLibrary.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Wanted {
    const char* family;
    const char* package;  // the Debian package that installs it, for the message
};

// In order of preference: create() takes the first family that is installed.
constexpr Wanted kLatin[] = {{"Noto Sans", "fonts-noto-core"},
                             {"DejaVu Sans", "fonts-dejavu-core"}};
constexpr Wanted kCjk = {"Noto Sans CJK SC", "fonts-noto-cjk"};
constexpr Wanted kDevanagari = {"Noto Sans Devanagari", "fonts-noto-core"};
constexpr Wanted kArabic = {"Noto Sans Arabic", "fonts-noto-core"};

// A font may list several family names, for instance in different languages, so all are compared,
// ignoring case, until the index runs past the last one.
bool familyMatches(FcPattern* match, const char* family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(name), family) == 0) return true;
    return false;
}

// Asks fontconfig for `family` in the wanted weight. fontconfig always answers with its closest
// font, so a different family in the answer means the family is not installed.
std::optional<FontFace> findFace(const char* family, bool bold) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    // Both substitutions have to be applied to the pattern before FcFontMatch: first the user's
    // configuration rules, then defaults for whatever is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;

    std::optional<FontFace> face;
    FcChar8* file = nullptr;
    // The file string belongs to match, so it is copied into the face before match is destroyed.
    if (familyMatches(match, family) &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        face.emplace();
        face->path = reinterpret_cast<const char*>(file);
        face->family = family;
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face->index = index;
        // Stays regular when the match names no weight, so a bold request then counts as unmet.
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        // True when bold was asked for but the closest face is lighter than demibold. With
        // fontconfig's scale, a regular answer of 80 is below 180 and gets emboldened, while a
        // demibold face of 180 is used as it is.
        face->syntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
    }
    FcPatternDestroy(match);
    return face;
}

// Regular and bold faces of `family`; the bold one is the emboldened regular when none exists.
bool findFamily(const char* family, FontFace (&out)[2]) {
    auto regular = findFace(family, false);
    // Leaves out untouched, so the caller can try the next family with the same array.
    if (!regular) return false;
    out[0] = *regular;
    auto bold = findFace(family, true);
    if (bold && !bold->syntheticBold) {
        out[1] = *bold;
    } else {
        // Starts from the regular face, not from the bold answer, which may be some in-between
        // weight such as medium.
        out[1] = *regular;
        out[1].syntheticBold = true;
    }
    return true;
}

}  // namespace

const char* harfBuzzScriptTag(Script script) {
    switch (script) {
        case Script::Cjk:
            return "Hani";
        case Script::Devanagari:
            return "Deva";
        case Script::Arabic:
            return "Arab";
        case Script::Latin:
            // Latin shares the return after the switch, which also gives a result for a value
            // outside the enumerators.
            break;
    }
    return "Latn";
}

// Only a missing Latin family is fatal, because the other scripts fall back to it; it is therefore
// resolved first.
std::unique_ptr<FontLibrary> FontLibrary::create(std::string& error) {
    std::unique_ptr<FontLibrary> lib(new FontLibrary());
    auto& latin = lib->faces_[static_cast<int>(Script::Latin)];
    bool found = false;
    for (const auto& wanted : kLatin)
        if ((found = findFamily(wanted.family, latin))) break;
    if (!found) {
        error =
            "no UI font found: install Noto Sans (fonts-noto-core) or DejaVu Sans "
            "(fonts-dejavu-core)";
        return nullptr;
    }
    const std::pair<Script, Wanted> others[] = {
        {Script::Cjk, kCjk}, {Script::Devanagari, kDevanagari}, {Script::Arabic, kArabic}};
    for (const auto& [script, wanted] : others) {
        auto& faces = lib->faces_[static_cast<int>(script)];
        if (!findFamily(wanted.family, faces)) {
            log().warn("font {} not found (install {}); that script falls back to {}",
                       wanted.family, wanted.package, latin[0].family);
            // Both weights are copied, so face() has a usable path for every script. The copy
            // still counts as its own script in font(), with its own opened fonts.
            faces[0] = latin[0];
            faces[1] = latin[1];
        }
    }

    if (TTF_Init() != 0) {
        error = std::string("cannot initialise SDL_ttf: ") + TTF_GetError();
        return nullptr;
    }
    // Opening the UI font now turns an unreadable file into a start-up error, not blank text.
    TTF_Font* probe = TTF_OpenFontIndex(latin[0].path.c_str(), 16, latin[0].index);
    if (!probe) {
        error = "cannot open font " + latin[0].path + ": " + TTF_GetError();
        TTF_Quit();
        return nullptr;
    }
    TTF_CloseFont(probe);
    return lib;
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : open_)
        if (font) TTF_CloseFont(font);
    // A family that failed to open shares a font of open_, closed above.
    for (auto& [key, font] : openFamily_) {
        bool shared = false;
        for (auto& [k, f] : open_) shared = shared || f == font;
        if (font && !shared) TTF_CloseFont(font);
    }
    TTF_Quit();
}

// The second index is 0 for regular and 1 for bold, the order in which findFamily fills the pair.
// The reference stays valid as long as the library.
const FontFace& FontLibrary::face(Script script, bool bold) const {
    return faces_[static_cast<int>(script)][bold ? 1 : 0];
}

TTF_Font* FontLibrary::font(Script script, int sizePx, bool bold) {
    // Clamped before the key is built, so sizes that end up equal share one entry: 0 and 1 both
    // become 1, and 5000 becomes 1024.
    sizePx = std::clamp(sizePx, 1, 1024);
    auto key = std::make_tuple(script, sizePx, bold);
    // A remembered null is returned here too, without another attempt to open the file.
    if (auto it = open_.find(key); it != open_.end()) return it->second;

    const FontFace& f = face(script, bold);
    TTF_Font* font = TTF_OpenFontIndex(f.path.c_str(), sizePx, f.index);
    if (!font) {
        log().warn("cannot open font {} at {} px: {}", f.path, sizePx, TTF_GetError());
        // Remember the fallback so the failing file is not retried every frame.
        TTF_Font* fallback =
            script == Script::Latin ? nullptr : this->font(Script::Latin, sizePx, bold);
        open_[key] = fallback;
        return fallback;
    }
    // Style, direction and script are stored in the TTF_Font itself. As script and weight are part
    // of the key, setting them once here does not affect text of another script or weight, even
    // when both use the same file.
    if (f.syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    TTF_SetFontDirection(font, script == Script::Arabic ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    // Setting the script fails when SDL_ttf lacks HarfBuzz, which makes the result a test for
    // shaping support.
    bool shaped = TTF_SetFontScriptName(font, harfBuzzScriptTag(script)) == 0;
    // Only the first font opened here decides; until then shapingAvailable() reports its initial
    // true.
    if (!shapingChecked_) {
        shapingChecked_ = true;
        shaping_ = shaped;
        static bool warned = false;  // the library is the same for every FontLibrary
        if (!shaped && !warned) {
            warned = true;
            log().warn(
                "SDL_ttf was built without HarfBuzz: Devanagari and other complex text "
                "renders unshaped");
        }
    }
    open_[key] = font;
    return font;
}

TTF_Font* FontLibrary::font(Script script, int sizePx, bool bold, const std::string& family) {
    // A named family applies to Latin only; other scripts keep the font chosen for them.
    if (family.empty() || script != Script::Latin) return font(script, sizePx, bold);
    auto found = families_.find(family);
    // First use of this family: the result is stored even when nothing was found, as an empty
    // optional, so fontconfig is asked and the warning logged once per name.
    if (found == families_.end()) {
        FontFace faces[2];
        std::optional<std::array<FontFace, 2>> entry;
        if (findFamily(family.c_str(), faces)) {
            entry = std::array<FontFace, 2>{faces[0], faces[1]};
        } else {
            log().warn("font family {} not installed; its texts use {}", family,
                       face(Script::Latin, false).family);
        }
        found = families_.emplace(family, std::move(entry)).first;
    }
    if (!found->second) return font(script, sizePx, bold);
    // Repeats the clamp of the other overload because this cache builds its own key from the size.
    sizePx = std::clamp(sizePx, 1, 1024);
    auto key = std::make_tuple(family, sizePx, bold);
    if (auto it = openFamily_.find(key); it != openFamily_.end()) return it->second;
    const FontFace& f = (*found->second)[bold ? 1 : 0];
    TTF_Font* opened = TTF_OpenFontIndex(f.path.c_str(), sizePx, f.index);
    if (opened) {
        if (f.syntheticBold) TTF_SetFontStyle(opened, TTF_STYLE_BOLD);
        TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
        TTF_SetFontDirection(opened, TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(opened, harfBuzzScriptTag(Script::Latin));
    } else {
        log().warn("cannot open font {} at {} px: {}", f.path, sizePx, TTF_GetError());
        // The script's own font stands in, and is stored under the family's key below so the
        // failing file is not tried again. It can be null when that font does not open either.
        opened = font(script, sizePx, bold);
    }
    openFamily_[key] = opened;
    return opened;
}

std::string FontLibrary::describe() const {
    std::string out;
    // Indexed by the value of Script, so the order must follow the enum and the length must match
    // kScriptCount.
    const char* names[] = {"latin", "cjk", "devanagari", "arabic"};
    for (int s = 0; s < kScriptCount; ++s) {
        if (s) out += ", ";
        out += names[s];
        out += "=" + faces_[s][0].path;
        // The index is shown only when it is not 0, as in "cjk=/fonts/a.ttc#2 (bold
        // /fonts/b.ttc)". A script that fell back shows the Latin path.
        if (faces_[s][0].index) out += "#" + std::to_string(faces_[s][0].index);
        out +=
            faces_[s][1].syntheticBold ? " (bold synthetic)" : " (bold " + faces_[s][1].path + ")";
    }
    return out;
}

}  // namespace engine
