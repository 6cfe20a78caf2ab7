// SPDX-License-Identifier: MIT
#include "menus/Menu.h"

#include "audio/GameSound.h"
#include "core/GameEvent.h"
#include "text/Overlay.h"
#include "sys/AssetFiles.h"
#include "menus/MenuText.h"
#include "menus/SettingRow.h"
#include "sys/KeyCodes.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <typeinfo>

// Runs the menu screens: one static slot owns the current menu, which takes the events, lays out
// its column of overlays and draws it. Navigation by mouse, keys and pad goes through MoveHover,
// which moves the highlight, or RunItem, which calls the screen's MouseUp. That action may replace
// and delete its own menu, so what must outlive it is kept in statics. Layout is lazy: a changed
// text or title zeroes m_nWidth, and the next LayOutCurrent places the column again.
std::unique_ptr<Menu> Menu::m_pmenuCurrent;
std::unique_ptr<GameSound> Menu::m_psndMouseover;
std::unique_ptr<GameSound> Menu::m_psndClick;
int Menu::cHoverSounds = 0;
int Menu::cClickSounds = 0;
bool Menu::fKeysLead = false;

// Which item each screen (by class) was last left by, and the item whose
// action runs now, so the screen that action opens can tell.
static std::map<std::string, int> s_mapItemLeftBy;
// Compared by address only and never dereferenced, since the menu may be deleted while its action
// runs.
static const Menu* s_pmenuRunning = nullptr;
static int s_iItemRunning = -1;

// The screen's class, which the memory of items left by is kept under.
static std::string ScreenName(const Menu& menu) { return typeid(menu).name(); }

static const float kaflTextNormal[4] = {0.7f, 0.7f, 0.7f, 1.0f};
static const float kaflBorderNormal[4] = {0.0f, 0.0f, 0.0f, 0.0f};
static const float kaflLit[4] = {1.0f, 1.0f, 1.0f, 1.0f};
static const float kaflTitle[4] = {1.0f, 0.85f, 0.35f, 1.0f};
// A screen's title, half as large again as its items.
static const int knTitleFontSize = 28;

// A negative item count is taken as zero. The items start two font sizes apart (size 20 at y 100
// puts item 2 at 180), and the zero m_nWidth makes the first LayOutCurrent place them properly.
Menu::Menu(int x, int y, int cItems, const char* szFont, int nFontSize)
    : m_iHover(-1),
      m_nFontSize(nFontSize),
      m_cItems(cItems > 0 ? cItems : 0),
      m_nWidth(0),
      m_nHeight(0),
      m_xOrigin(x),
      m_yOrigin(y)
{
    std::strncpy(m_szFont, szFont ? szFont : "", sizeof m_szFont - 1);
    // strncpy writes no terminator when the name fills the space it is given.
    m_szFont[sizeof m_szFont - 1] = '\0';

    m_apoverlay.reserve(size_t(m_cItems));
    for (int i = 0; i < m_cItems; ++i) {
        m_apoverlay.push_back(std::make_unique<Overlay>(x, y + 2 * m_nFontSize * i, m_nFontSize, m_szFont));
        SetItemLit(i, false);
    }
}

Menu::~Menu() = default;

bool Menu::DoesItemReactToMouse(int) const { return true; }

bool Menu::KeyDown(unsigned short) { return false; }

// The table is kept by pointer, not copied, so it must outlive its use by this menu. Each row's
// iItem must be a valid item index, because SetItem does not check it.
void Menu::SetSettingRows(const SettingRow* arow, int cRows)
{
    m_arowSetting = arow;
    m_cSettingRows = cRows;
    for (int i = 0; i < cRows; ++i)
        ShowSettingRow(arow[i].iItem);
}

const SettingRow* Menu::FindSettingRow(int iItem) const
{
    for (int i = 0; i < m_cSettingRows; ++i)
        if (m_arowSetting[i].iItem == iItem)
            return &m_arowSetting[i];
    // Null is the ordinary answer for an item that is no setting, and it makes ShowSettingRow and
    // StepSettingRow return false.
    return nullptr;
}

bool Menu::ShowSettingRow(int iItem)
{
    const SettingRow* prow = FindSettingRow(iItem);
    if (prow == nullptr)
        return false;
    SetItemText(iItem, SettingRowText(*prow).c_str());
    return true;
}

