// SPDX-License-Identifier: MIT
#include "gfx/GLError.h"
#include "GfxTestSupport.h"

#include "text/StringTexture.h"
#include "gfx/TextCanvas.h"
#include "platform/TextRasterizer.h"

#include <functional>

namespace {

// Checks how StringTexture turns styled text into a GL rectangle texture and how ComposeTextCanvas
// mixes the pixels. The texture is built late: a change deletes it, and the next draw or
// genTexture makes a new one, which texturesMade counts. Some tests follow that cycle; others read
// the texture back through Uploaded and compare it with premultiplied colours worked out by hand.
// The first test needs a program without a GL context, so it must stay ahead of the fixture's
// tests.
const TextAttributes kHelvetica24{"Helvetica", 24};
const RGBAColor kClearColor{0, 0, 0, 0};

int LineHeight(const TextAttributes& attributes)
{
    return RasterFontLineHeight(FindRasterFont(attributes.fontName.c_str(), int(attributes.fontSize)));
}

// Runs before any GL context exists in this program.
TEST(StringTextureWithoutContext, LogsEachAttemptAndDrawsNothing)
{
    StringTexture texture("12", kHelvetica24);
    // Two attempts, because a failure is not remembered: the second draw tries again and logs
    // again.
    for (int attempt = 0; attempt < 2; attempt++) {
        testing::internal::CaptureStderr();
        texture.drawAtPoint(0, 0);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log, "StringTexture -genTexture: Failure to get current OpenGL context\n");
        EXPECT_EQ(texture.texName(), 0u);
    }
    EXPECT_EQ(texture.texturesMade(), 0u);
}

// The codes U+F700 to U+F8FF are dropped, both ends included, and their neighbours and the
// accented letter stay. The input literal is split before b and c because a \x escape swallows all
// hex digits that follow, and those two letters are hex digits.
TEST(StringTextureText, DropsOnlyFunctionKeyCodes)
{
    // U+F700 (up arrow key), U+F8FF, and U+F6FF / U+F900 just outside the range.
    StringTexture texture("a\xEF\x9C\x80"
                          "b\xEF\xA3\xBF"
                          "c\xEF\x9B\xBF\xEF\xA4\x80\xC3\xA9",
                          kHelvetica24);
    EXPECT_EQ(texture.string().text, "abc\xEF\x9B\xBF\xEF\xA4\x80\xC3\xA9");
}

class StringTextureGL : public GLSuite {};

TEST_F(StringTextureGL, DynamicFrameHugsTheTextStaticFrameKeepsItsSize)
{
    // Without a font the measured sizes below would mean nothing, so the test stops here.
    ASSERT_NE(FindRasterFont("Helvetica", 24), nullptr) << "no font found for Helvetica";
    int textWidth = 0;
    int textHeight = 0;
    MeasureRasterText(FindRasterFont("Helvetica", 24), "12", &textWidth, &textHeight);
    EXPECT_GT(textWidth, 10);
    EXPECT_GE(textHeight, 24);

    StringTexture texture("12", kHelvetica24);
    // The stored size stays 0 until a texture is built, while frameSize works from the text: its
    // measure plus 8 across and 4 down for the margins.
    EXPECT_EQ(texture.storedFrameSize(), (FloatSize{0, 0}));
    EXPECT_EQ(texture.frameSize(), (FloatSize{float(textWidth + 8), float(textHeight + 4)}));
    texture.drawAtPoint(0, 0);
    EXPECT_EQ(texture.texSize(), texture.frameSize());

    texture.useStaticFrame(FloatSize{100, 20});
    // The longer text must not widen a static frame; the texture read back is still 100 x 20.
    texture.setString("a much longer text than fits the box", kHelvetica24);
    EXPECT_EQ(texture.frameSize(), (FloatSize{100, 20}));
    texture.drawAtPoint(0, 0);
    int width = 0;
    int height = 0;
    ReadTexture(GL_TEXTURE_RECTANGLE_ARB, texture.texName(), GL_RGBA, &width, &height);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 20);

    texture.setString("12", kHelvetica24);
    // Switching back drops the fixed 100 x 20 and measures the current text again, so the first
    // size returns.
    texture.useDynamicFrame();
    EXPECT_EQ(texture.frameSize(), (FloatSize{float(textWidth + 8), float(textHeight + 4)}));

    // On a frame that is already dynamic nothing changes and the texture stays.
    texture.drawAtPoint(0, 0);
    GLuint made = texture.texName();
    texture.useDynamicFrame();
    EXPECT_EQ(texture.texName(), made);
    EXPECT_EQ(GLTakeError(), GLenum(GL_NO_ERROR));
}

