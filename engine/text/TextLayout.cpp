#include "engine/text/TextLayout.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fribidi.h>
#include <linebreak.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool inRange(char32_t cp, char32_t lo, char32_t hi) {
    return cp >= lo && cp <= hi;
}

// The ideographic space U+3000 counts as a break space. U+00A0 does not, so words joined by it
// stay together.
bool isBreakSpace(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000;
}

// The order in which a character the font of its script lacks looks for another font.
constexpr Script kFallbackChain[] = {Script::Latin, Script::Devanagari, Script::Cjk,
                                     Script::Arabic};

// Characters that draw nothing of their own (controls, joiners, direction marks, variation
// selectors): no font needs a glyph for them.
bool drawsNothing(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || inRange(cp, 0x200B, 0x200F) ||
           inRange(cp, 0x202A, 0x202E) || inRange(cp, 0x2060, 0x206F) ||
           inRange(cp, 0xFE00, 0xFE0F) || cp == 0xFEFF || cp == 0x00AD;
}

std::atomic<std::uint64_t> missingGlyphCount{0};

// UAX #14 break opportunities of a paragraph: brks[i] tells whether a line may end after
// character i (LINEBREAK_ALLOWBREAK).
std::vector<char> lineBreaks(std::u32string_view text) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { init_linebreak(); });
    std::vector<char> brks(text.size(), LINEBREAK_NOBREAK);
    if (!text.empty())
        set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(text.data()), text.size(), nullptr,
                             brks.data());
    return brks;
}

// Bidirectional embedding levels of one line (the paragraph direction from its first strong
// character); all zero when the algorithm fails.
std::vector<FriBidiLevel> bidiLevels(std::u32string_view text) {
    std::vector<FriBidiLevel> levels(text.size(), 0);
    if (text.empty()) return levels;
    const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
    const auto n = static_cast<FriBidiStrIndex>(text.size());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    fribidi_get_bidi_types(chars, n, types.data());
    fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction,
                                            levels.data()) == 0)
        std::fill(levels.begin(), levels.end(), 0);
    return levels;
}

std::vector<TextRun> splitCodePoints(std::u32string_view cps, const GlyphCheck& hasGlyph) {
    // First a script per character; characters of no script are resolved from their neighbours.
    std::vector<std::optional<Script>> scripts(cps.size());
    for (size_t i = 0; i < cps.size(); ++i) {
        auto s = scriptOf(cps[i]);
        if (s && hasGlyph && !hasGlyph(*s, cps[i])) {
            for (Script other : kFallbackChain) {
                if (other != *s && hasGlyph(other, cps[i])) {
                    s = other;
                    break;
                }
            }
        }
        scripts[i] = s;
    }
    std::optional<Script> current;
    for (size_t i = 0; i < cps.size() && !current; ++i) current = scripts[i];
    if (!current) current = Script::Latin;

    std::vector<TextRun> runs;
    for (size_t i = 0; i < cps.size(); ++i) {
        Script s;
        if (scripts[i]) {
            s = *scripts[i];
            current = s;
        } else {
            s = *current;
            if (s != Script::Latin && hasGlyph && !hasGlyph(s, cps[i])) s = Script::Latin;
        }
        if (runs.empty() || runs.back().script != s) runs.push_back({s, {}});
        runs.back().text += encodeUtf8(cps.substr(i, 1));
    }
    return runs;
}

}  // namespace

