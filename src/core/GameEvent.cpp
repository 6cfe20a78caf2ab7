// SPDX-License-Identifier: MIT
#include "core/GameEvent.h"

#include "platform/GameEventSDL.h"

GameEvent::GameEvent(GameEventSDL* pevent)
    : m_pevent(pevent)
{}

GameEvent::~GameEvent() { delete m_pevent; }

bool GameEvent::IsKey() const { return m_pevent && m_pevent->IsKey(); }

bool GameEvent::IsKeyDown() const { return m_pevent && m_pevent->IsKeyDown(); }

bool GameEvent::IsKeyUp() const { return m_pevent && m_pevent->IsKeyUp(); }

bool GameEvent::IsKey(char c) const { return m_pevent && m_pevent->IsKey(c); }

bool GameEvent::IsKey(unsigned short c) const { return m_pevent && m_pevent->IsKey(c); }

bool GameEvent::IsKeyAtUsPosition(unsigned short c) const { return m_pevent && m_pevent->IsKeyAtUsPosition(c); }

unsigned short GameEvent::GetUniChar() const { return m_pevent ? m_pevent->GetUniChar() : 0; }

bool GameEvent::IsMouseMove(int& dx, int& dy, int& x, int& y) const
{
    if (!m_pevent) {
        dx = dy = 0;
        return false;
    }
    return m_pevent->IsMouseMove(dx, dy, x, y);
}

bool GameEvent::IsMouseUp(int& x, int& y) const
{
    int button;
    if (!m_pevent) {
        x = y = 0;
        return false;
    }
    return m_pevent->IsMouseUp(x, y, button);
}

bool GameEvent::IsScrollWheel(bool& up) const { return m_pevent && m_pevent->IsScrollWheel(up); }

bool GameEvent::IsFocusLost() const { return m_pevent && m_pevent->IsFocusLost(); }

bool GameEvent::IsPadButton(PadButton& button) const { return m_pevent && m_pevent->IsPadButton(button); }

bool GameEvent::IsPadStick(float& x, float& y) const { return m_pevent && m_pevent->IsPadStick(x, y); }
