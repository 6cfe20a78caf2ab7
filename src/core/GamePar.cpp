// SPDX-License-Identifier: MIT
// The game's side of par and medals: the par pilot run in a copy of the
// game for a field without a par, the start card, and the retry key.
#include "core/Game.h"

#include "core/GameEvent.h"
#include "core/ParJob.h"
#include "core/RaceSession.h"
#include "pilot/ReplayDriver.h"
#include "menus/ControlsCard.h"
#include "menus/Menu.h"
#include "menus/ParText.h"
#include "world/Universe.h"

std::string Game::m_strParProgram;

void Game::SetParProgram(const std::string& program) { m_strParProgram = program; }

bool Game::IsParBeingFlown() const { return m_pparJob != nullptr && m_pparJob->IsRunning(); }

void Game::StartParCard()
{
    m_pstartCard.reset();
    if (m_psession == nullptr)
        return;
    // Near the top, above the controls card, so the two never cover each
    // other and the view's centre, where the first gate stands, stays clear.
    m_pstartCard = std::make_unique<ControlsCard>(StartCardLines(m_seedRace, m_psession->GetPar()), 0, 0.08f);
    m_fStartCardHasPar = m_psession->GetPar().IsKnown();
}

void Game::TickPar()
{
    FieldPar par;
    if (m_pparJob != nullptr && m_pparJob->Poll(&par) && m_psession != nullptr &&
        m_pparJob->GetSeed() == m_psession->GetSeed()) {
        m_psession->ParFound(par);
        // The card, while it shows, gets the par the pilot has just found.
        if (m_pstartCard != nullptr && !m_fStartCardHasPar && m_psession->GetPar().IsKnown()) {
            const double shownFor = m_puniverse->GetTimeElapsed();
            StartParCard();
            if (shownFor >= kStartCardSeconds)
                m_pstartCard.reset();
        }
    }
    // One pilot at a time; a field raced meanwhile gets its turn after.
    if (m_psession != nullptr && m_psession->WantsPar() && !m_strParProgram.empty() && !IsParBeingFlown()) {
        if (m_pparJob == nullptr)
            m_pparJob = std::make_unique<ParJob>();
        m_psession->SetParAsked();
        m_pparJob->Start(m_strParProgram, m_psession->GetSeed(), m_psession->GetSettings(), m_psession->ParFieldCode());
    }
    if (m_pstartCard != nullptr && m_puniverse->GetTimeElapsed() >= kStartCardSeconds)
        m_pstartCard.reset();
}

void Game::RenderPar(int width, int height)
{
    if (m_pstartCard != nullptr && m_state == kGameStateRacing)
        m_pstartCard->Render(width, height);
}

bool Game::IsRetryEvent(const GameEvent* pevent) const
{
    return m_preplayDriver == nullptr && m_keyRetry != 0 && pevent->IsKeyCharacter(m_keyRetry);
}

void Game::RetryRace()
{
    if (m_preplayDriver != nullptr || (m_state != kGameStateRacing && m_state != kGameStatePaused))
        return;
    RaceField(m_seedRace);
    Menu::ClearCurrent();
}

void Game::SetAutopilot(std::unique_ptr<Replay> preplay, double speed)
{
    m_pautopilotDriver.reset();
    m_pautopilot = std::move(preplay);
    m_autopilotSpeed = speed > 0.0 ? speed : 1.0;
}

void Game::StartAutopilot()
{
    m_pautopilotDriver.reset();
    if (m_pautopilot == nullptr || m_psession == nullptr || m_pautopilot->seed != m_seedRace)
        return;
    m_pautopilotDriver = std::make_unique<ReplayDriver>(m_pautopilot.get(), m_puniverse.get());
    m_usAutopilotClock = 0;
}

bool Game::TickAutopilot(uint64_t dtUs)
{
    if (m_pautopilotDriver == nullptr || m_psession == nullptr)
        return false;
    if (m_state != kGameStateRacing) {
        const bool fRecording = m_state == kGameStatePaused;
        if (fRecording)
            m_psession->BeforeTick(dtUs, 0.0f, 0.0f);
        m_puniverse->Tick(m_dtLast); // frozen behind the menus, as in a race
        return true;
    }
    m_usAutopilotClock += uint64_t(double(dtUs) * m_autopilotSpeed);
    RaceSession* psession = m_psession.get();
    auto record = [](void* pcontext, const ReplayTick& tick) {
        static_cast<RaceSession*>(pcontext)->BeforeTick(tick.dtUs, tick.turnX, tick.turnY);
    };
    // The finishing tick switches the state; nothing is flown after it.
    while (m_state == kGameStateRacing && m_pautopilotDriver != nullptr && !m_pautopilotDriver->IsDone() &&
           m_pautopilotDriver->ElapsedUs() + m_pautopilotDriver->NextStepUs() <= m_usAutopilotClock) {
        m_pautopilotDriver->Step(record, psession);
        if (m_state == kGameStateRacing)
            psession->AfterTick();
    }
    return true;
}
