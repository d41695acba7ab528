/*
 * Checks text decoding, font measuring and loading, and PNG reading and writing, with failure
 * paths beside the good ones. Failed loads and writes come back as null, false or an empty image
 * plus one log line each, so the tests clear the fixture's log and then count its lines.
 */
#include <gtest/gtest.h>

#include <fstream>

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
    // C3 A9 decodes as (0x03 << 6) | 0x29 = 0xE9. A sequence cut short gives one 0xFFFD for all
    // its bytes, and the byte that broke it is decoded afresh. The last literal is split because
    // 'a' is a hex digit and would extend the escape.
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
        // NextCodepoint moves i forward itself and must do so even on bad input, or this loop
        // would not end.
        for (size_t i = 0; i < s.size();) got.push_back(Font::NextCodepoint(s, i));
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(FontAndImageTest, DefaultFontMeasuresTextAndLacksNothingCommon) {
    std::shared_ptr<Font> font = Font::Default();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font, Font::Default());  // loaded once
    EXPECT_GT(font->MeasureWidth("WWW", 20), font->MeasureWidth("iii", 20));
    // A text of several lines is as wide as its widest line.
    EXPECT_FLOAT_EQ(font->MeasureWidth("ab\nabcd", 20), font->MeasureWidth("abcd", 20));
    EXPECT_NEAR(font->MeasureWidth("abc", 40), 2.0f * font->MeasureWidth("abc", 20), 1e-3f);
    // A missing glyph comes back as '?', so reading the codepoint back shows that the glyph is
    // really there.
    for (int cp : {int('0'), int('$'), 0xE9, 0x2026, 0x20AC}) EXPECT_EQ(font->GetGlyph(cp).codepoint, cp);
    EXPECT_EQ(font->GetGlyph(0x4E2D).codepoint, '?');  // not in the atlas
    EXPECT_GT(font->LineHeight(20), font->Ascent(20));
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

    log->lines.clear();
    EXPECT_TRUE(ImageIO::ReadPng(testing::TempDir() + "fw_none.png").empty());
    ImageData broken;
    broken.width = 4;
    broken.height = 4;  // no pixels
    EXPECT_FALSE(ImageIO::WritePng(path, broken));
    EXPECT_FALSE(ImageIO::WritePng("/nonexistent-dir/x.png", img));
    // One line each for the missing file, the image without pixels and the folder that does not
    // exist.
    EXPECT_EQ(log->lines.size(), 3u);
}

}  // namespace
