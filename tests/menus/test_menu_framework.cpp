// SPDX-License-Identifier: MIT
// Layout, hit test, highlighting with its sounds, clicks and the current-menu
// slot, on a small menu whose items and answers each case chooses.

#include "MenuTestSupport.h"

#include "text/Overlay.h"
#include "text/StringTexture.h"

#include <set>

namespace {

struct Box {
    int x, y, w, h;
};

Box ItemBox(const Menu* pmenu, int iItem)
{
    Box b;
    pmenu->GetItemOverlay(iItem)->GetDimensions(&b.x, &b.y, &b.w, &b.h);
    return b;
}

bool IsLit(const Menu* pmenu, int iItem)
{
    const StringTexture* ptex = pmenu->GetItemOverlay(iItem)->GetTexture();
    const RGBAColor text = ptex->textColor();
    const RGBAColor border = ptex->borderColor();
    const RGBAColor white{1, 1, 1, 1};
    const RGBAColor grey{0.7f, 0.7f, 0.7f, 1};
    const RGBAColor clear{0, 0, 0, 0};
    EXPECT_TRUE((text == white && border == white) || (text == grey && border == clear))
        << "item " << iItem << " has neither the normal nor the lit colours";
    return text == white;
}

// A menu of four items, all reacting except item 2; MouseUp answers as told
// and may replace the current menu as its last step.
class ProbeMenu : public Menu {
public:
    explicit ProbeMenu(int cItems = 4, int nFontSize = 20)
        : Menu(0, 0, cItems, "Helvetica", nFontSize)
    {
        for (int i = 0; i < cItems; ++i)
            SetItem(i, ("Item number " + std::to_string(i)).c_str());
    }
    bool MouseUp(int iItem) override
    {
        clicks.push_back(iItem);
        if (iItem == iReplaces) {
            Menu::SetCurrent(std::make_unique<ProbeMenu>());
            return true;
        }
        if (iItem == iClears) {
            Menu::ClearCurrent();
            return true;
        }
        return iItem >= 0 && fTakesClicks;
    }
    bool DoesItemReactToMouse(int iItem) const override { return iItem != 2; }

    std::vector<int> clicks;
    bool fTakesClicks = true;
    int iReplaces = -100;
    int iClears = -100;
};

} // namespace

using MenuFramework = MenuTest;

TEST_F(MenuFramework, BaseLayoutStartsAtTheViewCentreWithTwiceTheFontSizeAsPitch)
{
    ProbeMenu* pmenu = Show(std::make_unique<ProbeMenu>());
    for (int i = 0; i < 4; ++i) {
        const Box b = ItemBox(pmenu, i);
        EXPECT_EQ(b.x, kWidth / 2);
        EXPECT_EQ(b.y, kHeight / 2 + 40 * i);
        EXPECT_GT(b.w, 8);
        EXPECT_GT(b.h, 4);
    }
    EXPECT_EQ(pmenu->GetHoverIndex(), -1);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(IsLit(pmenu, i));
}

TEST_F(MenuFramework, RepositionsOnEveryViewSizeChangeKeepingRelativePlaces)
{
    ProbeMenu* pmenu = Show(std::make_unique<ProbeMenu>());
    // Odd sizes check the truncating halves; the last returns to the start.
    // Above 768 pixels high the pitch grows with the text.
    const int sizes[][2] = {{1024, 768}, {1025, 769}, {640, 480}, {1920, 1080}, {kWidth, kHeight}};
    for (const auto& size : sizes) {
        Frame(size[0], size[1]);
        const int pitch = int(40 * OverlayViewScale(size[0], size[1]) + 0.5f);
        for (int i = 0; i < 4; ++i) {
            const Box b = ItemBox(pmenu, i);
            EXPECT_EQ(b.x, size[0] / 2) << size[0] << "x" << size[1];
            EXPECT_EQ(b.y, size[1] / 2 + pitch * i) << size[0] << "x" << size[1];
        }
    }
    // The hit test follows the last reposition's height.
    Frame(1024, 768);
    EXPECT_EQ(pmenu->PointToIOverlay(512 + 2, 768 - (384 + 40 + 2)), 1);
}

