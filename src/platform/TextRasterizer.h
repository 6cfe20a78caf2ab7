// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

// Text layout and rasterising over FreeType. Fonts are found by family name
// through fontconfig ("Helvetica" and "Courier" resolve to metric-compatible
// faces); a point size is a pixel size. Text is UTF-8.
class RasterFont;

// The font of that family at that pixel size, opened on first use and kept
// for the life of the process; null when no usable font exists (logged once
// per family).
RasterFont* FindRasterFont(const char* family, int pixelSize);

// Height of one line of text in the font, in pixels.
int RasterFontLineHeight(const RasterFont* font);

// Advance width and line height of the laid-out text, in pixels. An empty
// text is 0 wide and one line high.
void MeasureRasterText(RasterFont* font, const char* utf8, int* width, int* height);

// Glyph coverage of the laid-out text, 0..255 per pixel, rows top first,
// width x height (the line height). False with nothing written when the text
// has no pixels (empty) or cannot be rendered.
bool RasterizeText(RasterFont* font, const char* utf8, std::vector<unsigned char>* coverage, int* width, int* height);