bool Menu::StepSettingRow(int iItem, int direction)
{
    const SettingRow* prow = FindSettingRow(iItem);
    if (prow == nullptr)
        return false;
    // The level is stepped first, so that the text fetched by ShowSettingRow is made after the
    // change.
    StepSettingLevel(*prow, direction);
    return ShowSettingRow(iItem);
}

void Menu::SetItem(int iItem, const char* szText)
{
    m_apoverlay[iItem]->SetString(szText);
    m_nWidth = 0; // a longer text may no longer fit where the column stands
}

void Menu::SetTitle(const char* szEnglish)
{
    // The position is provisional: LayOutColumn places the title and makes room for it above the
    // items. A second call replaces the earlier title.
    m_poverlayScreenTitle = std::make_unique<Overlay>(0, 0, knTitleFontSize, m_szFont);
    m_poverlayScreenTitle->SetString(MenuItemText(MenuString(szEnglish).c_str()).c_str());
    m_poverlayScreenTitle->SetBorderColor(0, 0, 0, 0);
    m_poverlayScreenTitle->SetTextColor(kaflTitle[0], kaflTitle[1], kaflTitle[2], kaflTitle[3]);
    m_nWidth = 0;
}

// Lights an item without the rollover sound that MoveHover would play. The old hover is
// range-checked because it may be -1; iItem is not, so it must be valid.
void Menu::LightFirst(int iItem)
{
    if (m_iHover >= 0 && m_iHover < m_cItems)
        SetItemLit(m_iHover, false);
    m_iHover = iItem;
    SetItemLit(iItem, true);
}

// Tells whether a visible text box of this screen overlaps the rectangle, looking at the title,
// the screen's own overlays and the items.
bool Menu::CoversViewRect(int x, int y, int width, int height) const
{
    auto covers = [&](const Overlay* poverlay) {
        const char* sz = poverlay->GetString();
        if (sz == nullptr || sz[0] == '\0')
            return false;
        int bx, by, bw, bh;
        poverlay->GetDimensions(&bx, &by, &bw, &bh);
        // Strict comparisons, so boxes that only touch do not overlap: one from 10 to 30 does not
        // cover a rectangle starting at 30.
        return bx < x + width && x < bx + bw && by < y + height && y < by + bh;
    };
    if (m_poverlayScreenTitle != nullptr && covers(m_poverlayScreenTitle.get()))
        return true;
    for (const Overlay* poverlay : m_apoverlayOwn)
        if (covers(poverlay))
            return true;
    for (const auto& poverlay : m_apoverlay)
        if (covers(poverlay.get()))
            return true;
    return false;
}

void Menu::SetItemText(int iItem, const char* szText) { SetItem(iItem, MenuItemText(szText).c_str()); }

void Menu::SetItemLit(int iItem, bool fLit)
{
    const float* aflText = fLit ? kaflLit : kaflTextNormal;
    const float* aflBorder = fLit ? kaflLit : kaflBorderNormal;
    m_apoverlay[iItem]->SetBorderColor(aflBorder[0], aflBorder[1], aflBorder[2], aflBorder[3]);
    m_apoverlay[iItem]->SetTextColor(aflText[0], aflText[1], aflText[2], aflText[3]);
}

void Menu::SetOffset(int x, int y)
{
    for (int i = 0; i < m_cItems; ++i) {
        int bx, by, bw, bh;
        m_apoverlay[i]->GetDimensions(&bx, &by, &bw, &bh);
        // Moves by the change of origin, which keeps the spacing: with the origin going from 100
        // to 50, an item at 120 lands at 70.
        m_apoverlay[i]->MoveTo(bx - m_xOrigin + x, by - m_yOrigin + y);
    }
    m_xOrigin = x;
    m_yOrigin = y;
}

void Menu::Reposition(int width, int height) { LayOutColumn(width / 2, height / 2, width, height, 0, height); }

