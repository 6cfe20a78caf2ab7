// SPDX-License-Identifier: MIT
#include "MenuTestSupport.h"

#include "core/GameEvent.h"
#include "gfx/Overlay.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "support/SyntheticEvents.h"

void MenuTest::SetUp()
{
    m_pgl = std::make_unique<OffscreenGL>(kWidth, kHeight);
    ASSERT_TRUE(m_pgl->IsValid());
    m_pstore = std::make_unique<PrivateSettingsStore>();
    Menu::ClearCurrent();
    Menu::SetKeysLead(false); // each test starts as if the pointer moved last
}

void MenuTest::TearDown()
{
    Menu::ClearCurrent();
    m_pstore.reset();
    m_pgl.reset();
}

void MenuTest::Frame(int width, int height)
{
    m_width = width;
    m_height = height;
    Menu::RenderCurrent(width, height);
}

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

std::string MenuTest::ItemText(int iItem) const { return Menu::GetCurrent()->GetItemOverlay(iItem)->GetString(); }

std::vector<std::string> MenuTest::ItemTexts(int cFirst) const
{
    std::vector<std::string> texts;
    const int cItems = Menu::GetCurrent()->GetItemCount();
    for (int i = 0; i < (cFirst < 0 || cFirst > cItems ? cItems : cFirst); ++i)
        texts.push_back(ItemText(i));
    return texts;
}

std::vector<int> RaceTimesOnDisk()
{
    GameSettings::ReloadFromDisk();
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
