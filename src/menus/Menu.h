// SPDX-License-Identifier: MIT
#pragma once

#include "platform/InputEvent.h"

#include <memory>
#include <vector>

class Overlay;
class GameEvent;
class GameSound;
struct SettingRow;

// A vertical list of text items drawn as overlay boxes over the scene. The
// item under the pointer lights up with a hover sound; a click runs the
// item's action with a click sound. Exactly one menu is current at a time.
//
// Without the pointer: Up/Down and Tab/Shift+Tab (or a controller's d-pad
// or stick) light the next or previous item that reacts, skipping spacers
// and lines that do not, and wrap; Return, keypad Enter and Space (or A)
// run the lit item as a click would; Esc (or B) runs the screen's way back.
// Whichever of pointer and keys moved last decides the lit item.
//
// A screen may name rows that show and step a setting (SettingRow): its
// MouseUp steps a clicked row up, and Left and Right step the lit row down
// or up with the click sound, as a click would.
//
// Contract for actions: an action that calls SetCurrent or ClearCurrent
// deletes the menu it runs in, so it does that as its very last step and
// then only returns. Nothing touches the menu after MouseUp returns.
class Menu {
public:
    // Origin, item count, font name (at most 31 characters are kept) and
    // font size in points; items sit 2 x font size pixels apart.
    Menu(int x, int y, int cItems, const char* szFont, int nFontSize);

    // The seven virtual operations, in this order.
    virtual bool MouseUp(int iItem) = 0;
    virtual bool DoesItemReactToMouse(int iItem) const;
    virtual bool KeyDown(unsigned short ch);
    virtual void Reposition(int width, int height);
    virtual ~Menu();
    virtual void HandleEvent(const GameEvent* pevent);
    virtual void Render(int width, int height);

    void SetItem(int iItem, const char* szText);
    void SetOffset(int x, int y);
    // Item under a pointer position given with y upward from the bottom of
    // the view, or -1. All four box edges count as inside.
    int PointToIOverlay(int x, int y) const;

    int GetItemCount() const { return m_cItems; }
    // The item shows and steps a setting (see SetSettingRows).
    bool IsSettingRow(int iItem) const { return FindSettingRow(iItem) != nullptr; }
    // Whether keys and controllers can light the item: it reacts and shows text.
    bool IsItemNavigable(int iItem) const;
    // The item Esc runs, or -1 when Esc does nothing here.
    int GetBackItem() const;
    int GetHoverIndex() const { return m_iHover; }
    int GetFontSize() const { return m_nFontSize; }
    const char* GetFontName() const { return m_szFont; }
    // The item's box, for callers that lay out or test the menu.
    const Overlay* GetItemOverlay(int iItem) const { return m_apoverlay[iItem].get(); }
    // The screen's title above its items, or null for a screen without one.
    const Overlay* GetScreenTitleOverlay() const { return m_poverlayScreenTitle.get(); }
    // Whether any text of the screen, as last laid out, covers the rectangle
    // (view pixels, y downward); the game keeps its backdrop clear of it.
    bool CoversViewRect(int x, int y, int width, int height) const;

    // The current-menu slot, which owns its menu. SetCurrent deletes the
    // menu it replaces. A screen entered by keys or a controller (the last
    // input was one) starts with an item lit, so Return acts at once: the
    // item it was last left by, else its first reacting item, never one
    // the screen keeps from being lit first (one that deletes something).
    static void SetCurrent(std::unique_ptr<Menu> pmenu);
    // Lays the current menu out for the view now, as its next render would.
    static void LayOutCurrent(int width, int height);
    // Forgets which item each screen was left by (a new run of the game).
    static void ForgetItemsLeftBy();
    // Whether keys or a controller, rather than the pointer, moved last; the
    // game says so when its pause key opens the pause screen.
    static void SetKeysLead(bool fKeys) { fKeysLead = fKeys; }
    static bool DoKeysLead() { return fKeysLead; }
    static void ClearCurrent();
    static Menu* GetCurrent() { return m_pmenuCurrent.get(); }
    static void RenderCurrent(int width, int height);
    static void HandleEventCurrent(const GameEvent* pevent);

