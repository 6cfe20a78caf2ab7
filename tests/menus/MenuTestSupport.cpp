// SPDX-License-Identifier: MIT
#include "MenuTestSupport.h"

#include "sys/Localization.h"

#include "core/GameEvent.h"
#include "menus/MenuMain.h"
#include "menus/MenuPaused.h"
#include "text/Overlay.h"
#include "sys/Host.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "audio/GameSound.h"
#include "support/SyntheticEvents.h"
#include "support/TestFiles.h"
#include "support/SettingsStoreForTests.h"

#include <cctype>
#include <cstdio>
#include <set>
#include <typeinfo>

// Drives the menus as a player would and finds the screens that can be reached. Clicks, keys and
// pad buttons go as made-up events to the current menu, followed by a new frame, because items
// have a size only once rendered. WalkScreens builds on this: it starts from root screens such as
// those listed here, clicks their items and records where each leads. Roots hold functions that
// make a menu, not menus, since the walk opens the same screen many times. Small helpers at the
// end make events and store or read race times.
std::vector<ScreenRoot> GameScreens(const std::vector<ScreenRoot>& endScreens)
{
    std::vector<ScreenRoot> roots = {
        {"main", [] { return std::make_unique<MenuMain>(); }},
        {"pause", [] { return std::make_unique<MenuPaused>(); }},
    };
    roots.insert(roots.end(), endScreens.begin(), endScreens.end());
    return roots;
}

void MenuTest::SetUp()
{
    m_pharness = std::make_unique<GameHarness>(kWidth, kHeight);
    ASSERT_TRUE(m_pharness->GL()->IsValid());
    // Made after the harness, whose GL context it watches, and released before it in TearDown.
    m_pcaught = std::make_unique<rendertest::GLErrorCatcher>();
    Menu::ClearCurrent();
    Menu::SetKeysLead(false); // each test starts as if the pointer moved last
    Menu::ForgetItemsLeftBy();
}

void MenuTest::TearDown()
{
    // The menu goes first, while the harness and its GL context are still there for anything it
    // releases.
    Menu::ClearCurrent();
    SetMessageLanguage(""); // a walk may have stepped the Language row
    // Null when SetUp stopped at its assertion; TearDown runs even then.
    if (m_pcaught != nullptr)
        m_pcaught->ExpectNone();
    m_pcaught.reset();
    m_pharness.reset();
    // A race the game started may have set its field's settings for the run.
    GameSettings::ClearRunOverrides();
}

void MenuTest::Frame(int width, int height)
{
    // Kept for ItemCentre, which needs the height, and for the frames drawn after a click or key.
    m_width = width;
    m_height = height;
    Menu::RenderCurrent(width, height);
}

// Overlays measure y from the top and events from the bottom: in a frame 480 high, an item at y
// 100 with height 40 has its centre at 360. The menu must have been rendered first, or the item's
// size reads 0.
ViewPoint MenuTest::ItemCentre(int iItem) const
{
    int x, y, w, h;
    Menu::GetCurrent()->GetItemOverlay(iItem)->GetDimensions(&x, &y, &w, &h);
    return {x + w / 2, m_height - (y + h / 2)};
}

void MenuTest::MoveTo(ViewPoint pt) { Menu::HandleEventCurrent(MouseMoveEvent(pt.x, pt.y).get()); }

void MenuTest::MoveOnto(int iItem) { MoveTo(ItemCentre(iItem)); }

void MenuTest::ClickAt(ViewPoint pt)
{
    // Only the release is sent, as that is what triggers an item. The frame after it gives the
    // items of a newly opened screen their size, so the next click can find them.
    Menu::HandleEventCurrent(MouseUpEvent(pt.x, pt.y).get());
    Frame(m_width, m_height);
}

void MenuTest::Click(int iItem) { ClickAt(ItemCentre(iItem)); }

void MenuTest::PressPad(PadButton button)
{
    GameEvent event(InputEvent::PadButtonPress(button));
    Menu::HandleEventCurrent(&event);
    Frame(m_width, m_height);
}

void MenuTest::PressKey(unsigned short ch)
{
    Menu::HandleEventCurrent(KeyDownEvent(ch).get());
    Frame(m_width, m_height);
}

void MenuTest::StartGame()
{
    if (!m_pharness->IsReady()) {
        ASSERT_TRUE(m_pharness->StartGame());
    }
}

std::string ScreenClass(const Menu* pmenu)
{
    if (pmenu == nullptr)
        return "";
    // The mangled name of a class at namespace scope is its length, then it.
    std::string name = typeid(*pmenu).name();
    // Skips the length in front: "8MenuMain" becomes "MenuMain".
    size_t i = 0;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])))
        ++i;
    return name.substr(i);
}

