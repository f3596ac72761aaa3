/*
 * Checks rich text from markup to laid-out glyphs. SetText and ParseRichText are given tags,
 * format arguments and broken bytes, then CurrentLayout is measured in a box of known size. The
 * last test asks Fonts directly which face supplies a letter.
 */
#include "engine/ui/Text.h"

#include "InterfaceTest.h"

namespace greenhold {
namespace {

using TextTest = InterfaceTest;

TEST_F(TextTest, ReadsTagsAndShowsWhatIsNoTag) {
    Text& text = Show("Text: {}").Require<Text>();
    // In the last case \xFF, the \xC3 cut off by z, and the unfinished \xE2\x82 each become one
    // U+FFFD, while z survives.
    const std::pair<std::string, std::string> cases[] = {
        {"<color=#17CB19>¡Sí</color> €5 😀", "¡Sí €5 😀"},
        {"a<br>b</size></color>", "a\nb"},
        {"<sprite name=star>1 < 2 <b> <color=nonsense>", "1 < 2 <b> <color=nonsense>"},
        {"<size=0><size=", "<size=0><size="},
        {"\xFF\xC3z\xE2\x82", "\uFFFD\uFFFDz\uFFFD"},
    };
    for (const auto& [source, plain] : cases) {
        text.SetText(source);
        EXPECT_EQ(text.PlainText(), plain);
    }
    text.SetText("{1}/{0}", 20, 3);
    EXPECT_EQ(text.GetText(), "3/20");
}

TEST_F(TextTest, OverlappingTagsEndOneByOne) {
    // The second argument is the size outside any size tag, so b falls back to 40 but keeps its
    // red.
    const auto characters = ParseRichText("<size=\"64\"><color=#FF0000>a</size>b</color>c", 40);
    ASSERT_EQ(characters.size(), 3u);
    EXPECT_EQ(characters[0].Size, 64);
    EXPECT_EQ(characters[1].Size, 40);
    EXPECT_EQ(characters[1].Tint, (Colour{1, 0, 0, 1}));
    EXPECT_FALSE(characters[2].Tint);
}

TEST_F(TextTest, WrapsBeforeItShrinksAndNeverOverflows) {
    Text& text = Show("{Rect: {size: [220, 100]}, Text: {size: 40, align: top-left}}").Require<Text>();
    text.SetText("Water tower");
    EXPECT_EQ(text.CurrentLayout().Scale, 1);
    EXPECT_EQ(text.CurrentLayout().Pens[6].x, 0);
    // Pen 6 is the t of "tower", one line down: 48 is 1.2 times the size of 40.
    EXPECT_FLOAT_EQ(text.CurrentLayout().Pens[0].y - text.CurrentLayout().Pens[6].y, 48);

    for (const char* words : {"Electroencefalografista", "a b c\n\nd e f\ng", "Recompensa por volver al refugio hoy"}) {
        text.SetText(words);
        const TextLayout& layout = text.CurrentLayout();
        EXPECT_LT(layout.Scale, 1) << words;
        EXPECT_LE(layout.Extent.x, 220.1f) << words;
        EXPECT_LE(layout.Extent.y, 100.1f) << words;
        EXPECT_EQ(std::ssize(layout.Pens), text.CharacterCount());
    }
}

TEST_F(TextTest, TakesAMissingLetterFromTheFallback) {
    Fonts& fonts = Global<Fonts>();
    const Glyph& foreign = fonts.Find(U'Ж', FontWeight::Black);
    EXPECT_NE(foreign.Face, fonts.Find(U'ñ', FontWeight::Black).Face);
    // Glyph index 0 is a font's missing-glyph box.
    EXPECT_NE(foreign.Index, 0u);
}

} // namespace
} // namespace greenhold