TEST_F(StringTextureGL, EveryChangeDropsTheTextureAndOnlyTheNextDrawRebuildsIt)
{
    struct Change {
        // Every change is applied to a new texture object, so none can hide behind another.
        // Setting the same text again counts as a change too: it is not compared with the old one.
        const char* what;
        std::function<void(StringTexture&)> apply;
    } changes[] = {
        {"text", [](StringTexture& t) { t.setString("34", kHelvetica24); }},
        {"same text again", [](StringTexture& t) { t.setString(t.string()); }},
        {"text colour",
         [](StringTexture& t) {
             t.setTextColor(RGBAColor{1, 0, 0, 1});
         }},
        {"box colour",
         [](StringTexture& t) {
             t.setBoxColor(RGBAColor{0, 0, 1, 0.5f});
         }},
        {"border colour",
         [](StringTexture& t) {
             t.setBorderColor(RGBAColor{0, 1, 0, 1});
         }},
        {"margins",
         [](StringTexture& t) {
             t.setMargins(FloatSize{6, 3});
         }},
        {"static frame",
         [](StringTexture& t) {
             t.useStaticFrame(FloatSize{50, 30});
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        StringTexture texture("12", kHelvetica24);
        texture.drawAtPoint(0, 0);
        texture.drawAtPoint(5, 5);
        // Where the text is drawn is not part of the texture, so draws at two points share one.
        EXPECT_EQ(texture.texturesMade(), 1u);
        GLuint first = texture.texName();
        EXPECT_TRUE(glIsTexture(first));
        change.apply(texture);
        EXPECT_EQ(texture.texName(), 0u);
        // The old texture must be gone from GL right after the change, not just when the next draw
        // replaces it.
        EXPECT_FALSE(glIsTexture(first));
        texture.drawAtPoint(0, 0);
        texture.drawAtPoint(0, 0);
        // The rebuild is shown by the count, not by a new name, since GL may give the freed name
        // out again.
        EXPECT_EQ(texture.texturesMade(), 2u);
        EXPECT_NE(texture.texName(), 0u);
    }
    // Destruction deletes the texture.
    GLuint name = 0;
    {
        // The inner block ends this object's life while its name is kept outside, so GL can be
        // asked about it afterwards.
        StringTexture texture("12", kHelvetica24);
        texture.genTexture();
        name = texture.texName();
        EXPECT_TRUE(glIsTexture(name));
    }
    EXPECT_FALSE(glIsTexture(name));
}

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    // Row 0 is the top of the box and a pixel takes four bytes. There is no range check, so x and
    // y must lie inside the canvas.
    const unsigned char* At(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

// Builds the texture without drawing it and reads it back from GL, so the upload is tested along
// with the composing.
Canvas Uploaded(StringTexture& texture)
{
    texture.genTexture();
    Canvas canvas;
    canvas.rgba = ReadTexture(GL_TEXTURE_RECTANGLE_ARB, texture.texName(), GL_RGBA, &canvas.width, &canvas.height);
    return canvas;
}

void ExpectPixel(const Canvas& canvas, int x, int y, std::array<int, 4> expected)
{
    // Each channel may be off by 1, which leaves room for rounding when colours are mixed and
    // stored as bytes.
    const unsigned char* p = canvas.At(x, y);
    for (int c = 0; c < 4; c++)
        EXPECT_NEAR(p[c], expected[c], 1) << "pixel (" << x << ", " << y << ") channel " << c;
}

TEST_F(StringTextureGL, ClearBoxAndBorderLeaveOnlyTheGlyphsInPremultipliedTextColour)
{
    // Half-transparent orange: a fully covered pixel is (128, 64, 0, 128).
    StringTexture texture("T", kHelvetica24, RGBAColor{1, 0.5f, 0, 0.5f}, RGBAColor{1, 1, 1, 0}, RGBAColor{1, 1, 1, 0});
    Canvas canvas = Uploaded(texture);
    // Wider than the two margins of 4, so there is a glyph to look at.
    ASSERT_GT(canvas.width, 8);
    int maxAlpha = 0;
    long topHalf = 0;
    long bottomHalf = 0;
    for (int y = 0; y < canvas.height; y++)
        for (int x = 0; x < canvas.width; x++) {
            const unsigned char* p = canvas.At(x, y);
            // In premultiplied form no channel exceeds alpha, so a pixel with alpha 0 must be
            // entirely 0.
            if (p[3] == 0) {
                ASSERT_EQ(p[0] + p[1] + p[2], 0) << x << "," << y;
                continue;
            }
            // At any coverage the text colour (1, 0.5, 0) keeps red equal to alpha, green at half
            // of it and blue at 0, so smoothed edge pixels can be checked too.
            ASSERT_NEAR(p[0], p[3], 1);
            ASSERT_NEAR(p[1], p[3] / 2, 1);
            ASSERT_EQ(p[2], 0);
            ASSERT_GE(x, 4); // the left margin stays clear
            maxAlpha = std::max(maxAlpha, int(p[3]));
            (y < canvas.height / 2 ? topHalf : bottomHalf) += p[3];
        }
    // At least one pixel is fully covered: alpha 0.5 x 255 is about 128.
    EXPECT_NEAR(maxAlpha, 128, 1);
    // The T's bar is at the top: the first row is the top edge of the box.
    EXPECT_GT(topHalf, bottomHalf);
}

TEST_F(StringTextureGL, BoxThenBorderLandPremultipliedWhereTheyShould)
{
    // Empty text: a box of 2 x margin width by line height + 2 x margin height.
    StringTexture texture("", kHelvetica24, RGBAColor{1, 1, 1, 1}, RGBAColor{0.3f, 0.3f, 0.3f, 0.2f},
                          RGBAColor{0, 1, 0, 0.5f});
    texture.setMargins(FloatSize{10, 2});
    Canvas canvas = Uploaded(texture);
    ASSERT_EQ(canvas.width, 20);
    ASSERT_EQ(canvas.height, LineHeight(kHelvetica24) + 4);
    // The middle row stays clear of the corners, where two border sides meet.
    const int midY = canvas.height / 2;
    // Box alone: 0.3 x 0.2 = 0.06 -> 15, alpha 0.2 -> 51.
    ExpectPixel(canvas, 10, midY, {15, 15, 15, 51});
    // Outer ring: the full border over the box.
    ExpectPixel(canvas, 0, midY, {8, 135, 8, 153});
    // Border alpha 0.5 over the box leaves half of the box: green is 127.5 + 7.5 = 135, alpha
    // 127.5 + 25.5 = 153, red and blue about 8.
    ExpectPixel(canvas, canvas.width - 1, midY, {8, 135, 8, 153});
    ExpectPixel(canvas, 10, 0, {8, 135, 8, 153});
    ExpectPixel(canvas, 10, canvas.height - 1, {8, 135, 8, 153});
    // Second ring: half the border.
    ExpectPixel(canvas, 1, midY, {11, 75, 11, 102});
    // Half the border means alpha 0.25 over three quarters of the box: green 63.75 + 11.25 = 75,
    // alpha 63.75 + 38.25 = 102. At the corner pixel below, 0.75 x 0.5 = 0.375 gives green 105 and
    // alpha 128.
    ExpectPixel(canvas, 10, canvas.height - 2, {11, 75, 11, 102});
    // Inner corner pixel: three quarters of it under the frame.
    ExpectPixel(canvas, 1, 1, {10, 105, 10, 128});
    // The third ring is box again.
    ExpectPixel(canvas, 2, midY, {15, 15, 15, 51});
}

TEST(TextCanvas, TextIsCutOffAtTheBoxEdges)
{
    // Fourteen wide letters at size 24 need far more than the 40 x 10 box given below.
    StyledText text{"WWWWWWWWWWWWWW", kHelvetica24};
    std::vector<unsigned char> rgba;
    ComposeTextCanvas(text, CanvasColors{RGBAColor{1, 1, 1, 1}, kClearColor, kClearColor}, FloatSize{4, 2}, 40, 10,
                      &rgba);
    // The buffer follows the box and not the text: 40 x 10 x 4 is 1600 bytes.
    ASSERT_EQ(rgba.size(), 40u * 10 * 4);
    int lit = 0;
    // Starts at the first alpha byte and visits only alphas. Some must be above 0, since cutting
    // the text off must not lose it altogether.
    for (size_t i = 3; i < rgba.size(); i += 4)
        lit += rgba[i] > 0;
    EXPECT_GT(lit, 0);
}

} // namespace