std::optional<Script> scriptOf(char32_t cp) {
    if (inRange(cp, 0x0900, 0x097F) || inRange(cp, 0xA8E0, 0xA8FF)) return Script::Devanagari;
    if (inRange(cp, 0x0600, 0x06FF) || inRange(cp, 0x0750, 0x077F) || inRange(cp, 0x08A0, 0x08FF) ||
        inRange(cp, 0xFB50, 0xFDFF) || inRange(cp, 0xFE70, 0xFEFF)) {
        // Arabic script (Arabic, Persian, Urdu) with its presentation forms.
        return cp == 0xFEFF ? std::nullopt : std::optional(Script::Arabic);
    }
    if (inRange(cp, 0x2E80, 0x2FDF) ||    // CJK radicals, Kangxi radicals
        inRange(cp, 0x3000, 0x30FF) ||    // CJK punctuation, Hiragana, Katakana
        inRange(cp, 0x3100, 0x312F) ||    // Bopomofo
        inRange(cp, 0x3190, 0x31FF) ||    // Kanbun, strokes, Katakana extensions
        inRange(cp, 0x3400, 0x4DBF) ||    // Han extension A
        inRange(cp, 0x4E00, 0x9FFF) ||    // Han
        inRange(cp, 0xF900, 0xFAFF) ||    // Han compatibility
        inRange(cp, 0xFE30, 0xFE4F) ||    // CJK compatibility forms
        inRange(cp, 0xFF00, 0xFFEF) ||    // fullwidth and halfwidth forms
        inRange(cp, 0x20000, 0x3FFFF)) {  // Han supplementary planes
        return Script::Cjk;
    }
    if (cp < 0x80) {
        bool letter = (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
        return letter ? std::optional(Script::Latin) : std::nullopt;
    }
    if (inRange(cp, 0x00A0, 0x00BF) || cp == 0x00D7 || cp == 0x00F7 ||
        inRange(cp, 0x2000, 0x206F) ||  // general punctuation, ZWJ and ZWNJ among them
        inRange(cp, 0xFE00, 0xFE0F)) {  // variation selectors
        return std::nullopt;
    }
    return Script::Latin;
}

// Each rejected byte yields one U+FFFD and moves on by a single byte, so decoding picks up again
// at the next valid lead byte. A three-byte character cut off after E4 B8 therefore gives two
// replacement characters.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80           ? 1
                  : (b >> 5) == 0x6  ? 2
                  : (b >> 4) == 0xE  ? 3
                  : (b >> 3) == 0x1E ? 4
                                     : 0;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        // The length test must come before the loop, which reads the continuation bytes without
        // checking bounds again. A length of 0 marks a stray continuation byte or an invalid lead
        // byte.
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Reject overlong forms, surrogates and values past U+10FFFF.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // kMin is indexed by sequence length. The bytes C0 AF decode to 0x2F, below the two-byte
        // minimum of 0x80, and are rejected as overlong.
        if (ok && (cp < kMin[len] || inRange(cp, 0xD800, 0xDFFF) || cp > 0x10FFFF)) ok = false;
        if (ok) {
            out.push_back(cp);
            i += len;
        } else {
            out.push_back(0xFFFD);
            ++i;
        }
    }
    return out;
}

// Picks the shortest form by value and does not validate: U+4E2D becomes E4 B8 AD. The reserve is
// a lower bound of one byte per code point.
std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::vector<TextRun> splitRuns(std::string_view utf8, const GlyphCheck& hasGlyph) {
    return splitCodePoints(decodeUtf8(utf8), hasGlyph);
}

// Reads the family stored by the current layout, so glyph checks and measuring agree on the font.
TTF_Font* TextLayout::fontFor(Script script, int sizePx, bool bold) {
    return fonts_.font(script, sizePx, bold, family_);
}

