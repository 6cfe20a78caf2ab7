// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "text/StringTexture.h"

// Software composition of a string texture's canvas, kept apart from GL.

// Advance width and line height of the text in its font, in pixels. Without
// a usable font the size is estimated from the point size, so that boxes keep
// a sensible size and place.
FloatSize MeasureStyledText(const StyledText& string);

struct CanvasColors {
    RGBAColor text;
    RGBAColor box;
    RGBAColor border;
};

// Composes box fill, a 1.5-pixel border along the inside of the edges and
// then the glyphs, the laid-out text's lower-left corner at margin from the
// canvas's lower-left corner. Output: width x height pixels of 8-bit RGBA,
// premultiplied by alpha, top row first. Text beyond the canvas is cut off;
// without a usable font only the box and border are drawn.
void ComposeTextCanvas(const StyledText& string, const CanvasColors& colors, FloatSize margin, int width, int height,
                       std::vector<unsigned char>* rgba);