// Fits and measures every item first, then settles y, pitch and x, and only then moves the
// overlays. A positive maxItemWidth limits the width of each item.
void Menu::LayOutColumn(int x, int y, int width, int height, int yTop, int yBottom, int maxItemWidth)
{
    const float scale = OverlayViewScale(width, height);
    const int margin = int(kFitMargin * scale);
    int widest = 0, boxHeight = 0;
    for (int i = 0; i < m_cItems; ++i) {
        if (maxItemWidth > 0)
            m_apoverlay[i]->FitToViewWithin(width, height, maxItemWidth);
        else
            m_apoverlay[i]->FitToView(width, height);
        int bx, by, bw, bh;
        m_apoverlay[i]->GetDimensions(&bx, &by, &bw, &bh);
        widest = bw > widest ? bw : widest;
        boxHeight = bh > boxHeight ? bh : boxHeight;
    }
    // The screen's own place first; where the column would leave the view
    // (a small window, a long list) it moves up, then closes up, and moves
    // left, so that every item stays on the screen.
    int pitch = int(2 * m_nFontSize * scale + 0.5f);
    yTop += std::max(margin, int(kTopMargin * scale));
    yBottom -= margin;
    // The title stands above the first item, half a pitch clear of it.
    int titleWidth = 0, reserve = 0;
    if (m_poverlayScreenTitle != nullptr) {
        m_poverlayScreenTitle->FitToViewWithin(width, height, width - 2 * margin);
        int bx, by, bh;
        m_poverlayScreenTitle->GetDimensions(&bx, &by, &titleWidth, &bh);
        reserve = bh + pitch / 2;
        yTop += reserve;
    }
    // At least 1, so the division below is defined for a column of one item or none.
    const int cGaps = m_cItems > 1 ? m_cItems - 1 : 1;
    // Ten items of pitch 40 and box height 24, asked for at y 240 with yBottom 470, would end at
    // 624, so y becomes 470 - 360 - 24 = 86.
    if (y + pitch * (m_cItems - 1) + boxHeight > yBottom)
        y = yBottom - pitch * (m_cItems - 1) - boxHeight;
    if (y < yTop) {
        y = yTop;
        // Continuing with yTop 100, the column starts at 100 and the pitch becomes (470 - 100 -
        // 24) / 9 = 38. If the room per item is no more than a box height, the pitch is the
        // smaller of box height and old pitch.
        const int closer = (yBottom - yTop - boxHeight) / cGaps;
        pitch = closer > boxHeight ? closer : (boxHeight < pitch ? boxHeight : pitch);
    }
    if (x + widest > width - margin)
        x = width - margin - widest;
    // Tested after the right edge, so a column too wide for both margins keeps its left end in
    // view.
    if (x < margin)
        x = margin;
    for (int i = 0; i < m_cItems; ++i)
        m_apoverlay[i]->MoveTo(x, y + pitch * i);
    // The title shares the column's left edge unless it is too long for that, and then it slides
    // left. y is at least yTop, which includes the reserve, so the title stays below the top
    // margin.
    if (m_poverlayScreenTitle != nullptr)
        m_poverlayScreenTitle->MoveTo(std::max(margin, std::min(x, width - margin - titleWidth)), y - reserve);
    m_xOrigin = x;
    m_yOrigin = y;
    // The recorded size marks the layout as current for LayOutCurrent, and PointToIOverlay needs
    // the height.
    m_nHeight = height;
    m_nWidth = width;
}

void Menu::Render(int width, int height)
{
    if (m_poverlayScreenTitle != nullptr)
        m_poverlayScreenTitle->Render(width, height);
    for (int i = 0; i < m_cItems; ++i)
        m_apoverlay[i]->Render(width, height);
}

int Menu::PointToIOverlay(int x, int y) const
{
    // Event y counts up from the bottom while overlay boxes count down from the top: in a view 480
    // high, y 100 becomes 380.
    const int yDown = m_nHeight - y;
    for (int i = 0; i < m_cItems; ++i) {
        int bx, by, bw, bh;
        m_apoverlay[i]->GetDimensions(&bx, &by, &bw, &bh);
        // Edges count as inside, so where two boxes touch, the item with the lower index wins.
        if (bx <= x && x <= bx + bw && by <= yDown && yDown <= by + bh)
            return i;
    }
    return -1;
}

bool Menu::IsItemNavigable(int iItem) const
{
    // The range test comes first, so callers may pass -1 or m_cItems, as StepHover and
    // HandleNavigationKey can.
    if (iItem < 0 || iItem >= m_cItems || !DoesItemReactToMouse(iItem))
        return false;
    const char* szText = m_apoverlay[iItem]->GetString();
    return szText && szText[0] != '\0';
}

