// SPDX-License-Identifier: MIT
#include "text/StringTexture.h"

#include "sys/KeyCodes.h"
#include "sys/Utf8.h"

namespace {

// Holds a text with its colours, margins and frame, and drops the texture made from them when one
// is set. The setters call deleteTexture before they store the new value. A box size of (0, 0)
// means not yet measured, so changes of text or margins reset a dynamic frame to it.
const RGBAColor kWhite{1, 1, 1, 1};
const RGBAColor kClear{1, 1, 1, 0};

StyledText MakeStyledText(const char* text, const TextAttributes& attributes)
{
    return StyledText{text ? text : "", attributes};
}

} // namespace

std::string DropFunctionKeyCodes(const std::string& utf8)
{
    std::string kept;
    kept.reserve(utf8.size());
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(utf8.c_str());
    // Steps by whole sequences up to size(), not to the first NUL: an embedded NUL decodes as one
    // byte and is kept like other characters.
    for (size_t i = 0; i < utf8.size();) {
        unsigned code = 0;
        const int length = DecodeUtf8(bytes + i, &code);
        if (length == 0) {
            kept.push_back(char(bytes[i++])); // not ours to judge: the rasteriser copes
            continue;
        }
        // Copies the source bytes instead of encoding the code again, so kept text stays byte for
        // byte the same.
        if (!KeyCode::IsFunctionKeyCode(code))
            kept.append(utf8, i, size_t(length));
        i += size_t(length);
    }
    return kept;
}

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

// The constructors all end here. The fields are written directly, not through the setters, because
// a new object has no texture to drop and its frame is still (0, 0).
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
    m_string.text = DropFunctionKeyCodes(string.text);
    // A static frame keeps its size whatever the text; only a box that hugs the text has to be
    // measured again.
    if (!m_staticFrame)
        m_frameSize = FloatSize{};
}

void StringTexture::setString(const char* text, const TextAttributes& attributes)
{
    setString(MakeStyledText(text, attributes));
}

// A colour does not change the extent of the box, so the measured frame size stays valid here,
// unlike in setString.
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

// May be called again on a static frame to change its size. The size given replaces any measured
// one.
void StringTexture::useStaticFrame(FloatSize size)
{
    deleteTexture();
    m_staticFrame = true;
    m_frameSize = size;
}

void StringTexture::useDynamicFrame()
{
    // Without this return, a call on a dynamic frame would throw away a good texture and its
    // measured size.
    if (!m_staticFrame)
        return;
    deleteTexture();
    m_staticFrame = false;
    m_frameSize = FloatSize{};
}

void StringTexture::deleteTexture()
{
    // Both are unset until a texture has been made, so setters and the destructor may call this on
    // text that was never drawn.
    if (m_texName != 0 && m_deleteInContext != nullptr)
        m_deleteInContext(*this);
}
