// SPDX-License-Identifier: MIT
#pragma once

#include "menus/LineEdit.h"
#include "menus/Menu.h"

#include <string>

// The board link takes the stored address, player name and Send Runs again.
void ConfigureBoard();

// The board: its address (empty is offline), the player's name, whether
// finished races are sent, and joining. A click on the address or the name
// edits it in place: typing changes it, Return keeps it, Esc leaves it as
// it was.
class MenuOnline : public Menu {
public:
    enum Item {
        kAddress,
        kName,
        kSendRuns,
        kJoin,
        kJoinStatus,
        kAddressNote,
        kBack = kAddressNote + 2, // under a spacer
        kcItems
    };

    MenuOnline();
    ~MenuOnline() override;
    bool MouseUp(int iItem) override;
    bool DoesItemReactToMouse(int iItem) const override;
    void HandleEvent(const GameEvent* pevent) override;
    void Render(int width, int height) override;

    // Whether an item is being edited, and its text so far (for tests).
    bool IsEditing() const { return m_iEditing >= 0; }
    const std::string& EditText() const { return m_edit.Text(); }

private:
    void ShowAddress();
    void ShowName();
    void ShowNotes();
    void StartEditing(int iItem);
    void EditKey(unsigned short ch);
    void StopEditing(bool fKeep);

    int m_iEditing = -1;
    LineEdit m_edit;
    std::string m_joinStatus;
};