// Opens a fresh root and repeats the clicks that led to the screen, so the result does not depend
// on what earlier visits changed.
Menu* MenuTest::Reach(const WalkedScreen& screen, const std::vector<ScreenRoot>& roots)
{
    Show(roots[screen.iRoot].make());
    for (int iItem : screen.route)
        Click(iItem);
    return Menu::GetCurrent();
}

std::vector<WalkedScreen> MenuTest::WalkScreens(const std::vector<ScreenRoot>& roots)
{
    // The walk clicks every settings row too: the store is put back after.
    GameSettings::WritePendingChanges();
    // Read after pending changes were written, so the copy holds the latest settings. Empty bytes
    // stand for no stored file.
    const std::string settingsPath = SettingsStoreForTests::FilePath();
    const std::vector<unsigned char> settingsBefore = ReadBytes(settingsPath);
    StartGame();
    std::vector<WalkedScreen> screens;
    std::set<std::string> seen;
    for (size_t iRoot = 0; iRoot < roots.size(); ++iRoot) {
        const std::string klass = ScreenClass(Show(roots[iRoot].make()));
        screens.push_back({roots[iRoot].what, klass, iRoot, {}, {}});
        seen.insert(klass);
    }
    // The list grows while it is walked, so it is indexed: push_back may move the elements and
    // would break an iterator or reference.
    for (size_t k = 0; k < screens.size(); ++k) {
        const int cItems = Reach(screens[k], roots)->GetItemCount();
        for (int i = 0; i < cItems; ++i) {
            // Each item from a fresh screen: an action may change the one it runs in.
            if (!Reach(screens[k], roots)->IsItemNavigable(i))
                continue;
            Click(i);
            // Empty when the click left no menu open; that is recorded but not followed.
            const std::string next = ScreenClass(Menu::GetCurrent());
            screens[k].leadsTo[i] = next;
            // insert reports true for a new class only, so a screen is queued once and the walk
            // ends although menus link back to each other.
            if (!next.empty() && seen.insert(next).second) {
                WalkedScreen found{next, next, screens[k].iRoot, screens[k].route, {}};
                // The way to the new screen is the way to this one plus the item just clicked.
                found.route.push_back(i);
                screens.push_back(found);
            }
        }
    }
    ClearQuitRequest(); // the walk clicked Quit too
    // Flushes what the clicks changed before the old file is put back; a later write could
    // otherwise overwrite it.
    GameSettings::WritePendingChanges();
    if (settingsBefore.empty())
        std::remove(settingsPath.c_str()); // nothing stored yet: the defaults again
    else
        EXPECT_TRUE(WriteBytes(settingsPath, settingsBefore));
    // The file is restored by now, but the values in memory are not, so they are read again. The
    // sound is then switched by the restored volume, as the walk may have changed it.
    SettingsStoreForTests::ReloadFromDisk();
    GameSound::SetVolume(GameSettings::GetFloatParam(SettingKey::kSoundVolume) != 0.0f);
    return screens;
}

std::string MenuTest::ItemText(int iItem) const { return Menu::GetCurrent()->GetItemOverlay(iItem)->GetString(); }

std::vector<std::string> MenuTest::ItemTexts(int cFirst) const
{
    std::vector<std::string> texts;
    const int cItems = Menu::GetCurrent()->GetItemCount();
    // A negative cFirst, or one above the item count, means all items.
    for (int i = 0; i < (cFirst < 0 || cFirst > cItems ? cItems : cFirst); ++i)
        texts.push_back(ItemText(i));
    return texts;
}

std::vector<int> RaceTimesOnDisk()
{
    // Reloading first makes the result show what is in the file and not what memory still holds.
    SettingsStoreForTests::ReloadFromDisk();
    std::vector<int> times(5);
    GameSettings::GetIntArrayParam(SettingKey::kRaceTimes, times.data(), 5);
    return times;
}

void StoreRaceTimes(const std::vector<int>& times)
{
    GameSettings::SetIntArrayParam(SettingKey::kRaceTimes, times.data(), int(times.size()));
}

std::unique_ptr<GameEvent> MouseMoveEvent(int x, int y)
{
    return std::make_unique<GameEvent>(MakePointerMoveEvent(x, y, 1, 1));
}

std::unique_ptr<GameEvent> MouseUpEvent(int x, int y)
{
    return std::make_unique<GameEvent>(MakeButtonReleaseEvent(x, y, 1));
}

std::unique_ptr<GameEvent> KeyDownEvent(unsigned short ch)
{
    return std::make_unique<GameEvent>(MakeKeyPressEvent(ch));
}

std::unique_ptr<GameEvent> ScrollEvent(bool up)
{
    return std::make_unique<GameEvent>(MakeScrollWheelEvent(0.0f, up ? 1.0f : -1.0f));
}
