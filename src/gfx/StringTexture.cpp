// SPDX-License-Identifier: MIT
#include "gfx/StringTexture.h"

#include "gfx/TextCanvas.h"

namespace {

// Holds a text box's content, colours, margins and frame, and keeps the texture and measured size
// in step with them. Changing a value deletes the texture, so the next draw builds it afresh. Text
// and margin changes also zero the size of a dynamic frame, which frameSize reads as not yet
// measured and computes on demand; colour changes leave it alone.
const RGBAColor kWhite{1, 1, 1, 1};
const RGBAColor kClear{1, 1, 1, 0};

StyledText MakeStyledText(const char* text, const TextAttributes& attributes)
{
    // Building a std::string from null is undefined, so null becomes empty text.
    return StyledText{text ? text : "", attributes};
}

} // namespace

StringTexture::StringTexture(const StyledText& string) { Init(string, kWhite, kClear, kClear); }

StringTexture::StringTexture(const char* text, const TextAttributes& attributes)
{
    Init(MakeStyledText(text, attributes), kWhite, kClear, kClear);
}

StringTexture::StringTexture(const StyledText& string, const RGBAColor& textColor, const RGBAColor& boxColor,
                             const RGBAColor& borderColor)
{
    Init(string, textColor, boxColor, borderColor);
}

StringTexture::StringTexture(const char* text, const TextAttributes& attributes, const RGBAColor& textColor,
                             const RGBAColor& boxColor, const RGBAColor& borderColor)
{
    Init(MakeStyledText(text, attributes), textColor, boxColor, borderColor);
}

// Shared by the constructors; no texture can exist yet, so unlike the setters it deletes none.
void StringTexture::Init(const StyledText& string, const RGBAColor& textColor, const RGBAColor& boxColor,
                         const RGBAColor& borderColor)
{
    m_string = string;
    m_string.text = DropFunctionKeyCodes(string.text);
    m_textColor = textColor;
    m_boxColor = boxColor;
    m_borderColor = borderColor;
}

StringTexture::~StringTexture() { deleteTexture(); }

void StringTexture::setString(const StyledText& string)
{
    deleteTexture();
    m_string = string;
    // Filtered before measuring, so dropped codes add no width to the box.
    m_string.text = DropFunctionKeyCodes(string.text);
    if (!m_staticFrame)
        m_frameSize = FloatSize{};
}

void StringTexture::setString(const char* text, const TextAttributes& attributes)
{
    setString(MakeStyledText(text, attributes));
}

void StringTexture::setTextColor(const RGBAColor& color)
{
    deleteTexture();
    m_textColor = color;
}

void StringTexture::setBoxColor(const RGBAColor& color)
{
    deleteTexture();
    m_boxColor = color;
}

void StringTexture::setBorderColor(const RGBAColor& color)
{
    deleteTexture();
    m_borderColor = color;
}

void StringTexture::setMargins(FloatSize size)
{
    deleteTexture();
    m_marginSize = size;
    if (!m_staticFrame)
        m_frameSize = FloatSize{};
}

void StringTexture::useStaticFrame(FloatSize size)
{
    deleteTexture();
    m_staticFrame = true;
    m_frameSize = size;
}

void StringTexture::useDynamicFrame()
{
    // Leaving early keeps the texture and measured size of a frame that is already dynamic.
    if (!m_staticFrame)
        return;
    deleteTexture();
    m_staticFrame = false;
    m_frameSize = FloatSize{};
}

FloatSize StringTexture::frameSize()
{
    // A static frame is returned as given, even when it is (0, 0).
    if (!m_staticFrame && m_frameSize == FloatSize{}) {
        const FloatSize text = MeasureStyledText(m_string);
        // Margins count on both sides: text of 50 x 14 with margins 4 and 2 gives 58 x 18.
        m_frameSize = FloatSize{text.width + 2 * m_marginSize.width, text.height + 2 * m_marginSize.height};
    }
    return m_frameSize;
}