int Menu::GetBackItem() const
{
    // A back item chosen by the screen is returned without asking whether it is navigable;
    // otherwise the last navigable item serves.
    if (m_iBackItem != kBackIsLastItem)
        return m_iBackItem;
    for (int i = m_cItems - 1; i >= 0; --i)
        if (IsItemNavigable(i))
            return i;
    return kNoBackItem;
}

void Menu::MoveHover(int iItem)
{
    const int iOld = m_iHover;
    m_iHover = iItem;
    // Without this return, a pointer moving about inside one item would sound the rollover again
    // on every event.
    if (m_iHover == iOld)
        return;
    if (iOld >= 0 && DoesItemReactToMouse(iOld))
        SetItemLit(iOld, false);
    // An item that does not react still becomes the hover, but stays unlit and silent.
    if (m_iHover >= 0 && DoesItemReactToMouse(m_iHover)) {
        SetItemLit(m_iHover, true);
        if (!m_psndMouseover)
            m_psndMouseover = std::make_unique<GameSound>(Asset::kRolloverSound.szName);
        ++cHoverSounds;
        m_psndMouseover->Play();
    }
}

void Menu::StepHover(int direction)
{
    // From nothing lit, down starts at the top and up at the bottom.
    int i = IsItemNavigable(m_iHover) ? m_iHover : (direction > 0 ? -1 : m_cItems);
    // At most one lap, so the search ends when nothing is navigable, and an empty menu never
    // reaches the modulo.
    for (int tries = 0; tries < m_cItems; ++tries) {
        // Adding m_cItems keeps the remainder from going negative. With five items, up from 0
        // gives 4, down from the start value -1 gives 0, and up from the start value 5 gives 4.
        i = (i + direction + m_cItems) % m_cItems;
        if (IsItemNavigable(i)) {
            MoveHover(i);
            return;
        }
    }
}

// iItem is -1 for a click beside every item, so each MouseUp must accept that value.
void Menu::RunItem(Menu* pmenu, int iItem)
{
    s_pmenuRunning = pmenu;
    s_iItemRunning = iItem;
    // MouseUp may delete the menu: nothing of it is touched afterwards.
    const bool fRan = pmenu->MouseUp(iItem);
    // Cleared so that a SetCurrent made outside an item's action records no item as left by.
    s_pmenuRunning = nullptr;
    if (fRan)
        PlayClickSound();
}

void Menu::PlayClickSound()
{
    if (!m_psndClick)
        m_psndClick = std::make_unique<GameSound>(Asset::kClickSound.szName);
    ++cClickSounds;
    m_psndClick->Play();
}

// True means the key is used up; false lets HandleEvent offer it to the screen's KeyDown.
bool Menu::HandleNavigationKey(unsigned short ch)
{
    switch (ch) {
    case KeyCode::kUpArrow:
    case KeyCode::kBackTab:
        StepHover(-1);
        return true;
    case KeyCode::kDownArrow:
    case KeyCode::kTab:
        StepHover(1);
        return true;
    case KeyCode::kReturn:
    case KeyCode::kEnter:
    case KeyCode::kSpace:
        // With nothing navigable lit the key does nothing, yet it still counts as used.
        if (IsItemNavigable(m_iHover))
            RunItem(this, m_iHover);
        return true;
    case KeyCode::kEscape: {
        const int iBack = GetBackItem();
        if (iBack >= 0)
            RunItem(this, iBack);
        return true;
    }
    case KeyCode::kLeftArrow:
    case KeyCode::kRightArrow:
        // A step of the lit settings row sounds as its click does; elsewhere
        // the screen may take the key.
        if (!StepSettingRow(m_iHover, ch == KeyCode::kRightArrow ? 1 : -1))
            return false;
        PlayClickSound();
        return true;
    default:
        return false;
    }
}

// Buttons are mapped to keys, so pad and keyboard share one behaviour. The result is dropped, so a
// button that navigation ignores does not reach KeyDown.
void Menu::HandlePadButton(PadButton button)
{
    switch (button) {
    case PadButton::kUp:
        HandleNavigationKey(KeyCode::kUpArrow);
        break;
    case PadButton::kDown:
        HandleNavigationKey(KeyCode::kDownArrow);
        break;
    case PadButton::kA:
        HandleNavigationKey(KeyCode::kReturn);
        break;
    case PadButton::kB:
        HandleNavigationKey(KeyCode::kEscape);
        break;
    default:
        break;
    }
}

