// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

class StringTexture;
struct TextAttributes;

// How much larger text and boxes are drawn in a view of this size: 1 up to
// 768 pixels high, the height over 768 above that, so a read-out keeps its
// share of the view; a view narrower than 4:3 keeps that share of its width
// instead, so the text still fits across it.
float OverlayViewScale(int width, int height);

// A box of text drawn flat over the scene at a pixel position of the view:
// origin at the view's top-left corner, y downward, the position being the
// box's top-left corner. The box hugs its text with 4 pixels left and right
// and 2 above and below. Starts with empty text, a pale blue-white text and
// border and a clear box.
class Overlay {
public:
    Overlay(int x, int y, int fontSize, const char* fontName);
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    // Keeps the cached texture.
    void MoveTo(int x, int y);

    // Each of these drops the cached texture; the next Render rebuilds it.
    void SetString(const char* text);
    void SetString(float value);      // "%f"
    void SetString(int value);        // "%d"
    void SetStringTimer(int seconds); // "%2d:%02d " minutes, seconds
    void SetTextColor(float r, float g, float b, float a);
    void SetBorderColor(float r, float g, float b, float a); // alpha 0: no border
    void SetBgColor(float r, float g, float b, float a);     // alpha 0: clear box

    // Sizes the box for a view of width x height pixels: the font (and the
    // margins) at the view's scale, rasterised at that size so text stays
    // crisp, and the box measured, so GetDimensions gives its size at once.
    // Render does this itself.
    void FitToView(int width, int height);
    // FitToView, with the font stepped down (to no less than 60 % of its
    // size) while the box is wider than maxWidth pixels: a long line in a
    // long language still fits a small window.
    void FitToViewWithin(int width, int height, int maxWidth);

    // Draws the box for a view of width x height pixels with its own 2D
    // projection, at the view's scale. Leaves lighting on, blending and rectangle textures off and
    // the depth test as it was; the matrices and matrix mode are restored.
    void Render(int width, int height);

    // Top-left corner and the size of the box last built; the size reads
    // (0, 0) after a change until the next Render.
    void GetDimensions(int* x, int* y, int* width, int* height) const;

    const char* GetString() const;
    const StringTexture* GetTexture() const { return m_ptexture.get(); }

private:
    std::unique_ptr<StringTexture> m_ptexture;
    std::unique_ptr<TextAttributes> m_pattributes;
    int m_x;
    int m_y;
    int m_fontSize;      // as asked for, the size at scale 1
    int m_fontSizeShown; // at scale 1, after FitToViewWithin
    float m_scale = 1.0f;
};
