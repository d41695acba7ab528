/*
 * Checks how text and pictures reach the renderer: UTF-8 decoding, glyph measures, the font atlas
 * that fills as glyphs are shown, and PNG reading and writing. GetGlyph gives a glyph's place and
 * measures, while DrawnGlyph also puts its texels into the atlas, so the tests call them in that
 * order to tell the two apart. Atlas and picture rows both run bottom first, which is why the
 * comparisons with stb_truetype flip y. Failures are counted through the log the fixture collects.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <stb_truetype.h>

#include "render/Font.h"
#include "render/ImageIO.h"
#include "tests/support/SceneFixture.h"

namespace {

class FontAndImageTest : public SceneFixture {};

TEST(FontCodepoints, DecodesUtf8AndReplacesBrokenBytes) {
    struct Case {
        const char* text;
        std::vector<int> expected;
    };
    // A broken sequence gives one replacement for the bytes it had used: E2 80 followed by x
    // yields a single FFFD, then x decoded on its own. The last literal is split because a is a
    // hex digit and would otherwise be read as part of the escape.
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},          // été
        {"\xE2\x80\xA6", {0x2026}},                          // …
        {"\xF0\x9F\x8E\xAF", {0x1F3AF}},                     // 4-byte
        {"\xC3", {0xFFFD}},                                  // cut short at the end
        {"\xE2\x80x", {0xFFFD, 'x'}},                        // cut short before an ASCII byte
        {"\xFF" "a", {0xFFFD, 'a'}},                         // never valid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string_view s(c.text);
        std::vector<int> got;
        // NextCodepoint moves i forward itself, so it has to use up at least one byte even on
        // broken input, or this loop would not end.
        for (size_t i = 0; i < s.size();) got.push_back(Font::NextCodepoint(s, i));
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(FontAndImageTest, DefaultFontMeasuresTextAndLacksNothingCommon) {
    std::shared_ptr<Font> font = Font::Default();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font, Font::Default());  // loaded once
    EXPECT_GT(font->MeasureWidth("WWW", 20), font->MeasureWidth("iii", 20));
    // The width of several lines is that of the widest one, here the second, not their sum.
    EXPECT_FLOAT_EQ(font->MeasureWidth("ab\nabcd", 20), font->MeasureWidth("abcd", 20));
    EXPECT_NEAR(font->MeasureWidth("abc", 40), 2.0f * font->MeasureWidth("abc", 20), 1e-3f);
    for (int cp : {int('0'), int('$'), 0xE9, 0x2026, 0x20AC}) EXPECT_EQ(font->GetGlyph(cp).codepoint, cp);
    EXPECT_EQ(font->GetGlyph(0x4E2D).codepoint, '?');  // not in the atlas
    EXPECT_GT(font->LineHeight(20), font->Ascent(20));
}

// A glyph drawn into the atlas on first use lands where packing the whole
// atlas at once puts it, with the same measures and the same texels, so
// text looks as it did when every glyph was drawn at load.
TEST_F(FontAndImageTest, GlyphsDrawnOnFirstUseMatchTheWholeAtlasPackedAtOnce) {
    std::shared_ptr<Font> base = Font::Default();
    ASSERT_NE(base, nullptr);
    std::ifstream in(base->path(), std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Half-open ranges: {32, 127} is the 95 codepoints 32 to 126. Placement depends on the whole
    // set packed together, so a change to the font's own ranges must be made here too.
    const int ranges[][2] = {{32, 127}, {160, 256}, {0x2010, 0x2028}, {0x20AC, 0x20AD}, {0x2190, 0x2194},
                             {0x2605, 0x2606}, {0x2713, 0x2714}, {0xFFFD, 0xFFFE}};
    for (float bake : {12.0f, 48.0f, 96.0f}) {
        SCOPED_TRACE(bake);
        std::shared_ptr<Font> font = Font::Load(base->path(), bake);
        ASSERT_NE(font, nullptr);
        const int W = font->atlas().width, H = font->atlas().height;
        std::vector<std::vector<stbtt_packedchar>> packed;
        std::vector<stbtt_pack_range> packRanges;
        for (auto& r : ranges) packed.emplace_back(r[1] - r[0]);
        for (size_t k = 0; k < packed.size(); ++k) {
            stbtt_pack_range pr{};
            pr.font_size = bake;
            pr.first_unicode_codepoint_in_range = ranges[k][0];
            pr.num_chars = ranges[k][1] - ranges[k][0];
            // stb_truetype writes its results through this pointer, so the inner vectors must keep
            // their size until packing is done.
            pr.chardata_for_range = packed[k].data();
            packRanges.push_back(pr);
        }
        std::vector<unsigned char> alpha(static_cast<size_t>(W) * H, 0);
        stbtt_pack_context pc;
        // Stride 0 means rows without gaps; the padding of 2 texels shifts every box, so it has to
        // agree with the font's.
        ASSERT_TRUE(stbtt_PackBegin(&pc, alpha.data(), W, H, 0, 2, nullptr));
        ASSERT_TRUE(stbtt_PackFontRanges(&pc, ttf.data(), 0, packRanges.data(), static_cast<int>(packRanges.size())));
        stbtt_PackEnd(&pc);

        const uint32_t before = font->atlas().version;
        int compared = 0;
        for (size_t k = 0; k < packed.size(); ++k)
            for (int i = 0; i < packRanges[k].num_chars; ++i) {
                const int cp = ranges[k][0] + i;
                const Font::Glyph& g = font->GetGlyph(cp);
                if (g.codepoint != cp) continue;  // not in the font
                const stbtt_packedchar& p = packed[k][i];
                // Packed boxes count y downwards from the top, glyphs upwards from the bottom, so
                // top and bottom swap: with H 256, y0 64 becomes v1 0.75. The offsets change sign
                // likewise, a yoff of -20 giving y1 20.
                EXPECT_EQ(g.u0, p.x0 / float(W)) << cp;
                EXPECT_EQ(g.v1, 1.0f - p.y0 / float(H)) << cp;
                EXPECT_EQ(g.u1, p.x1 / float(W)) << cp;
                EXPECT_EQ(g.v0, 1.0f - p.y1 / float(H)) << cp;
                EXPECT_EQ(g.x0, p.xoff) << cp;
                EXPECT_EQ(g.x1, p.xoff2) << cp;
                EXPECT_EQ(g.y0, -p.yoff2) << cp;
                EXPECT_EQ(g.y1, -p.yoff) << cp;
                EXPECT_EQ(g.advance, p.xadvance) << cp;
                // Needed for the texel comparison below, as GetGlyph alone leaves the atlas blank
                // there.
                font->DrawnGlyph(cp);
                ++compared;
            }
        // The ranges hold 223 codepoints, so at most 22 may be skipped as absent from the font.
        EXPECT_GT(compared, 200);
        EXPECT_NE(font->atlas().version, before);  // the renderer uploads the drawn glyphs
        int differing = 0;
        // Compares the whole atlas, gaps included, so a texel drawn outside its glyph's box counts
        // too.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                differing += font->atlas().pixels[(static_cast<size_t>(H - 1 - y) * W + x) * 4 + 3] !=
                             alpha[static_cast<size_t>(y) * W + x];
        EXPECT_EQ(differing, 0);
    }
}

// A glyph is drawn into the atlas when text first shows it, not before;
// a codepoint the atlas lacks shows its '?'.
TEST_F(FontAndImageTest, OnlyShownGlyphsAreDrawnIntoTheAtlas) {
    // A font of its own, since the shared default may already hold drawn glyphs.
    std::shared_ptr<Font> font = Font::Load(Font::Default()->path(), 30.0f);
    ASSERT_NE(font, nullptr);
    const Texture2D& atlas = font->atlas();
    auto texels = [&](const Font::Glyph& g) {
        int lit = 0;
        for (int y = int(g.v0 * atlas.height); y < int(g.v1 * atlas.height); ++y)
            for (int x = int(g.u0 * atlas.width); x < int(g.u1 * atlas.width); ++x)
                lit += atlas.pixels[(static_cast<size_t>(y) * atlas.width + x) * 4 + 3] > 0;
        return lit;
    };
    EXPECT_EQ(texels(font->GetGlyph('W')), 0);
    EXPECT_GT(texels(font->DrawnGlyph('W')), 20);
    EXPECT_EQ(texels(font->GetGlyph('Q')), 0);
    EXPECT_EQ(font->DrawnGlyph(0x4E2D).codepoint, '?');
    // GetGlyph draws nothing, so these texels come from the fallback drawn just before.
    EXPECT_GT(texels(font->GetGlyph('?')), 10);
}

TEST_F(FontAndImageTest, BadFontFilesGiveNullAndOneLogLine) {
    const std::string junk = testing::TempDir() + "fw_junk.ttf";
    std::ofstream(junk) << "this is not a font";
    for (const std::string& path : {junk, testing::TempDir() + "fw_missing.ttf"}) {
        log->lines.clear();
        EXPECT_EQ(Font::Load(path), nullptr);
        EXPECT_EQ(log->lines.size(), 1u);
    }
}

TEST_F(FontAndImageTest, PngRoundTripKeepsRowsBottomFirst) {
    ImageData img;
    img.width = 3;
    img.height = 2;
    img.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,   // bottom row
                  9, 9, 9, 255, 99, 99, 99, 128, 200, 10, 10, 255};  // top row
    const std::string path = testing::TempDir() + "fw_round.png";
    ASSERT_TRUE(ImageIO::WritePng(path, img));
    ImageData back = ImageIO::ReadPng(path);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, img.pixels);

    // Cleared so that the count of three below is one line for each failure that follows.
    log->lines.clear();
    EXPECT_TRUE(ImageIO::ReadPng(testing::TempDir() + "fw_none.png").empty());
    ImageData broken;
    broken.width = 4;
    broken.height = 4;  // no pixels
    EXPECT_FALSE(ImageIO::WritePng(path, broken));
    EXPECT_FALSE(ImageIO::WritePng("/nonexistent-dir/x.png", img));
    EXPECT_EQ(log->lines.size(), 3u);
}

}  // namespace
