// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "text/FloatSize.h"

// Drops the function-key codes U+F700..U+F8FF, which no font shows; the rest
// of the UTF-8 text is kept as it is.
std::string DropFunctionKeyCodes(const std::string& utf8);

// Colour components 0..1.
struct RGBAColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

inline bool operator==(const RGBAColor& x, const RGBAColor& y)
{
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

// The attributes of a text: its font by family name (resolved through the
// system's font configuration, so "Helvetica" and "Courier" find their
// metric-compatible equivalents) and its size in points, one point a pixel.
struct TextAttributes {
    std::string fontName = "Helvetica";
    float fontSize = 12.0f;
};

// A text (UTF-8) together with its attributes.
struct StyledText {
    std::string text;
    TextAttributes attributes;
};

// One piece of text in a box with a fill and a border, rendered once into a
// rectangle texture of exactly the box's size and drawn as a quad whenever
// asked. Every change of text, colour, margins or frame drops the texture;
// the next draw makes it again. Needs a current GL context to draw.
class StringTexture {
public:
    // Text colour white, box and border clear unless given.
    explicit StringTexture(const StyledText& string);
    StringTexture(const char* text, const TextAttributes& attributes);
    StringTexture(const StyledText& string, const RGBAColor& textColor, const RGBAColor& boxColor,
                  const RGBAColor& borderColor);
    StringTexture(const char* text, const TextAttributes& attributes, const RGBAColor& textColor,
                  const RGBAColor& boxColor, const RGBAColor& borderColor);
    ~StringTexture();
    StringTexture(const StringTexture&) = delete;
    StringTexture& operator=(const StringTexture&) = delete;

    // Function-key codes U+F700..U+F8FF, which no font shows, are dropped.
    void setString(const StyledText& string);
    void setString(const char* text, const TextAttributes& attributes);
    void setTextColor(const RGBAColor& color);
    void setBoxColor(const RGBAColor& color);    // alpha 0: no fill
    void setBorderColor(const RGBAColor& color); // alpha 0: no border
    // Space between the text and the box edges: left/right, bottom/top.
    void setMargins(FloatSize size);
    // A fixed box size whatever the text; text beyond it is cut off.
    void useStaticFrame(FloatSize size);
    // Back to a box that hugs the text; nothing happens on a dynamic frame.
    void useDynamicFrame();

    // Renders and uploads the texture to GL_TEXTURE_RECTANGLE_ARB in the
    // current context. Logs and makes nothing without a current context.
    // Made on the drawing side (StringTextureGL.cpp), which leaves the way to
    // delete it behind, so that text set but never drawn needs no GL.
    void genTexture();
    void deleteTexture();
    // Draws at the texture's own size with the box's top edge at y (for a
    // projection in which y grows downward). Neither enables the texture
    // target nor sets blending or colour: the caller does.
    void drawAtPoint(float x, float y);
    void drawWithBounds(float x, float y, float width, float height);

    unsigned int texName() const { return m_texName; }
    FloatSize texSize() const { return m_texSize; }
    const StyledText& string() const { return m_string; }
    RGBAColor textColor() const { return m_textColor; }
    RGBAColor boxColor() const { return m_boxColor; }
    RGBAColor borderColor() const { return m_borderColor; }
    FloatSize marginSize() const { return m_marginSize; }
    bool staticFrame() const { return m_staticFrame; }
    // The box size, computed first when it is still (0, 0).
    FloatSize frameSize();
    // The box size as stored, (0, 0) while not yet computed.
    FloatSize storedFrameSize() const { return m_frameSize; }
    // How many textures this object has made; lets callers check that an
    // unchanged text is not rebuilt.
    unsigned texturesMade() const { return m_cTexturesMade; }

private:
    void Init(const StyledText& string, const RGBAColor& textColor, const RGBAColor& boxColor,
              const RGBAColor& borderColor);

    // Deletes the texture when the context that made it is current.
    void DeleteInContext();

    void* m_cgl_ctx = nullptr; // the GL context the texture was made in
    // Set by genTexture, so that only what drew links the deleting.
    void (*m_deleteInContext)(StringTexture& texture) = nullptr;
    unsigned int m_texName = 0;
    FloatSize m_texSize;
    StyledText m_string;
    RGBAColor m_textColor;
    RGBAColor m_boxColor;
    RGBAColor m_borderColor;
    bool m_staticFrame = false;
    FloatSize m_marginSize{4.0f, 2.0f};
    FloatSize m_frameSize;
    unsigned m_cTexturesMade = 0;
};
