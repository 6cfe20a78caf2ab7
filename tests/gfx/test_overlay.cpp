// SPDX-License-Identifier: MIT
#include "GfxTestSupport.h"

#include "gfx/GLError.h"
#include "text/Overlay.h"
#include "text/StringTexture.h"
#include "platform/TextRasterizer.h"

#include "support/GLErrorCatcher.h"

#include <functional>

namespace {

// Checks Overlay, a bordered text box drawn at window coordinates: how it formats numbers and
// clocks, when it knows its size, where its pixels land and which GL state it leaves. The fixture
// clears a 320 x 240 black area before each test, so single pixels can be read back and compared.
// An overlay builds its texture and learns its size while rendering, so tests set the text, call
// Render, and then look at dimensions or pixels. The last test raises a GL error on purpose and
// follows it through the error checks.
class OverlayGL : public GLSuite {
protected:
    void SetUp() override
    {
        GLSuite::SetUp();
        glViewport(0, 0, 320, 240);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    static std::array<int, 4> Pixel(int x, int yFromTop)
    {
        unsigned char p[4] = {};
        // GL counts rows from the bottom and the tests count from the top: row 30 from the top is
        // read at y 209. The 240 must match the viewport height set above.
        glReadPixels(x, 240 - 1 - yFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }
};

TEST(OverlayText, NumberAndClockFormats)
{
    struct Case {
        // A function per case, because SetString is chosen by argument type: 3 prints as "3" but
        // 2.5f with six decimals. The timer takes seconds: 75 is 1 minute 15, with minutes padded
        // to two places and a space at the end, while 6000 simply grows to "100:00 ".
        std::function<void(Overlay&)> set;
        const char* expected;
    } cases[] = {
        {[](Overlay& o) { o.SetStringTimer(75); }, " 1:15 "},
        {[](Overlay& o) { o.SetStringTimer(0); }, " 0:00 "},
        {[](Overlay& o) { o.SetStringTimer(600); }, "10:00 "},
        {[](Overlay& o) { o.SetStringTimer(6000); }, "100:00 "},
        {[](Overlay& o) { o.SetString(3); }, "3"},
        {[](Overlay& o) { o.SetString(2.5f); }, "2.500000"},
        {[](Overlay& o) { o.SetString("1/8"); }, "1/8"},
        {[](Overlay& o) { o.SetString(static_cast<const char*>(nullptr)); }, ""},
    };
    for (const Case& c : cases) {
        Overlay overlay(0, 0, 20, "Courier");
        EXPECT_STREQ(overlay.GetString(), "");
        c.set(overlay);
        EXPECT_STREQ(overlay.GetString(), c.expected);
    }
}

TEST_F(OverlayGL, DimensionsReadZeroAfterAChangeUntilTheNextRender)
{
    Overlay overlay(30, 40, 20, "Courier");
    overlay.SetString("12:34 ");
    int x = -1, y = -1, width = -1, height = -1;
    // The position is known at once, but the size belongs to a texture that is not built yet and
    // so reads 0.
    overlay.GetDimensions(&x, &y, &width, &height);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);

    overlay.Render(320, 240);
    int textWidth = 0, textHeight = 0;
    MeasureRasterText(FindRasterFont("Courier", 20), "12:34 ", &textWidth, &textHeight);
    overlay.GetDimensions(&x, &y, &width, &height);
    // The box is the text plus a margin of 4 pixels left and right and 2 above and below.
    EXPECT_EQ(width, textWidth + 8);
    EXPECT_EQ(height, textHeight + 4);
    // Courier is monospaced: six cells of the same advance.
    EXPECT_EQ(textWidth % 6, 0);
}

TEST_F(OverlayGL, EmptyOverlayDrawsItsPaleBorderAtItsTopLeftCorner)
{
    Overlay overlay(20, 30, 20, "Helvetica");
    overlay.Render(320, 240);
    int x, y, width, height;
    overlay.GetDimensions(&x, &y, &width, &height);
    // Without text the two side margins of 4 are all the width left, while the height still holds
    // a full line.
    EXPECT_EQ(width, 8);
    EXPECT_GT(height, 20);
    // Pale blue-white (0.8, 0.8, 1.0) border on black; inside the box stays black.
    std::array<int, 4> corner = Pixel(20, 30);
    EXPECT_NEAR(corner[0], 204, 1);
    EXPECT_NEAR(corner[2], 255, 1);
    EXPECT_NEAR(Pixel(20 + width - 1, 30 + height - 1)[0], 204, 1);
    EXPECT_EQ(Pixel(20 + width / 2, 30 + height / 2)[2], 0);
    // The box ends at width - 1 and height - 1, so the pixels diagonally outside both corners must
    // still be background.
    EXPECT_EQ(Pixel(19, 29)[2], 0);
    EXPECT_EQ(Pixel(20 + width, 30 + height)[2], 0);
}

TEST_F(OverlayGL, MoveToMovesTheBoxWithoutRebuildingIt)
{
    Overlay overlay(10, 20, 20, "Courier");
    overlay.SetString("42");
    overlay.Render(320, 240);
    EXPECT_EQ(Pixel(10, 20)[0], 204);
    const GLuint texture = overlay.GetTexture()->texName();

    glClear(GL_COLOR_BUFFER_BIT);
    overlay.MoveTo(100, 150);
    overlay.Render(320, 240);
    EXPECT_EQ(overlay.GetTexture()->texName(), texture);
    // An equal name is not proof enough, since GL may reuse a deleted one; the count shows that no
    // second texture was made.
    EXPECT_EQ(overlay.GetTexture()->texturesMade(), 1u);
    EXPECT_EQ(Pixel(10, 20)[0], 0);
    EXPECT_EQ(Pixel(100, 150)[0], 204);
    int x, y, width, height;
    overlay.GetDimensions(&x, &y, &width, &height);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 150);
    EXPECT_GT(width, 8);
}

TEST_F(OverlayGL, RenderLeavesLightingOnAndBlendingAndDepthTestAsTheyWere)
{
    struct Case {
        // Lighting starts both off and on, but must be on afterwards either way; blending, depth
        // test and matrix mode must come back as set here.
        bool lighting, blend, depth;
        GLenum matrixMode;
    } cases[] = {
        {false, true, true, GL_MODELVIEW},
        {true, false, false, GL_PROJECTION},
        {false, false, true, GL_TEXTURE},
    };
    Overlay overlay(5, 5, 20, "Courier");
    overlay.SetString("7");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth ? "depth on" : "depth off");
        c.lighting ? glEnable(GL_LIGHTING) : glDisable(GL_LIGHTING);
        c.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        c.depth ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // A projection that is not the identity, so a Render that merely reset the matrix would be
        // noticed.
        glOrtho(-3, 3, -2, 2, -1, 1);
        GLfloat projection[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        // Has to follow the projection setup, which switches the matrix mode itself.
        glMatrixMode(c.matrixMode);

        overlay.Render(320, 240);

        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_EQ(bool(glIsEnabled(GL_BLEND)), c.blend);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_RECTANGLE_ARB));
        EXPECT_EQ(bool(glIsEnabled(GL_DEPTH_TEST)), c.depth);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(GLenum(mode), c.matrixMode);
        GLfloat after[16];
        glGetFloatv(GL_PROJECTION_MATRIX, after);
        // Compared exactly: the old matrix must be put back, not worked out again with rounding.
        for (int i = 0; i < 16; i++)
            EXPECT_EQ(after[i], projection[i]);
        EXPECT_EQ(GLTakeError(), GLenum(GL_NO_ERROR));
    }
    // GL state lasts as long as its context, so the changes are undone for whatever draws there
    // next.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
}

// An error raised while an overlay draws is taken from GL by the drawing's
// own check, yet the debug output saw it and the next check still gets it.
TEST_F(OverlayGL, AnErrorRaisedInADrawingIsCaught)
{
    Overlay overlay(10, 10, 12, "Helvetica");
    overlay.SetString("caught");
    glEnable(0x7777); // no such capability
    overlay.Render(320, 240);
    // The order matters: GL's own flag must already be empty after Render, and only then is the
    // kept error taken.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "the drawing's check takes the error";
    EXPECT_EQ(GLTakeError(), GLenum(GL_INVALID_ENUM)) << "and keeps it for the next";
    ASSERT_TRUE(CaughtErrors().IsActive()) << "no debug output in this context";
    EXPECT_EQ(CaughtErrors().Errors().size(), 1u);
    // Removes the error raised on purpose, so that it is not counted as a stray one later.
    CaughtErrors().Clear();
}

} // namespace