    // How often the framework has asked for its hover and click sounds
    // (whether or not effects are switched on); for tests and diagnostics.
    static int CountHoverSounds() { return cHoverSounds; }
    static int CountClickSounds() { return cClickSounds; }

    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

protected:
    // Sets the item's text from UTF-8: drops what no font can show and
    // keeps it within the item's text buffer.
    void SetItemText(int iItem, const char* szText);
    // Gives the screen its title (a fixed English text, localised), which
    // stands above the items in the menus' font, larger and without a box.
    void SetTitle(const char* szEnglish);
    // Lights the item before the screen is shown, whoever leads, quietly.
    void LightFirst(int iItem);

    // Lays the items out as a column at (x, y) for a view of width x height,
    // at the view's text scale (the pitch is 2 x font size x scale), kept
    // between yTop and yBottom and inside the view's width: a column that
    // does not fit moves up, then closes up, and moves left. Records the view
    // size, as Reposition does. With maxItemWidth, a wider item is first set
    // smaller (to no less than 60 %) to keep within it.
    void LayOutColumn(int x, int y, int width, int height, int yTop, int yBottom, int maxItemWidth = 0);
    // A box the screen draws besides its items and title, which the game
    // keeps its backdrop clear of as well (CoversViewRect); it outlives the menu's use of it.
    void AddOwnBox(const Overlay* poverlay) { m_apoverlayOwn.push_back(poverlay); }
    // Space kept free along the view's edges, in pixels at scale 1.
    static constexpr int kFitMargin = 4;
    // Space above a screen's first line, in pixels at scale 1.
    static constexpr int kTopMargin = 12;

    // The screen's settings rows, from a table that outlives the menu; shows
    // each of them.
    void SetSettingRows(const SettingRow* arow, int cRows);
    // Sets the item's text from its setting; false when it is no settings row.
    bool ShowSettingRow(int iItem);
    // Steps the item's setting (+1 up, -1 down) and shows it; false when it
    // is no settings row.
    bool StepSettingRow(int iItem, int direction);
    // A click on a screen of settings rows: a row steps up, and the item
    // iBack opens a new Back screen as the action's last step; false for
    // any other item.
    template <class Back> bool ClickSettingsRowOrBack(int iItem, int iBack)
    {
        if (StepSettingRow(iItem, 1))
            return true;
        if (iItem != iBack)
            return false;
        SetCurrent(std::make_unique<Back>());
        return true;
    }

    // The item Esc runs: by default the last navigable item (the screen's
    // "Back..." or "Main Menu"); a screen sets another, or kNoBackItem.
    static constexpr int kBackIsLastItem = -2;
    static constexpr int kNoBackItem = -1;
    int m_iBackItem = kBackIsLastItem;
    // While set, every key press goes to KeyDown, Esc and the arrows too.
    bool m_fCapturesKeys = false;
    // The item never lit on entering the screen (it deletes something), or -1.
    int m_iNeverLitFirst = -1;

    std::vector<std::unique_ptr<Overlay>> m_apoverlay; // one box per item
    int m_iHover;
    char m_szFont[32];
    int m_nFontSize;
    int m_cItems;
    int m_nWidth;
    int m_nHeight;
    int m_xOrigin;
    int m_yOrigin;

private:
    void SetItemLit(int iItem, bool fLit);
    // Moves the highlight to the item (which may be -1 or not react).
    void MoveHover(int iItem);
    void StepHover(int direction);
    // Runs the item's action as a click does; the menu may be gone after.
    static void RunItem(Menu* pmenu, int iItem);
    static void PlayClickSound();
    const SettingRow* FindSettingRow(int iItem) const;
    // True when the key walks, runs or leaves the menu (and it did so).
    bool HandleNavigationKey(unsigned short ch);
    void HandlePadButton(PadButton button);

    // The item lit when the screen is entered by keys, or -1.
    int FirstLitItem() const;

    const SettingRow* m_arowSetting = nullptr;
    int m_cSettingRows = 0;
    std::unique_ptr<Overlay> m_poverlayScreenTitle;
    std::vector<const Overlay*> m_apoverlayOwn;

    static std::unique_ptr<Menu> m_pmenuCurrent;
    // Made on first use and kept for the life of the process.
    static std::unique_ptr<GameSound> m_psndMouseover;
    static std::unique_ptr<GameSound> m_psndClick;
    static int cHoverSounds;
    static int cClickSounds;
    static bool fKeysLead;
};