TextLine TextLayout::measureLine(std::u32string_view text, int sizePx, bool bold) {
    GlyphCheck hasGlyph = [&](Script s, char32_t cp) {
        TTF_Font* f = fontFor(s, sizePx, bold);
        return f && TTF_GlyphIsProvided32(f, cp) != 0;
    };
    TextLine line;
    int lineSkip = 0;
    auto addMetrics = [&](TTF_Font* f) {
        line.ascent = std::max(line.ascent, TTF_FontAscent(f));
        line.descent = std::max(line.descent, -TTF_FontDescent(f));
        lineSkip = std::max(lineSkip, TTF_FontLineSkip(f));
    };
    // Runs of one script and one bidirectional level each, in logical order.
    struct LevelRun {
        TextRun run;
        FriBidiLevel level;
    };
    std::vector<LevelRun> logical;
    const std::vector<FriBidiLevel> levels = bidiLevels(text);
    for (size_t start = 0; start < text.size();) {
        size_t end = start + 1;
        while (end < text.size() && levels[end] == levels[start]) ++end;
        for (auto& run : splitCodePoints(text.substr(start, end - start), hasGlyph)) {
            // Digits and Latin inside a right-to-left name read left to right, in the Latin font.
            if (levels[start] % 2 == 0 && run.script == Script::Arabic) run.script = Script::Latin;
            logical.push_back({std::move(run), levels[start]});
        }
        start = end;
    }
    // Visual order (rule L2): from the highest level down to the lowest odd one, every
    // sequence of runs at that level or higher is reversed. Each right-to-left run is shaped by
    // HarfBuzz in its own direction.
    int highest = 0, lowestOdd = 1000;
    for (const auto& r : logical) {
        highest = std::max(highest, static_cast<int>(r.level));
        if (r.level % 2) lowestOdd = std::min(lowestOdd, static_cast<int>(r.level));
    }
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (size_t i = 0; i < logical.size();) {
            if (logical[i].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < logical.size() && logical[j].level >= level) ++j;
            std::reverse(logical.begin() + static_cast<std::ptrdiff_t>(i),
                         logical.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
    for (auto& [run, level] : logical) {
        TTF_Font* f = fontFor(run.script, sizePx, bold);
        if (!f) continue;
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, run.text.c_str(), &w, &h) != 0) w = 0;
        line.runs.push_back({std::move(run), f, line.width, w});
        line.width += w;
        addMetrics(f);
    }
    if (line.runs.empty())
        if (TTF_Font* f = fontFor(Script::Latin, sizePx, bold)) addMetrics(f);
    // Keep the font's line gap as part of the line so stacked lines use its spacing.
    line.descent = std::max(line.descent, lineSkip - line.ascent);
    return line;
}

