// SPDX-License-Identifier: MIT
#include "menus/MenuHelp.h"

#include "gfx/FlatDraw.h"
#include "menus/MenuKeyboard.h"
#include "menus/MenuMain.h"
#include "menus/MenuText.h"
#include "settings/SettingKeys.h"
#include "sys/KeyCodes.h"
#include "text/Overlay.h"

#include <algorithm>
#include <cstdio>

namespace {

// Names the drawing that goes with a page; Render turns it into a call of one of the Draw
// functions below.
enum class Picture { kGate, kKeys, kMarker, kMedals, kCode };

// Texts are kept in English and marked for the catalogue; ShowPage looks them up when the page is
// shown. A null line stands for the throttle line, which names the bound keys and so can't be a
// fixed text.
struct HelpPage {
    const char* szHeading;
    const char* aszLine[MenuHelp::kcLines];
    Picture picture;
};

// Pages show in this order. Each needs all four lines: one left out would be null and show as the
// throttle line.
const HelpPage kaPages[MenuHelp::kcPages] = {
    {N_("The goal"),
     {N_("Fly through the eight spinning gates in order, as fast as you can."),
      N_("Touch a gate to pass it; the marker moves on to the next."),
      N_("Your ship stops dead rather than touch a rock,"), N_("and the throttle drops to zero: plan your line.")},
     Picture::kGate},
    {N_("The controls"),
     {N_("Pointer: the ship turns toward it, harder near the edge."),
      N_("Arrow keys: steer; the longer held, the harder the turn."), nullptr, // the throttle keys, as bound
      N_("Controller: the left stick steers, the shoulder buttons set the throttle.")},
     Picture::kKeys},
    {N_("The guides"),
     {N_("The marker frames the next gate; off the view, an arrow points to it."),
      N_("The edge glows and a tone sounds just before a contact."),
      N_("The ghost flies your best run, or the par run, beside you."),
      N_("Each gate's split tells how far ahead or behind you are.")},
     Picture::kMarker},
    {N_("Medals and par"),
     {N_("Par is the time of the game's own pilot on the field."), N_("Match or beat it for the pilot medal."),
      N_("Gold, silver and bronze: within 1.25, 1.6 and 3 times par."),
      N_("The start card shows the par and the medal times.")},
     Picture::kMedals},
    {N_("Field codes and the Daily Field"),
     {N_("Every field has a code, such as 1B25-P7CY; -H marks half density."),
      N_("Give a friend the code: the same code is the same field."),
      N_("The Daily Field is the same for everyone on the same day (UTC)."),
      N_("Records lists the fields you raced; choose one to race it again.")},
     Picture::kCode},
};

// Like the other Draw functions, takes the top left corner and the side of a square, with y
// downward. With s = 140 the core is 40 wide round the point 70, 70, and the spikes reach the
// square's edges.
void DrawGate(float x, float y, float s)
{
    // The spiked gate: four spikes in the gate's colours round a pale core.
    const float c = s / 2, r = s / 2, w = s / 7;
    const float cx = x + c, cy = y + c;
    // The base of each spike runs through the centre, so the core has to be drawn after all four
    // to cover the bases.
    DrawFlatTriangle(cx - w, cy, cx + w, cy, cx, cy - r, 0.3f, 1.0f, 0.3f, 1.0f);
    DrawFlatTriangle(cx - w, cy, cx + w, cy, cx, cy + r, 0.8f, 0.3f, 1.0f, 1.0f);
    DrawFlatTriangle(cx, cy - w, cx, cy + w, cx - r, cy, 1.0f, 0.3f, 0.3f, 1.0f);
    DrawFlatTriangle(cx, cy - w, cx, cy + w, cx + r, cy, 1.0f, 0.7f, 0.2f, 1.0f);
    DrawFlatRect(cx - w, cy - w, cx + w, cy + w, 0.7f, 0.9f, 1.0f, 1.0f);
}

void DrawKeys(float x, float y, float s)
{
    // The four arrow keys as on a keyboard, each with its arrow.
    const float k = s / 3, g = s / 24;
    // The order is up, left, down, right, and the switch below depends on it. With s = 72 a cell
    // is 24 and the gap 3, which makes keys 18 wide; the up key's cell starts at 24, 12 and the
    // lower row at y = 36.
    const float ax[4] = {x + k, x, x + k, x + 2 * k}, ay[4] = {y + k / 2, y + 3 * k / 2, y + 3 * k / 2, y + 3 * k / 2};
    for (int i = 0; i < 4; ++i) {
        const float x0 = ax[i] + g, y0 = ay[i] + g, x1 = ax[i] + k - g, y1 = ay[i] + k - g;
        DrawFlatRect(x0, y0, x1, y1, 0.35f, 0.35f, 0.4f, 1.0f);
        // The tip lies a from the key's middle and the base a / 2 behind it. With s = 72, a is 6
        // against half a key of 9, so the arrow stays inside.
        const float mx = (x0 + x1) / 2, my = (y0 + y1) / 2, a = k / 4;
        switch (i) {
        case 0:
            DrawFlatTriangle(mx - a, my + a / 2, mx + a, my + a / 2, mx, my - a, 1.0f, 0.85f, 0.35f, 1.0f);
            break;
        case 1:
            DrawFlatTriangle(mx + a / 2, my - a, mx + a / 2, my + a, mx - a, my, 1.0f, 0.85f, 0.35f, 1.0f);
            break;
        case 2:
            DrawFlatTriangle(mx - a, my - a / 2, mx + a, my - a / 2, mx, my + a, 1.0f, 0.85f, 0.35f, 1.0f);
            break;
        default:
            DrawFlatTriangle(mx - a / 2, my - a, mx - a / 2, my + a, mx + a, my, 1.0f, 0.85f, 0.35f, 1.0f);
            break;
        }
    }
}

void DrawMarker(float x, float y, float s)
{
    // The marker's four corners round a gate, and the edge arrow beside it.
    const float t = s / 16, l = s / 4;
    // The frame is a square of three quarters of the side, centred in height; the last quarter of
    // the width is left to the arrow.
    const float x0 = x, y0 = y + s / 8, x1 = x + 3 * s / 4, y1 = y + 7 * s / 8;
    const float r = 1.0f, g = 0.85f, b = 0.35f;
    // Two bars make each corner, one lying and one standing, l long and t thick, both running
    // inward from the corner.
    DrawFlatRect(x0, y0, x0 + l, y0 + t, r, g, b, 1.0f);
    DrawFlatRect(x0, y0, x0 + t, y0 + l, r, g, b, 1.0f);
    DrawFlatRect(x1 - l, y0, x1, y0 + t, r, g, b, 1.0f);
    DrawFlatRect(x1 - t, y0, x1, y0 + l, r, g, b, 1.0f);
    DrawFlatRect(x0, y1 - t, x0 + l, y1, r, g, b, 1.0f);
    DrawFlatRect(x0, y1 - l, x0 + t, y1, r, g, b, 1.0f);
    DrawFlatRect(x1 - l, y1 - t, x1, y1, r, g, b, 1.0f);
    DrawFlatRect(x1 - t, y1 - l, x1, y1, r, g, b, 1.0f);
    // The gate fills what the corner arms leave free. With s = 160 the frame is 120 wide and the
    // arms 40, so the gate is 40 wide and sits in the middle.
    DrawGate(x0 + l, y0 + l, x1 - x0 - 2 * l);
    // The tip touches the right edge of the square, at 160 for s = 160, with the base at 140,
    // clear of the frame's end at 120.
    DrawFlatTriangle(x + s, y + s / 2, x + 7 * s / 8, y + 3 * s / 8, x + 7 * s / 8, y + 5 * s / 8, r, g, b, 1.0f);
}

void DrawMedals(float x, float y, float s)
{
    // Gold, silver and bronze on their ribbons.
    const float colours[3][3] = {{1.0f, 0.8f, 0.2f}, {0.8f, 0.8f, 0.85f}, {0.8f, 0.5f, 0.25f}};
    const float w = s / 3;
    for (int i = 0; i < 3; ++i) {
        // An eighth of a column stays free on either side. With s = 96 a column is 32 and the
        // first medal runs from 4 to 28.
        const float x0 = x + i * w + w / 8, x1 = x + (i + 1) * w - w / 8;
        DrawFlatTriangle(x0, y, x1, y, (x0 + x1) / 2, y + s / 2, 0.3f, 0.4f, 0.9f, 1.0f);
        // Starts w / 8 above the ribbon's tip and is drawn after it, so the two overlap and no gap
        // shows: with s = 96 the tip is at 48 and the medal begins at 44.
        DrawFlatRect(x0, y + s / 2 - w / 8, x1, y + s / 2 + 3 * w / 4, colours[i][0], colours[i][1], colours[i][2],
                     1.0f);
    }
}

void DrawCode(float x, float y, float s)
{
    // A card with the code's eight characters in two groups.
    DrawFlatRect(x, y + s / 4, x + s, y + 3 * s / 4, 0.2f, 0.2f, 0.3f, 1.0f);
    const float c = s / 11;
    for (int i = 0; i < 8; ++i) {
        // From the fifth character on, one cell is skipped for the hyphen. With s = 110 a cell is
        // 10: the fourth box starts at 36.25 and the fifth at 56.25.
        const float cx = x + c / 2 + c * float(i + (i >= 4 ? 1 : 0)) + c / 8;
        DrawFlatRect(cx, y + s / 2 - c * 0.8f, cx + c * 0.75f, y + s / 2 + c * 0.8f, 0.9f, 0.9f, 1.0f, 1.0f);
    }
    // The hyphen, in the skipped cell: from 46.25 to 55 with s = 110, between the fourth box's end
    // at 43.75 and the fifth's start.
    DrawFlatRect(x + c / 2 + 4 * c + c / 8, y + s / 2 - c / 8, x + c / 2 + 5 * c, y + s / 2 + c / 8, 0.9f, 0.9f, 1.0f,
                 1.0f);
}

} // namespace