void Menu::HandleEvent(const GameEvent* pevent)
{
    int dx = 0, dy = 0, x = 0, y = 0;
    PadButton button;
    if (pevent->IsMouseMove(dx, dy, x, y)) {
        fKeysLead = false;
        MoveHover(PointToIOverlay(x, y));
    } else if (pevent->IsMouseUp(x, y)) {
        fKeysLead = false;
        RunItem(this, PointToIOverlay(x, y));
    } else if (pevent->IsKey()) {
        // Set before the key is handled: an action that opens a screen reaches SetCurrent inside
        // this call, which reads the flag to decide whether to light an item.
        fKeysLead = true;
        const unsigned short ch = pevent->GetUniChar();
        // A screen that captures keys gets arrows, Return and Esc itself, because the first test
        // skips navigation. The menu may be gone after either call, so no member is read
        // afterwards.
        if (m_fCapturesKeys || !pevent->IsKeyDown() || !HandleNavigationKey(ch))
            KeyDown(ch);
    } else if (pevent->IsPadButton(button)) {
        fKeysLead = true;
        HandlePadButton(button);
    }
}

void Menu::SetCurrent(std::unique_ptr<Menu> pmenuNew)
{
    // The old menu may be the one whose action is running; it is gone once
    // this returns, and the slot never points at a deleted menu.
    std::unique_ptr<Menu> pmenuOld = std::move(m_pmenuCurrent);
    m_pmenuCurrent = std::move(pmenuNew);
    Menu* pmenu = m_pmenuCurrent.get();
    // An item that leads to another screen is the one to light on coming
    // back; one that rebuilds its own screen (a new page) is not.
    if (pmenuOld != nullptr && pmenuOld.get() == s_pmenuRunning &&
        (pmenu == nullptr || ScreenName(*pmenu) != ScreenName(*pmenuOld)))
        s_mapItemLeftBy[ScreenName(*pmenuOld)] = s_iItemRunning;
    // Deleted only now, because the test above needs the old menu's address and class name.
    pmenuOld.reset();
    // Lit quietly: the click that led here has just sounded.
    if (pmenu != nullptr && fKeysLead && !pmenu->IsItemNavigable(pmenu->m_iHover)) {
        const int iLit = pmenu->FirstLitItem();
        if (iLit >= 0) {
            pmenu->m_iHover = iLit;
            pmenu->SetItemLit(iLit, true);
        }
    }
}

// Prefers the item this class of screen was last left by, if it is still navigable, then the first
// navigable one from the top. m_iNeverLitFirst is passed over in both cases, and -1 means nothing
// is lit.
int Menu::FirstLitItem() const
{
    const auto it = s_mapItemLeftBy.find(ScreenName(*this));
    if (it != s_mapItemLeftBy.end() && it->second != m_iNeverLitFirst && IsItemNavigable(it->second))
        return it->second;
    for (int i = 0; i < m_cItems; ++i)
        if (i != m_iNeverLitFirst && IsItemNavigable(i))
            return i;
    return -1;
}

void Menu::ForgetItemsLeftBy() { s_mapItemLeftBy.clear(); }

void Menu::LayOutCurrent(int width, int height)
{
    Menu* pmenu = m_pmenuCurrent.get();
    // An unchanged size skips the work, so positions set by SetOffset last until the view or a
    // text changes.
    if (pmenu != nullptr && (pmenu->m_nHeight != height || pmenu->m_nWidth != width))
        pmenu->Reposition(width, height);
}

// Goes through SetCurrent, so closing the menus from an item's action also remembers that item.
void Menu::ClearCurrent() { SetCurrent(nullptr); }

void Menu::RenderCurrent(int width, int height)
{
    // Laying out before drawing lets a text changed since the last frame be fitted before it is
    // seen.
    LayOutCurrent(width, height);
    if (Menu* pmenu = m_pmenuCurrent.get())
        pmenu->Render(width, height);
}

void Menu::HandleEventCurrent(const GameEvent* pevent)
{
    // The call may replace or empty the slot, so nothing is read from the menu after it.
    if (m_pmenuCurrent && pevent)
        m_pmenuCurrent->HandleEvent(pevent);
}