TEST_F(MenuFramework, HitTestIncludesAllFourEdges)
{
    ProbeMenu* pmenu = Show(std::make_unique<ProbeMenu>());
    const Box b = ItemBox(pmenu, 1);
    auto hit = [&](int x, int yDown) { return pmenu->PointToIOverlay(x, kHeight - yDown); };
    struct Case {
        int x, yDown, expected;
    };
    const Case cases[] = {
        {b.x, b.y, 1},
        {b.x + b.w, b.y, 1},
        {b.x, b.y + b.h, 1},
        {b.x + b.w, b.y + b.h, 1},
        {b.x + b.w / 2, b.y + b.h / 2, 1},
        {b.x - 1, b.y + 1, -1},
        {b.x + b.w + 1, b.y + 1, -1},
        {b.x + 1, b.y - 1, -1},
        {b.x + 1, b.y + b.h + 1, -1},
        {0, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hit(c.x, c.yDown), c.expected) << "(" << c.x << ", " << c.yDown << ")";
}

TEST_F(MenuFramework, HoverLightsReactingItemsWithOneSoundPerChange)
{
    ProbeMenu* pmenu = Show(std::make_unique<ProbeMenu>());
    const Box b0 = ItemBox(pmenu, 0);
    const ViewPoint off{5, 5};
    const ViewPoint inItem0Elsewhere{b0.x + 1, kHeight - (b0.y + 1)};
    const int cTexturesItem2 = int(pmenu->GetItemOverlay(2)->GetTexture()->texturesMade());

    struct Step {
        const char* what;
        int iTarget; // -1: off every item; -2: another point of item 0
        int hoverAfter;
        std::set<int> lit;
        int sounds;
    };
    const Step steps[] = {
        {"onto item 0", 0, 0, {0}, 1},
        {"within item 0", -2, 0, {0}, 0},
        {"straight onto item 1", 1, 1, {1}, 1},
        {"onto non-reacting item 2", 2, 2, {}, 0},
        {"off every item", -1, -1, {}, 0},
        {"onto item 3", 3, 3, {3}, 1},
        {"onto non-reacting item 2 from a lit one", 2, 2, {}, 0},
        {"back onto item 3", 3, 3, {3}, 1},
        {"off every item from a lit one", -1, -1, {}, 0},
    };
    for (const Step& step : steps) {
        const int cBefore = Menu::CountHoverSounds();
        if (step.iTarget == -1)
            MoveTo(off);
        else if (step.iTarget == -2)
            MoveTo(inItem0Elsewhere);
        else
            MoveOnto(step.iTarget);
        Frame();
        EXPECT_EQ(pmenu->GetHoverIndex(), step.hoverAfter) << step.what;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(IsLit(pmenu, i), step.lit.count(i) == 1) << step.what << ", item " << i;
        EXPECT_EQ(Menu::CountHoverSounds() - cBefore, step.sounds) << step.what;
    }
    // Nothing ever recoloured the non-reacting item, so its texture was never rebuilt.
    EXPECT_EQ(int(pmenu->GetItemOverlay(2)->GetTexture()->texturesMade()), cTexturesItem2);
}

TEST_F(MenuFramework, ClickSoundPlaysOncePerTakenClickAndHighlightStays)
{
    ProbeMenu* pmenu = Show(std::make_unique<ProbeMenu>());
    MoveOnto(1);
    struct Case {
        const char* what;
        bool fTakes;
        int iTarget; // -1: off every item
        int clickSeen;
        int sounds;
    };
    const Case cases[] = {
        {"taken click", true, 1, 1, 1},
        {"refused click", false, 1, 1, 0},
        {"click off every item", true, -1, -1, 0},
        {"click on a non-reacting item that takes it", true, 2, 2, 1},
    };
    for (const Case& c : cases) {
        pmenu->fTakesClicks = c.fTakes;
        pmenu->clicks.clear();
        const int cBefore = Menu::CountClickSounds();
        if (c.iTarget < 0)
            ClickAt({3, 3});
        else
            Click(c.iTarget);
        EXPECT_EQ(pmenu->clicks, std::vector<int>{c.clickSeen}) << c.what;
        EXPECT_EQ(Menu::CountClickSounds() - cBefore, c.sounds) << c.what;
        EXPECT_EQ(pmenu->GetHoverIndex(), 1) << c.what;
        EXPECT_TRUE(IsLit(pmenu, 1)) << c.what;
    }
}

TEST_F(MenuFramework, KeysAndWheelReachOnlyMenusThatTakeThem)
{
    ProbeMenu* pmenu = Show(std::make_unique<ProbeMenu>());
    MoveOnto(0);
    const std::vector<std::string> before = ItemTexts();
    const int cHover = Menu::CountHoverSounds();
    const int cClick = Menu::CountClickSounds();
    // Esc and the arrows walk and leave menus (see the screens' tests).
    PressKey('x');
    Menu::HandleEventCurrent(ScrollEvent(true).get());
    Menu::HandleEventCurrent(ScrollEvent(false).get());
    EXPECT_EQ(Menu::GetCurrent(), pmenu);
    EXPECT_EQ(ItemTexts(), before);
    EXPECT_TRUE(pmenu->clicks.empty());
    EXPECT_EQ(pmenu->GetHoverIndex(), 0);
    EXPECT_EQ(Menu::CountHoverSounds(), cHover);
    EXPECT_EQ(Menu::CountClickSounds(), cClick);
}

// The action that replaces or clears the menu deletes the menu it runs in;
// under AddressSanitizer any later touch of it fails this test.
TEST_F(MenuFramework, ActionReplacingOrClearingTheMenuIsItsLastStep)
{
    ProbeMenu* pmenu = Show(std::make_unique<ProbeMenu>());
    pmenu->iReplaces = 0;
    MoveOnto(0);
    const int cClick = Menu::CountClickSounds();
    Click(0); // also draws the next frame
    EXPECT_EQ(Menu::CountClickSounds() - cClick, 1);
    Menu* pmenuNew = Menu::GetCurrent();
    ASSERT_NE(pmenuNew, nullptr);
    EXPECT_NE(pmenuNew, static_cast<Menu*>(pmenu));
    // The new menu starts unlit and was laid out for this view by that frame.
    EXPECT_EQ(pmenuNew->GetHoverIndex(), -1);
    EXPECT_EQ(ItemBox(pmenuNew, 0).x, kWidth / 2);
    EXPECT_EQ(ItemBox(pmenuNew, 3).y, kHeight / 2 + 120);
    EXPECT_FALSE(IsLit(pmenuNew, 0));

    // The same on a resized view: the first frame of the new menu lays it out.
    static_cast<ProbeMenu*>(pmenuNew)->iClears = 1;
    Frame(1024, 768);
    Click(1);
    EXPECT_EQ(Menu::GetCurrent(), nullptr);
    Frame(1024, 768); // an empty slot draws nothing and does not crash
    Menu::HandleEventCurrent(MouseMoveEvent(1, 1).get());

    Menu::SetCurrent(std::make_unique<ProbeMenu>());
    Frame(1024, 768);
    EXPECT_EQ(ItemBox(Menu::GetCurrent(), 0).x, 512);
    EXPECT_EQ(ItemBox(Menu::GetCurrent(), 0).y, 384);
}

TEST_F(MenuFramework, SetOffsetMovesEveryItemAndKeepsTheStoredViewSize)
{
    ProbeMenu* pmenu = Show(std::make_unique<ProbeMenu>(3, 13));
    pmenu->SetOffset(17, 29);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ItemBox(pmenu, i).x, 17);
        EXPECT_EQ(ItemBox(pmenu, i).y, 29 + 26 * i);
    }
    // The view size did not change, so the next frame does not undo it.
    Frame();
    EXPECT_EQ(ItemBox(pmenu, 0).x, 17);
    // A size change does, relative to the moved origin.
    Frame(kWidth + 100, kHeight);
    EXPECT_EQ(ItemBox(pmenu, 2).x, (kWidth + 100) / 2);
    EXPECT_EQ(ItemBox(pmenu, 2).y, kHeight / 2 + 52);
}