MenuHelp::MenuHelp()
    : Menu(0, 0, kcItems, kszMenuFont, 16)
{
    SetTitle(N_("Help"));
    SetItemText(kBack, MenuString("Back to Main Menu").c_str());
    // Fills the heading, the lines and both page buttons, which have no text until then.
    ShowPage(0);
}

MenuHelp::~MenuHelp() = default;

// Rewrites every item but Back for the page. iPage isn't checked and indexes kaPages directly, so
// callers must keep it from 0 to kcPages - 1.
void MenuHelp::ShowPage(int iPage)
{
    m_iPage = iPage;
    const HelpPage& page = kaPages[iPage];
    // A translated heading too long for the buffer is cut by snprintf. Pages count from 0 inside
    // and from 1 on screen: page 0 reads "The goal (1 of 5)".
    char szHeading[kcchMenuItemMax + 1];
    // TRANSLATORS: a Help page's heading, then the page shown and the number of pages.
    std::snprintf(szHeading, sizeof szHeading, MenuString("%s (%d of %d)").c_str(), MenuString(page.szHeading).c_str(),
                  iPage + 1, kcPages);
    SetItemText(kHeading, szHeading);
    for (int i = 0; i < kcLines; ++i) {
        std::string line;
        if (page.aszLine[i] != nullptr) {
            line = MenuString(page.aszLine[i]);
        } else {
            // TRANSLATORS: the two %s are the keys that raise and lower the throttle.
            line = Formatted(MenuString("Throttle: %s and %s, or the mouse wheel."),
                             KeyName(BoundKeyCharacter(SettingKey::kKeyDefaultThrustUp)),
                             KeyName(BoundKeyCharacter(SettingKey::kKeyDefaultThrustDown)));
        }
        SetItemText(kFirstLine + i, line.c_str());
    }
    // A button that leads nowhere is blanked. The conditions must match those in
    // DoesItemReactToMouse, or an empty row could be clicked.
    SetItemText(kPreviousPage, iPage > 0 ? MenuString("Previous Page").c_str() : "");
    SetItemText(kNextPage, iPage + 1 < kcPages ? MenuString("Next Page").c_str() : "");
}

