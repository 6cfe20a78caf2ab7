// SPDX-License-Identifier: MIT
#pragma once

// Flat, translucent shapes over the finished scene, in view pixels (origin
// top-left, y downward): the cockpit's warnings and markers and the menus'
// veil. While one of these lives, depth test, lighting, face culling and 2D
// textures are off and alpha blending is on; its end puts all of them back as they were.
class FlatDrawing {
public:
    FlatDrawing(int width, int height);
    ~FlatDrawing();
    FlatDrawing(const FlatDrawing&) = delete;
    FlatDrawing& operator=(const FlatDrawing&) = delete;

private:
    bool m_fDepthTest;
    bool m_fTexture;
    bool m_fBlend;
    bool m_fLighting;
    bool m_fCullFace;
};

// Translucent marks in the scene itself (the ghost, the racing line, the
// dust): tested against what is drawn but writing no depth, so they never
// hide each other or what lies behind them. While one lives, lighting, face
// culling and 2D textures are off and alpha blending is on; its end puts
// blending and culling back, turns lighting on again and depth writes back on.
class SeeThroughDrawing {
public:
    SeeThroughDrawing();
    ~SeeThroughDrawing();
    SeeThroughDrawing(const SeeThroughDrawing&) = delete;
    SeeThroughDrawing& operator=(const SeeThroughDrawing&) = delete;

private:
    bool m_fBlend;
    bool m_fCullFace;
};

// A frame of `edge` pixels along the view's four sides in colour (r, g, b),
// alpha at the outer edge fading to nothing at its inner side.
// Draws inside a FlatDrawing.
void DrawEdgeGlow(int width, int height, float edge, float r, float g, float b, float alpha);

// A plain rectangle from (x0, y0) to (x1, y1). Draws inside a FlatDrawing.
void DrawFlatRect(float x0, float y0, float x1, float y1, float r, float g, float b, float alpha);
// A plain triangle. Draws inside a FlatDrawing.
void DrawFlatTriangle(float x0, float y0, float x1, float y1, float x2, float y2, float r, float g, float b,
                      float alpha);
