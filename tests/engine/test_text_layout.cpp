// Text layout over the font chain: right-to-left names ordered by the bidirectional algorithm
// inside left-to-right text, lines broken where UAX #14 allows, and characters that no font
// draws counted.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"

namespace engine {
namespace {

class TextLayoutTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        fonts = FontLibrary::create(error);
        ASSERT_TRUE(fonts) << error;
        layout = std::make_unique<TextLayout>(*fonts);
    }
    // The runs of a one-line layout, left to right on the line.
    std::vector<TextRun> visualRuns(const std::string& text) {
        const TextBlock block = layout->layout(text, 40, false, 0);
        EXPECT_EQ(block.lines.size(), 1u);
        std::vector<TextRun> runs;
        int x = 0;
        for (const auto& placed : block.lines.at(0).runs) {
            EXPECT_EQ(placed.x, x) << placed.run.text;
            x += placed.width;
            runs.push_back(placed.run);
        }
        return runs;
    }
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<TextLayout> layout;
};

TEST_F(TextLayoutTest, PersianNamesAreDrawnWithTheArabicFontAndNoBox) {
    EXPECT_EQ(fonts->face(Script::Arabic, false).family, "Noto Sans Arabic");
    const auto before = TextLayout::missingGlyphs();
    const auto runs = visualRuns("Mrs محمدی");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (TextRun{Script::Latin, "Mrs "}));
    EXPECT_EQ(runs[1], (TextRun{Script::Arabic, "محمدی"}));
    EXPECT_EQ(TextLayout::missingGlyphs(), before);
}

TEST_F(TextLayoutTest, RightToLeftRunsAreOrderedByTheBidirectionalAlgorithm) {
    // In a left-to-right line, the right-to-left span "محمدی 12 رضایی" reads from the right: its
    // last word comes first on the line, the number keeps its own left-to-right order.
    const auto runs = visualRuns("Mrs محمدی 12 رضایی");
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0], (TextRun{Script::Latin, "Mrs "}));
    EXPECT_EQ(runs[1], (TextRun{Script::Arabic, " رضایی"}));
    EXPECT_EQ(runs[2], (TextRun{Script::Latin, "12"}));
    EXPECT_EQ(runs[3], (TextRun{Script::Arabic, "محمدی "}));
    // Left-to-right text keeps its order.
    const auto plain = visualRuns("Hello 你好");
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].text, "Hello ");
}

std::string lineText(const TextLine& line) {
    std::string out;
    for (const auto& placed : line.runs) out += placed.run.text;
    return out;
}

TEST_F(TextLayoutTest, LinesBreakWhereTheLanguageAllows) {
    // Chinese wraps between characters, never before a closing mark.
    const TextBlock chinese = layout->layout("你好世界。你好世界。你好世界。", 40, false, 130);
    ASSERT_GE(chinese.lines.size(), 3u);
    for (const auto& line : chinese.lines) {
        EXPECT_LE(line.width, 130);
        EXPECT_NE(lineText(line).rfind("。", 0), 0u) << lineText(line);
    }
    // Hindi breaks at spaces only: every line is made of whole words, so no cluster is split.
    const std::string hindi = "सितारे जमा करें और पैक खोलें";
    const TextBlock block = layout->layout(hindi, 40, false, 200);
    ASSERT_GE(block.lines.size(), 2u);
    std::string joined;
    for (const auto& line : block.lines) {
        std::string text = lineText(line);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        ASSERT_FALSE(text.empty());
        EXPECT_NE(hindi.find(text), std::string::npos) << text;
        // A line never starts with a vowel sign or virama (U+093E..U+094D).
        const std::u32string cps = decodeUtf8(text);
        EXPECT_FALSE(cps.front() >= 0x093E && cps.front() <= 0x094D) << text;
        joined += (joined.empty() ? "" : " ") + text;
    }
    EXPECT_EQ(joined, hindi);
}

TEST_F(TextLayoutTest, CharactersNoFontDrawsAreCounted) {
    const auto before = TextLayout::missingGlyphs();
    layout->layout("Latin, हिन्दी, 中文, فارسی\u200D", 40, false, 0);
    EXPECT_EQ(TextLayout::missingGlyphs(), before);  // a joiner draws nothing: not missing
    // Thai and a private-use character are in no font of the chain.
    layout->layout("ก and \uE000", 40, false, 0);
    EXPECT_EQ(TextLayout::missingGlyphs(), before + 2);
}

}  // namespace
}  // namespace engine