bool MenuHelp::DoesItemReactToMouse(int iItem) const
{
    if (iItem == kPreviousPage)
        return m_iPage > 0;
    if (iItem == kNextPage)
        return m_iPage + 1 < kcPages;
    // The heading, the lines and the picture's rows are there to be read only.
    return iItem == kBack;
}

bool MenuHelp::MouseUp(int iItem)
{
    // This test also keeps ShowPage in range: Previous passes only above page 0, and Next only
    // below the last.
    if (!DoesItemReactToMouse(iItem))
        return false;
    if (iItem == kBack) {
        Menu::SetCurrent(std::make_unique<MenuMain>());
    } else {
        // Back is dealt with above, so an item that isn't Next must be Previous.
        ShowPage(m_iPage + (iItem == kNextPage ? 1 : -1));
        // Keys stay on a page button that is still there.
        if (!IsItemNavigable(GetHoverIndex()))
            LightFirst(iItem == kNextPage ? kPreviousPage : kNextPage);
    }
    return true;
}

// Returns true only when a page was turned; Page Down on the last page is reported as not handled.
bool MenuHelp::KeyDown(unsigned short ch)
{
    // Page Up and Page Down, Left and Right turn the pages.
    const bool fNext = ch == KeyCode::kPageDown || ch == KeyCode::kRightArrow;
    const bool fPrevious = ch == KeyCode::kPageUp || ch == KeyCode::kLeftArrow;
    if (fNext && m_iPage + 1 < kcPages)
        ShowPage(m_iPage + 1);
    else if (fPrevious && m_iPage > 0)
        ShowPage(m_iPage - 1);
    else
        return false;
    return true;
}

