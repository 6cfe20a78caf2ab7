// SPDX-License-Identifier: MIT
#include "gfx/TextCanvas.h"

#include "sys/KeyCodes.h"
#include "platform/TextRasterizer.h"
#include "sys/Utf8.h"

#include <algorithm>
#include <cmath>

namespace {

// The font lookup takes a whole size, so a fractional one is rounded to the nearest. Measuring and
// composing both look the font up here, so they agree on it; each must handle a null result.
RasterFont* FontOf(const TextAttributes& attributes)
{
    return FindRasterFont(attributes.fontName.c_str(), int(std::lround(attributes.fontSize)));
}

struct Premultiplied {
    float r, g, b, a;
};

Premultiplied Premultiply(const RGBAColor& color, float coverage)
{
    auto unit = [](float v) { return std::min(1.0f, std::max(0.0f, v)); };
    const float a = unit(color.a) * coverage;
    return {unit(color.r) * a, unit(color.g) * a, unit(color.b) * a, a};
}

// Coverage must scale alpha and colour alike to keep the pixel premultiplied.
Premultiplied Scaled(const Premultiplied& color, float coverage)
{
    return {color.r * coverage, color.g * coverage, color.b * coverage, color.a * coverage};
}

// Caps only the top, then rounds: 0.5 gives 128. Inputs must not be negative, which the clamping
// in Premultiply ensures.
unsigned char ToByte(float v) { return static_cast<unsigned char>(std::min(1.0f, v) * 255.0f + 0.5f); }

// src over the premultiplied 8-bit pixel.
void Over(unsigned char* pixel, const Premultiplied& src)
{
    // The division by 255 is folded in here, so the bytes below need no conversion of their own.
    const float keep = (1.0f - src.a) * (1.0f / 255.0f);
    pixel[0] = ToByte(src.r + pixel[0] * keep);
    pixel[1] = ToByte(src.g + pixel[1] * keep);
    pixel[2] = ToByte(src.b + pixel[2] * keep);
    pixel[3] = ToByte(src.a + pixel[3] * keep);
}

// Share of the pixel covered by a frame 1.5 pixels wide along the inside of
// the canvas: one minus its overlap with the inner rectangle.
float BorderCoverage(int x, int y, int width, int height)
{
    const float inset = 1.5f;
    // Length of the pixel's span that lies inside the inner rectangle along one axis. For length
    // 10, pixel 0 gives 0, pixel 1 gives 0.5 and pixel 2 gives 1, so pixel (1, 1) has coverage 1 -
    // 0.25 = 0.75.
    auto overlap = [inset](int at, int length) {
        const float lo = std::max(float(at), inset);
        const float hi = std::min(float(at + 1), float(length) - inset);
        return std::max(0.0f, hi - lo);
    };
    return 1.0f - overlap(x, width) * overlap(y, height);
}

} // namespace

FloatSize MeasureStyledText(const StyledText& string)
{
    RasterFont* font = FontOf(string.attributes);
    if (!font) {
        // Ten characters at size 20 are estimated as 100 by 24.
        const float size = std::max(1.0f, string.attributes.fontSize);
        return FloatSize{std::round(0.5f * size * CountUtf8Characters(string.text)), std::round(1.2f * size)};
    }
    int width = 0;
    int height = 0;
    MeasureRasterText(font, string.text.c_str(), &width, &height);
    return FloatSize{float(width), float(height)};
}

void ComposeTextCanvas(const StyledText& string, const CanvasColors& colors, FloatSize margin, int width, int height,
                       std::vector<unsigned char>* rgba)
{
    // A negative size would wrap to a huge count in the size_t product below.
    width = std::max(0, width);
    height = std::max(0, height);
    // Composed straight into the 8-bit canvas: only border and glyph pixels
    // need blending, the rest is a plain fill.
    std::vector<unsigned char>& canvas = *rgba;
    // Discards whatever the caller's vector held and starts from transparent black; a zero width
    // or height leaves it empty.
    canvas.assign(size_t(width) * height * 4, 0);

    if (colors.box.a != 0 && !canvas.empty()) {
        const Premultiplied fill = Premultiply(colors.box, 1.0f);
        const unsigned char pixel[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
        for (size_t i = 0; i < canvas.size(); i += 4)
            std::copy(pixel, pixel + 4, &canvas[i]);
    }

    if (colors.border.a != 0) {
        const Premultiplied border = Premultiply(colors.border, 1.0f);
        for (int y = 0; y < height; y++) {
            // The frame reaches 1.5 pixels inward, so it touches only the two outermost rows and
            // columns on each side.
            const bool edgeRow = y < 2 || y >= height - 2;
            for (int x = 0; x < width; x++) {
                // The loop's x++ follows the jump, so at width 10 the columns visited are 0, 1, 8
                // and 9. At width 4 or less the jump would move x backwards and never end.
                if (!edgeRow && x == 2 && width > 4) {
                    x = width - 3; // skip to the right edge: inner pixels have no frame
                    continue;
                }
                const float coverage = BorderCoverage(x, y, width, height);
                if (coverage > 0)
                    Over(&canvas[(size_t(y) * width + x) * 4], Scaled(border, coverage));
            }
        }
    }

    RasterFont* font = FontOf(string.attributes);
    std::vector<unsigned char> glyphs;
    int glyphsWidth = 0;
    int glyphsHeight = 0;
    if (font && RasterizeText(font, string.text.c_str(), &glyphs, &glyphsWidth, &glyphsHeight)) {
        int textWidth = 0;
        int textHeight = 0;
        MeasureRasterText(font, string.text.c_str(), &textWidth, &textHeight);
        const Premultiplied ink = Premultiply(colors.text, 1.0f);
        const int left = int(std::lround(margin.width));
        // Rows run downward while the margin is measured from the bottom: height 40, margin 4 and
        // text height 24 start the text at row 12.
        const int top = height - int(std::lround(margin.height)) - textHeight;
        for (int gy = 0; gy < glyphsHeight; gy++) {
            const int y = top + gy;
            // Clipping must come before the index is computed, as a negative row or column has no
            // place in the canvas.
            if (y < 0 || y >= height)
                continue;
            for (int gx = 0; gx < glyphsWidth; gx++) {
                const int x = left + gx;
                const unsigned char coverage = glyphs[size_t(gy) * glyphsWidth + gx];
                if (coverage == 0 || x < 0 || x >= width)
                    continue;
                Over(&canvas[(size_t(y) * width + x) * 4], Scaled(ink, coverage * (1.0f / 255.0f)));
            }
        }
    }
}
