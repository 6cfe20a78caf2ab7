// SPDX-License-Identifier: MIT
#include "menus/MenuMessage.h"

#include "menus/MenuText.h"
#include "sys/Host.h"
#include "sys/KeyCodes.h"

// Shows a message with one line per item and ends the game through RequestQuit, which both a click
// on OK and the four accepted keys reach. One item after the lines stays blank as a spacer: three
// lines fill items 0 to 2, item 3 is empty and OK is item 4 of five.
MenuMessage::MenuMessage(const std::vector<std::string>& lines)
    : Menu(0, 0, int(lines.size()) + 2, kszMenuFont, 16),
      m_iOk(int(lines.size()) + 1)
{
    for (size_t i = 0; i < lines.size(); ++i)
        SetItemText(int(i), lines[i].c_str());
    SetItemText(m_iOk, MenuString("OK").c_str());
    // Every key is this screen's: there is nothing else to go to.
    m_fCapturesKeys = true;
}

bool MenuMessage::DoesItemReactToMouse(int iItem) const { return iItem == m_iOk; }

bool MenuMessage::MouseUp(int iItem)
{
    if (iItem != m_iOk)
        return false;
    RequestQuit();
    return true;
}

bool MenuMessage::KeyDown(unsigned short ch)
{
    if (ch != KeyCode::kReturn && ch != KeyCode::kEnter && ch != KeyCode::kSpace && ch != KeyCode::kEscape)
        return false;
    RequestQuit();
    return true;
}

void MenuMessage::Reposition(int width, int height) { LayOutColumn(width / 10, height / 4, width, height, 0, height); }