void MenuHelp::Reposition(int width, int height)
{
    // Text starts a tenth in from the left. The width passed last is what remains from there to
    // the right margin, so long lines are measured against the space they have.
    const int x = width / 10;
    LayOutColumn(x, height / 6, width, height, 0, height,
                 width - x - int(kFitMargin * OverlayViewScale(width, height)));
}

// Works from where the rows stand now, so the layout must be done first. The side is the height
// from the picture's row to the Previous button, less an eighth: rows at 300 and 380 give 70. It
// is never negative.
void MenuHelp::GetPictureBox(int* px, int* py, int* psize) const
{
    int x, y, w, h, xNext, yNext;
    m_apoverlay[kPicture]->GetDimensions(&x, &y, &w, &h);
    m_apoverlay[kPreviousPage]->GetDimensions(&xNext, &yNext, &w, &h);
    *px = m_xOrigin;
    *py = y;
    *psize = std::max(0, yNext - y - (yNext - y) / 8);
}

void MenuHelp::Render(int width, int height)
{
    Menu::Render(width, height);
    int x, y, s;
    GetPictureBox(&x, &y, &s);
    // With no height between the rows there is nothing to draw, and flat drawing isn't even begun.
    if (s <= 0)
        return;
    // Lives to the end of the function, so all the drawing below happens within its lifetime.
    FlatDrawing flat(width, height);
    const float fx = float(x), fy = float(y), fs = float(s);
    switch (kaPages[m_iPage].picture) {
    case Picture::kGate:
        DrawGate(fx, fy, fs);
        break;
    case Picture::kKeys:
        DrawKeys(fx, fy, fs);
        break;
    case Picture::kMarker:
        DrawMarker(fx, fy, fs);
        break;
    case Picture::kMedals:
        DrawMedals(fx, fy, fs);
        break;
    case Picture::kCode:
        DrawCode(fx, fy, fs);
        break;
    }
}