TextBlock TextLayout::layout(std::string_view utf8, int sizePx, bool bold, int wrapWidthPx,
                             const std::string& family) {
    family_ = family;
    TextBlock block;
    std::u32string all = decodeUtf8(utf8);
    std::erase(all, U'\r');
    countMissing(all, sizePx, bold);
    std::u32string_view rest = all;
    auto addLine = [&](std::u32string_view text) {
        block.lines.push_back(measureLine(text, sizePx, bold));
    };
    while (true) {
        size_t nl = rest.find(U'\n');
        std::u32string_view para = rest.substr(0, nl);
        if (wrapWidthPx <= 0 || para.empty()) {
            addLine(para);
        } else {
            // Greedy: extend the line one unbreakable piece at a time while it fits; the pieces
            // end where UAX #14 allows a break (between Chinese characters, at spaces, never
            // inside a Devanagari cluster).
            const std::vector<char> brks = lineBreaks(para);
            size_t lineStart = 0, fitEnd = 0;
            TextLine fitted;
            size_t i = 0;
            while (i < para.size()) {
                size_t j = i + 1;
                while (j < para.size() && brks[j - 1] != LINEBREAK_ALLOWBREAK) ++j;
                std::u32string_view candidate = para.substr(lineStart, j - lineStart);
                while (!candidate.empty() && isBreakSpace(candidate.back()))
                    candidate.remove_suffix(1);
                TextLine measured = measureLine(candidate, sizePx, bold);
                if (measured.width > wrapWidthPx && fitEnd > lineStart) {
                    block.lines.push_back(std::move(fitted));
                    lineStart = i;
                    candidate = para.substr(i, j - i);
                    while (!candidate.empty() && isBreakSpace(candidate.back()))
                        candidate.remove_suffix(1);
                    measured = measureLine(candidate, sizePx, bold);
                }
                fitted = std::move(measured);
                fitEnd = j;
                i = j;
            }
            block.lines.push_back(std::move(fitted));
        }
        if (nl == std::u32string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }

    int y = 0;
    for (auto& line : block.lines) {
        line.y = y;
        y += line.ascent + line.descent;
        block.width = std::max(block.width, line.width);
    }
    block.height = y;
    return block;
}

void TextLayout::countMissing(std::u32string_view text, int sizePx, bool bold) {
    int missing = 0;
    char32_t first = 0;
    for (char32_t cp : text) {
        if (drawsNothing(cp)) continue;
        bool found = false;
        for (Script s : kFallbackChain) {
            TTF_Font* f = fontFor(s, sizePx, bold);
            if ((found = f && TTF_GlyphIsProvided32(f, cp) != 0)) break;
        }
        if (!found && missing++ == 0) first = cp;
    }
    if (missing == 0) return;
    missingGlyphCount += static_cast<std::uint64_t>(missing);
    log().warn("text \"{}\": {} character(s) no font draws, the first U+{:04X}", encodeUtf8(text),
               missing, static_cast<uint32_t>(first));
}

std::uint64_t TextLayout::missingGlyphs() {
    return missingGlyphCount.load();
}

// Draws each run separately and merges it into a transparent surface, using the positions found
// during layout.
SDL_Surface* TextLayout::render(const TextBlock& block, SDL_Color color, TextAlign align) {
    if (block.width <= 0 || block.height <= 0) return nullptr;
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, block.width, block.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, 0);
    // With full alpha in the colour, the alpha of the rendered glyphs is pure coverage. The
    // caller's own alpha is not applied here.
    color.a = 255;
    for (const auto& line : block.lines) {
        int lineX = align == TextAlign::Left     ? 0
                    : align == TextAlign::Center ? (block.width - line.width) / 2
                                                 : block.width - line.width;
        for (const auto& placed : line.runs) {
            SDL_Surface* glyphs =
                TTF_RenderUTF8_Blended(placed.font, placed.run.text.c_str(), color);
            if (!glyphs) continue;  // a run of zero width, e.g. only a joiner
            // `src` may be the glyph surface itself, which is why it is freed separately below
            // only when a conversion made a new one.
            SDL_Surface* src = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                                   ? glyphs
                                   : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
            if (src) {
                int ox = lineX + placed.x;
                // Puts all runs on one baseline: with a line ascent of 20, a font of ascent 16
                // starts 4 pixels lower.
                int oy = line.y + line.ascent - TTF_FontAscent(placed.font);
                // Runs may overlap by a pixel or two of overhang, so coverage is merged rather
                // than copied; every pixel has the same colour, only alpha differs.
                for (int sy = 0; sy < src->h; ++sy) {
                    int dy = oy + sy;
                    // Glyph surfaces can reach past the measured block, so rows and columns
                    // outside it are skipped.
                    if (dy < 0 || dy >= out->h) continue;
                    // The pitch is in bytes and may include padding, so the row is found through a
                    // byte pointer before the cast.
                    auto* srow = reinterpret_cast<const Uint32*>(
                        static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
                    auto* drow = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) +
                                                           dy * out->pitch);
                    for (int sx = 0; sx < src->w; ++sx) {
                        int dx = ox + sx;
                        if (dx < 0 || dx >= out->w) continue;
                        Uint32 sa = srow[sx] >> 24;
                        if (sa == 0) continue;
                        Uint32 da = drow[dx] >> 24;
                        // Combines the coverages without passing 255: 128 over 128 gives 128 + 128
                        // * 127 / 255 = 191.
                        Uint32 a = sa + da * (255 - sa) / 255;
                        drow[dx] = (a << 24) | (srow[sx] & 0x00FFFFFF);
                    }
                }
                if (src != glyphs) SDL_FreeSurface(src);
            }
            SDL_FreeSurface(glyphs);
        }
    }
    return out;
}

}  // namespace engine
