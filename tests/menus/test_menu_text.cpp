// SPDX-License-Identifier: MIT
// Item texts stay valid UTF-8 within their buffer, and keys show by name.

#include "menus/MenuKeyboard.h"
#include "menus/MenuText.h"

#include <gtest/gtest.h>

#include <string>

TEST(MenuItemText, KeepsUtf8AndDropsWhatNoFontShows)
{
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"Start Race", "Start Race"},
        {"", ""},
        {"Geschwindigkeit \xC3\xBC\xE2\x82\xAC \xF0\x9F\x9A\x80",
         "Geschwindigkeit \xC3\xBC\xE2\x82\xAC \xF0\x9F\x9A\x80"},
        // U+F700 (up arrow key code) and U+F8FF, at both ends of the range.
        {"a\xEF\x9C\x80"
         "b\xEF\xA3\xBF"
         "c",
         "abc"},
        // Just outside the range stays.
        {"\xEF\x9B\xBF\xEF\xA4\x80", "\xEF\x9B\xBF\xEF\xA4\x80"},
        // Stray and truncated bytes, an overlong form and an encoded surrogate go.
        {"x\xFFy\xC3", "xy"},
        {"\xC0\xAF"
         "ok\xED\xA0\x80",
         "ok"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuItemText(c.input), c.expected) << c.input;
}

TEST(MenuItemText, CutsAtTheBufferOnACharacterBoundary)
{
    const std::string ascii(400, 'a');
    EXPECT_EQ(MenuItemText(ascii.c_str()), std::string(kcchMenuItemMax, 'a'));

    // 253 bytes, then a two-byte character that would end at byte 255.
    const std::string text = std::string(kcchMenuItemMax - 1, 'a') + "\xC3\xA9" + "z";
    const std::string cut = MenuItemText(text.c_str());
    EXPECT_EQ(cut, std::string(kcchMenuItemMax - 1, 'a'));
}

TEST(KeyName, NamesSpecialKeysAndShowsOthersAsThemselves)
{
    struct Case {
        unsigned short key;
        const char* name;
    };
    const Case cases[] = {
        {0x1B, "Esc"},
        {0x20, "Space"},
        {0x09, "Tab"},
        {0x0D, "Return"},
        {0x03, "Enter"},
        {0xF700, "Up Arrow"},
        {0xF701, "Down Arrow"},
        {0xF702, "Left Arrow"},
        {0xF703, "Right Arrow"},
        {0xF704, "F1"},
        {0xF70E, "F11"},
        {0xF712, "F15"},
        {0xF727, "Insert"},
        {0xF728, "Delete"},
        {0xF72C, "Page Up"},
        {0xF72D, "Page Dn"},
        {0xF739, "Clear/NumLk"},
        {0xF73F, "Prev Fn"},
        {0xF746, "Help"},
        // Not in the table: the character itself, in the case it was typed.
        {'q', "q"},
        {'W', "W"},
        {'7', "7"},
        {0xE9, "\xC3\xA9"},
        {0x20AC, "\xE2\x82\xAC"},
        // Backspace is a control character that would otherwise show blank.
        {0x7F, "Backspace"},
        // Function-key codes with no name show nothing rather than a box.
        {0xF713, ""},
        {0xF740, ""},
        {0xF8FF, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyName(c.key), c.name) << std::hex << c.key;
}
