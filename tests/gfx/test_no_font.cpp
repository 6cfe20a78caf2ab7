// SPDX-License-Identifier: MIT
#include "GfxTestSupport.h"

#include "text/Overlay.h"
#include "text/StringTexture.h"

// Run with a font configuration that knows no fonts at all.
TEST(NoFont, OverlaysDrawBoxAndBorderWithoutTextAndLogOnce)
{
    OffscreenGL gl(200, 100);
    ASSERT_TRUE(gl.IsValid());
    Overlay first(10, 10, 20, "Helvetica");
    Overlay second(10, 60, 20, "Helvetica");
    first.SetString("Start Race");
    second.SetString("Quit");
    first.SetBgColor(0, 0, 1, 1);
    testing::internal::CaptureStderr();
    first.Render(200, 100);
    second.Render(200, 100);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("Helvetica"), std::string::npos);

    // Still a box of a sensible size, so menus keep their layout.
    int x, y, width, height;
    first.GetDimensions(&x, &y, &width, &height);
    EXPECT_GT(width, 40);
    EXPECT_GT(height, 20);
    int widthQuit, heightQuit;
    second.GetDimensions(&x, &y, &widthQuit, &heightQuit);
    EXPECT_LT(widthQuit, width);

    // Border and box only: the inside is the pure box colour.
    int texWidth = 0, texHeight = 0;
    std::vector<unsigned char> rgba =
        ReadTexture(GL_TEXTURE_RECTANGLE_ARB, first.GetTexture()->texName(), GL_RGBA, &texWidth, &texHeight);
    ASSERT_EQ(texWidth, width);
    for (int row = 2; row < texHeight - 2; row++)
        for (int col = 2; col < texWidth - 2; col++) {
            const unsigned char* p = &rgba[(size_t(row) * texWidth + col) * 4];
            ASSERT_TRUE(p[0] == 0 && p[1] == 0 && p[2] == 255 && p[3] == 255) << col << "," << row;
        }
    EXPECT_EQ(rgba[0], 204); // the pale border
}
