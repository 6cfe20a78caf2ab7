// SPDX-License-Identifier: MIT
#include "text/Overlay.h"

#include "text/StringTexture.h"

#include <cstdio>

// Turns numbers and times into text and passes text and colours on to a StringTexture, which drops
// its rendered texture at each such change. The position is kept here alone, so a move costs no
// new texture.
Overlay::Overlay(int x, int y, int fontSize, const char* fontName)
    : m_pattributes(std::make_unique<TextAttributes>(TextAttributes{fontName ? fontName : "", float(fontSize)})),
      m_x(x),
      m_y(y),
      m_fontSize(fontSize),
      m_fontSizeShown(fontSize)
{
    const RGBAColor paleBlueWhite{0.8f, 0.8f, 1.0f, 1.0f};
    m_ptexture =
        std::make_unique<StringTexture>("", *m_pattributes, paleBlueWhite, RGBAColor{0, 0, 0, 0}, paleBlueWhite);
}

Overlay::~Overlay() = default;

float OverlayViewScale(int width, int height)
{
    const float byHeight = height / 768.0f;
    const float byWidth = width / 1024.0f;
    // The smaller ratio fits both directions: 1920x1080 gives about 1.41 from its height,
    // 1280x1440 gives 1.25 from its width.
    const float scale = byHeight < byWidth ? byHeight : byWidth;
    return scale > 1.0f ? scale : 1.0f;
}

void Overlay::MoveTo(int x, int y)
{
    m_x = x;
    m_y = y;
}

// setString replaces the attributes together with the text, so the current ones are handed over
// again. A null text shows as an empty one.
void Overlay::SetString(const char* text) { m_ptexture->setString(text ? text : "", *m_pattributes); }

void Overlay::SetString(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", double(value));
    SetString(text);
}

void Overlay::SetString(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    SetString(text);
}

void Overlay::SetStringTimer(int seconds)
{
    char text[32];
    // Minutes do not roll over into hours: 65 seconds read " 1:05 ", 3725 read "62:05 ".
    std::snprintf(text, sizeof text, "%2d:%02d ", seconds / 60, seconds % 60);
    SetString(text);
}

void Overlay::SetTextColor(float r, float g, float b, float a) { m_ptexture->setTextColor(RGBAColor{r, g, b, a}); }

void Overlay::SetBorderColor(float r, float g, float b, float a) { m_ptexture->setBorderColor(RGBAColor{r, g, b, a}); }

void Overlay::SetBgColor(float r, float g, float b, float a) { m_ptexture->setBoxColor(RGBAColor{r, g, b, a}); }

void Overlay::GetDimensions(int* x, int* y, int* width, int* height) const
{
    *x = m_x;
    *y = m_y;
    const FloatSize frame = m_ptexture->storedFrameSize();
    *width = int(frame.width);
    *height = int(frame.height);
}

// The pointer is into the texture's own string, so it must not be kept across a SetString or the
// overlay's end.
const char* Overlay::GetString() const { return m_ptexture->string().text.c_str(); }
